#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "controls/Grid.h"
#include "frame/EditMode.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/DataSourceTypes.h"

namespace tessarin::rules {

// Columns of the item grid.
constexpr int kItemColNo = 0;
constexpr int kItemColStart = 1;
constexpr int kItemColLength = 2;
constexpr int kItemColSource = 3;
constexpr int kItemColRelated = 4;
// Shown only for the rules of GS1 barcode types.
constexpr int kItemColApplicationId = 5;

inline const QString kIllegalSourceType = QStringLiteral("数据源类型非法");

// What the item grid needs from the rule editor that owns it.
class RuleItemEditor {
public:
    virtual ~RuleItemEditor() = default;
    virtual EditMode Mode() const = 0;
    virtual ormalind::BarCodeRule& EditRule() = 0;
    // The total length as typed in the header, read as a number (0 when blank).
    virtual int TypedTotalLength() const = 0;
    // Writes the header fields and the grid rows into the working rule.
    virtual void CollectControls() = 0;
    // Shows the working rule: header fields, items, cell editing, toolbar.
    virtual void ShowRule() = 0;
    virtual void MarkDirty() = 0;
    virtual void UpdateToolbar() = 0;
    // Shows an error in the component's OK box.
    virtual void ShowError(const QString& description) = 0;
    // Gives the item grid the focus (the field that has it is left first).
    virtual void FocusItems() = 0;
};

// The rule items as the grid sgRuleItems shows and edits them: one row per item of the
// working rule, start positions always recomputed from the lengths, the related value's
// editing by data-source type, adding, deleting and checking items.
class RuleItemGrid {
public:
    // Wires the grid's events to the handlers below.
    RuleItemGrid(controls::Grid& grid, RuleItemEditor& editor);

    // The server's registry; sourceTypes lists its types in server order.
    void SetSourceTypes(std::shared_ptr<const ormalind::DataSourceTypes> registry);
    void ClearSourceTypes();
    const std::vector<std::shared_ptr<const ormalind::DataSourceType>>& SourceTypes() const;

    void InitItemGrid();
    // Rows from the rule's items, start positions recomputed into the items.
    void ShowItems(ormalind::BarCodeRule& rule);
    void ShowItemRow(int row, const ormalind::RuleItem& item);
    // The grid rows into the rule's items (number, type, length, related value, start, and the
    // application identifier while its column is shown).
    void CollectItems(ormalind::BarCodeRule& rule) const;
    // Shows the application identifier column, with the identifiers of the rule's items, when
    // the barcode type is a GS1 type, and takes it away otherwise.
    void ShowApplicationIdColumn(const ormalind::BarCodeRule& rule);

    const ormalind::DataSourceType* FindSourceTypeByName(const QString& name) const;
    const ormalind::DataSourceType* FindSourceTypeByCode(int code) const;

    bool CanAddItem() const;
    void AddRuleItem();
    void DeleteRuleItem();
    // The server's check of the item of a row; its error goes to the caller.
    void ValidateItemRow(int row);
    // Which cells of the current row can be edited, and how the related value is typed.
    void UpdateCellEditing();

    // Grid events.
    void OnValidateEdit(QString& text, int& cancel, int row, int col);
    void OnBeforeDropDown(int row, int col, QStringList& list);
    void OnValidateRow(int& cancel, int row, int& col);
    void OnKeyDown(int& keyCode, int shift);
    void OnEditChanged(bool& changed);
    void OnEnterCell();

private:
    // The type named in the row's type cell; raises "数据源类型非法" when none has that name.
    const ormalind::DataSourceType& RowSourceType(int row) const;
    void ApplyTypeChoice(int row);
    bool ApplicationIdShown() const { return grid_.Cols() > kItemColApplicationId; }
    void ShowApplicationIdCell(int row, const ormalind::RuleItem& item);

    controls::Grid& grid_;
    RuleItemEditor& editor_;
    std::shared_ptr<const ormalind::DataSourceTypes> registry_;
};

}  // namespace tessarin::rules
