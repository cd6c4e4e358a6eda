#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "assign/AssignmentRows.h"
#include "controls/Grid.h"
#include "frame/FramedForm.h"
#include "frame/OtherWindows.h"
#include "ormalind/RuleAssignment.h"

namespace tessarin {

class InventoryCo;
class InventoryClassCo;
namespace ormalind {
class RuleManager;
}

// The assignment window's own toolbar buttons.
enum class AssignButton { Rule, Add, Delete, Save, Cancel, Refresh, Search };

// The rule assignment window: every assignment of a barcode rule to a stock item or a stock
// class in one editable grid, saved row by row. Opened modally by the entry class; it calls
// ExitForm itself when it unloads.
class frmRuleAssign : public FramedWindow<AssignButton> {
public:
    // Grid columns.
    static constexpr int kColNo = 0;
    static constexpr int kColId = 1;
    static constexpr int kColRuleId = 2;
    static constexpr int kColRuleName = 3;
    static constexpr int kColKind = 4;
    static constexpr int kColInvCode = 5;
    static constexpr int kColInvName = 6;
    static constexpr int kColClassCode = 7;
    static constexpr int kColClassName = 8;
    static constexpr int kColState = 9;
    static constexpr int kColumnCount = 10;

    explicit frmRuleAssign(ComponentContext& context);
    ~frmRuleAssign() override;

    // Keeps the login, opens the server library and the host services, asks for the edit
    // right and loads every assignment. Errors reach the caller.
    void InitForm(LoginSession& login);

    controls::Grid sgAssigns;
    // The rule window that 规则 opens, given by the opener.
    OtherWindows otherWindows;

    // The loaded list with each row's state, the one place the window keeps them: element i is
    // grid row i + 1 (the hidden id and state columns only show them).
    assign::AssignmentRows assignments;
    QString currentFilter;
    int lastRow = 0;  // the row being edited, the one SaveRow saves
    bool canEdit = false;

    void InitGrid();
    void ShowAssignments();
    // Shows row `row` from its element of assignments.
    void ShowAssignmentRow(int row);
    // The state of a data row ("行越界" for any other row).
    assign::RowState RowState(int row) const;
    void SetRowState(int row, assign::RowState state);
    void MarkRowModified(int row);
    void SetCellReadOnly();
    std::shared_ptr<ormalind::RuleAssignment> BuildAssignment(int r) const;
    void SaveRow();
    void AddRow();
    void DeleteRow();
    void CancelChanges();
    void RefreshRows();
    void SearchRows();
    void ShowRule();
    void UpdateToolbar();

protected:
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

    void LoadWindow() override;
    void BindPrint() override;
    void ReleaseCollections() override;

private:
    void SetupControls();

    // Grid events.
    void OnValidateEdit(QString& text, int& cancel, int row, int col);
    void OnCellButtonClick(QString& text, int row, int col);
    void OnBeforeDropDown(int row, int col, QStringList& list);
    void OnEnterCell();
    void OnGridKeyDown(int& keyCode, int shift);

    void PickIntoCell(QString& text, int row, int col);
    void CheckCell(QString& text, int row, int col);
    void SaveRowOnLeaving();  // saves lastRow when it is unsaved
    void ShowErrorAndReturnToLastRow(const std::exception& e);
    ormalind::RuleManager& Rules() const;

    std::unique_ptr<InventoryCo> inventoryCo_;
    std::unique_ptr<InventoryClassCo> inventoryClassCo_;
};

}  // namespace tessarin
