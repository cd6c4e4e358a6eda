/*
 * Lets the user edit the items of a barcode rule in a grid: row 0 is the heading and row k stands
 * for Items[k - 1]. ShowItems writes the rule into the cells and CollectItems reads the cells back
 * into the same item objects, so edits have to be collected before a redraw overwrites them. The
 * grid's callbacks drive everything else and reach the rule, the mode and the toolbar through the
 * editor. Source types come from a shared registry that may be absent; a row's type is then not
 * found and the steps that need it raise, which the callbacks turn into a shown error.
 */
#include "rules/RuleItemGrid.h"

#include <algorithm>

#include "common/Helpers.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "frame/ColumnSpec.h"
#include "ormalind/BarCodeData.h"
#include "ormalind/Gs1ApplicationIdentifiers.h"
#include "ormalind/Gs1ElementString.h"

namespace tessarin::rules {

using controls::Grid;
using ormalind::BarCodeRule;
using ormalind::DataSourceType;
using ormalind::RuleItem;
namespace Code = ormalind::SourceCode;

namespace {

// The application identifier column has to stay last, because the plain layout is simply the first
// kPlainItemCols entries of kColumns.
constexpr int kItemCols = 6;
constexpr int kPlainItemCols = 5;

// The first entry is also the value ApplyTypeChoice fills in when a date type is chosen, so the
// order matters.
const QStringList kDateFormats = {QStringLiteral("yyyymmdd"), QStringLiteral("yymmdd"),
                                  QStringLiteral("yyyymm"), QStringLiteral("yymm")};
const QStringList kShelfLifeUnits = {QStringLiteral("年数"), QStringLiteral("月数"),
                                     QStringLiteral("天数")};

bool IsDate(int code) {
    return code == Code::MadeDate || code == Code::ExpiryDate;
}

// SourceTypes returns a reference, so the empty list for a missing registry has to outlive the
// call.
const std::vector<std::shared_ptr<const DataSourceType>> kNoTypes;

// "17 有效期": an application identifier as its cell and its pick list show it.
QString ApplicationIdEntry(const ormalind::Gs1ApplicationIdentifier& ai) {
    return ai.ai + u' ' + ai.title;
}

QStringList ApplicationIdEntries() {
    QStringList entries;
    for (const auto& ai : ormalind::Gs1ApplicationIdentifiers()) entries << ApplicationIdEntry(ai);
    return entries;
}

// The identifier a cell names: its text up to the first blank.
QString ApplicationIdOf(const QString& cell) {
    // Trimming comes first because a leading blank would make the first section empty: " 17 有效期"
    // gives "17". An empty cell gives an empty identifier.
    return cell.trimmed().section(u' ', 0, 0);
}

// The entries stand in the order of the kItemCol indexes by which the cells are addressed; moving
// one means changing its index too. The length limit of the related value is only a start, since
// UpdateCellEditing and OnValidateEdit set it again from the item's length.
const ColumnSpec kColumns[kItemCols] = {
    {.caption = u"序号", .alignment = controls::kAlignCentre, .styleSize = 200},
    {.caption = u"起始位置", .styleSize = 200, .maxLength = 2},
    {.caption = u"长度",
     .styleSize = 200,
     .inputKind = controls::kInputWholeNumber,
     .maxLength = 2},
    {.caption = u"数据源类型",
     .styleSize = 1200,
     .referenceKind = controls::kReferenceDropDown,
     .maxLength = 10},
    {.caption = u"相关值", .alignment = controls::kAlignLeft, .styleSize = 1200, .maxLength = 10},
    {.caption = u"应用标识符",
     .width = 2400,
     .alignment = controls::kAlignLeft,
     .styleSize = 1200,
     .referenceKind = controls::kReferenceDropDown,
     .maxLength = 40},
};

}  // namespace

// The callbacks capture this, so the object must stay alive and in place for as long as the grid
// can call them. Results such as cancel, text and list go back through the reference parameters.
RuleItemGrid::RuleItemGrid(Grid& grid, RuleItemEditor& editor) : grid_(grid), editor_(editor) {
    grid_.ValidateEdit = [this](QString& text, int& cancel, int row, int col) {
        OnValidateEdit(text, cancel, row, col);
    };
    grid_.BeforeDropDown = [this](int row, int col, QStringList& list) {
        OnBeforeDropDown(row, col, list);
    };
    grid_.ValidateRow = [this](int& cancel, int row, int& col) { OnValidateRow(cancel, row, col); };
    grid_.KeyDown = [this](int& keyCode, int shift) { OnKeyDown(keyCode, shift); };
    grid_.EditChanged = [this](bool& changed) { OnEditChanged(changed); };
    grid_.EnterCell = [this] { OnEnterCell(); };
}

void RuleItemGrid::SetSourceTypes(std::shared_ptr<const ormalind::DataSourceTypes> registry) {
    registry_ = std::move(registry);
}

// Without a registry the pick list of source types is empty, RowSourceType raises for every row
// and ValidateItemRow refuses every existing item.
void RuleItemGrid::ClearSourceTypes() {
    registry_.reset();
}

const std::vector<std::shared_ptr<const DataSourceType>>& RuleItemGrid::SourceTypes() const {
    return registry_ ? registry_->ListSourceTypes() : kNoTypes;
}

void RuleItemGrid::InitItemGrid() {
    ApplyColumns(grid_, std::span(kColumns, kPlainItemCols));
    // No item rows until ShowItems, whose first show puts the cursor on the first item.
    grid_.SetRows(1);
}

// Brings the column in or out only when the rule's barcode type calls for a change. A column that
// has just appeared is filled at once, because CollectItems would otherwise read its blank cells
// and wipe the items' identifiers. The grid may not match the rule yet, so only rows present in
// both are filled: 3 item rows and 4 items fill 3.
void RuleItemGrid::ShowApplicationIdColumn(const BarCodeRule& rule) {
    const bool wanted = ormalind::IsGs1ElementStringType(rule.barCodeType);
    if (wanted == ApplicationIdShown()) return;
    ApplyColumns(grid_, std::span(kColumns, wanted ? kItemCols : kPlainItemCols));
    if (!wanted) return;
    const int rows = std::min(grid_.Rows() - 1, static_cast<int>(rule.Items.size()));
    for (int k = 1; k <= rows; ++k) ShowApplicationIdCell(k, *rule.Items[k - 1]);
}

void RuleItemGrid::ShowApplicationIdCell(int row, const RuleItem& item) {
    const auto* ai = ormalind::FindGs1ApplicationIdentifier(item.applicationId);
    // An identifier missing from the table shows as its bare text, so that collecting the row
    // gives it back instead of losing it.
    grid_.SetTextMatrix(row, kItemColApplicationId,
                        ai ? ApplicationIdEntry(*ai) : item.applicationId);
}

void RuleItemGrid::ShowItems(BarCodeRule& rule) {
    // The redraw keeps the user's place where the row still exists.
    const int keptRow = grid_.Row();
    // The column is settled before the rows are written, since ShowItemRow fills the identifier
    // cell only while that column is shown.
    ShowApplicationIdColumn(rule);
    grid_.SetRows(1);
    grid_.SetRows(static_cast<int>(rule.Items.size()) + 1);
    // Start positions count from 1 and follow from the lengths alone: lengths 7, 5 and 1 give
    // starts 1, 8 and 13. Whatever start an item held before is replaced.
    int start = 1;
    for (std::size_t k = 0; k < rule.Items.size(); ++k) {
        RuleItem& item = *rule.Items[k];
        item.start = start;
        start = item.start + item.length;
        ShowItemRow(static_cast<int>(k) + 1, item);
    }
    // With the cursor on row 4 and only 2 items left, it goes to row 2; with no items left it goes
    // to the heading row.
    if (keptRow > 0) {
        grid_.SetRow(std::min(keptRow, grid_.Rows() - 1));
    } else if (grid_.Rows() > 1) {
        // As the host's grid: the cursor stands on the first item when there is one.
        grid_.SetCol(kItemColLength);
        grid_.SetRow(1);
    }
    // Cells stay locked after a redraw until UpdateCellEditing decides by column and mode for the
    // cell that is entered.
    grid_.ReadOnly = true;
}

// A row outside the item rows is ignored. A code that the registry lacks leaves the source name
// blank, and RowSourceType refuses such a row later.
void RuleItemGrid::ShowItemRow(int row, const RuleItem& item) {
    if (row < 1 || row >= grid_.Rows()) return;
    const DataSourceType* type = FindSourceTypeByCode(item.sourceType);
    grid_.SetTextMatrix(row, kItemColNo, QString::number(row));
    grid_.SetTextMatrix(row, kItemColStart, QString::number(item.start));
    grid_.SetTextMatrix(row, kItemColLength, QString::number(item.length));
    grid_.SetTextMatrix(row, kItemColSource, type ? type->sourceName : QString());
    grid_.SetTextMatrix(row, kItemColRelated, item.relatedValue);
    if (ApplicationIdShown()) ShowApplicationIdCell(row, item);
}

// Updates existing items by position and neither adds nor removes any. A row whose source type is
// unknown raises, and the rows above it have then already been taken over.
void RuleItemGrid::CollectItems(BarCodeRule& rule) const {
    const int rows = std::min(grid_.Rows() - 1, static_cast<int>(rule.Items.size()));
    int start = 1;
    for (int k = 1; k <= rows; ++k) {
        RuleItem& item = *rule.Items[k - 1];
        item.itemNo = k;
        const DataSourceType& type = RowSourceType(k);
        item.sourceType = type.sourceType;
        item.sourceName = grid_.TextMatrix(k, kItemColSource).trimmed();
        item.length = static_cast<std::int16_t>(VarToLng(grid_.TextMatrix(k, kItemColLength)));
        item.relatedValue = grid_.TextMatrix(k, kItemColRelated);
        if (ApplicationIdShown())
            item.applicationId = ApplicationIdOf(grid_.TextMatrix(k, kItemColApplicationId));
        // The start comes from the running sum and not from its cell, so one changed length moves
        // every later item: 7, 5, 1 changed to 6, 5, 1 gives starts 1, 7 and 12.
        item.start = start;
        start = item.start + item.length;
    }
}

// Answers null when no name matches exactly; the caller trims the cell text. The object belongs to
// the registry, so the pointer should not be kept once the registry is replaced.
const DataSourceType* RuleItemGrid::FindSourceTypeByName(const QString& name) const {
    for (const auto& type : SourceTypes())
        if (type->sourceName == name) return type.get();
    return nullptr;
}

const DataSourceType* RuleItemGrid::FindSourceTypeByCode(int code) const {
    for (const auto& type : SourceTypes())
        if (type->sourceType == code) return type.get();
    return nullptr;
}

// Finds the type through the name in the cell, not through the item's stored code, so a choice
// that is not collected yet already counts. A blank or unknown name raises.
const DataSourceType& RuleItemGrid::RowSourceType(int row) const {
    const DataSourceType* type =
        FindSourceTypeByName(grid_.TextMatrix(row, kItemColSource).trimmed());
    Assert(type != nullptr, kIllegalSourceType);
    return *type;
}

// Another item is allowed only while some of the typed total is unused: with a total of 13, an
// itemsLength() of 12 allows one more and 13 allows none. A total of zero or less allows none
// either.
bool RuleItemGrid::CanAddItem() const {
    const int total = static_cast<std::int16_t>(editor_.TypedTotalLength());
    return editor_.EditRule().itemsLength() < total && editor_.Mode() != EditMode::View &&
           total > 0;
}

void RuleItemGrid::AddRuleItem() {
    // The check is repeated here because the Enter key reaches this method directly, whatever the
    // toolbar shows.
    if (!CanAddItem()) return;
    if (grid_.CommitEdit() == 1) return;
    // Typed cells are taken into the rule before ShowRule redraws from it. If collecting raises,
    // no item has been added yet.
    editor_.CollectControls();
    editor_.EditRule().NewItem(Code::Undefined);
    editor_.ShowRule();
    grid_.SetRow(grid_.Rows() - 1);  // the user continues on the new item, with the focus
    editor_.MarkDirty();
    editor_.UpdateToolbar();
    editor_.FocusItems();
}

void RuleItemGrid::DeleteRuleItem() {
    const int row = grid_.Row();
    if (row > 0 && editor_.Mode() != EditMode::View) {
        // Rows the user left were collected by the row check; the current row goes away.
        auto& items = editor_.EditRule().Items;
        // The heading takes row 0, so row 3 erases Items[2].
        if (row <= static_cast<int>(items.size())) items.erase(items.begin() + (row - 1));
        editor_.MarkDirty();
        editor_.ShowRule();
    }
    editor_.UpdateToolbar();
}

// Collects first, so that the type's check sees what the cells hold now. A failed check raises,
// and OnValidateRow turns that into a refusal to leave the row.
void RuleItemGrid::ValidateItemRow(int row) {
    if (row <= 0) return;
    editor_.CollectControls();
    const auto& items = editor_.EditRule().Items;
    if (row > static_cast<int>(items.size())) return;
    const RuleItem& item = *items[row - 1];
    Assert(registry_ != nullptr, kIllegalSourceType);
    registry_->Item(item.sourceType)->CheckItem(item);
}

// Edit type, pick list and length limit belong to a whole grid column, while the related value
// needs different ones in each row. They are therefore set again for the current row whenever a
// cell is entered.
void RuleItemGrid::UpdateCellEditing() {
    const int row = grid_.Row();
    if (row == 0) return;
    const bool viewOnly = editor_.Mode() == EditMode::View;
    switch (grid_.Col()) {
        // The start is derived from the lengths, so it is locked in every mode.
        case kItemColStart:
            grid_.ReadOnly = true;
            break;
        case kItemColLength:
        case kItemColSource:
        case kItemColApplicationId:
            grid_.ReadOnly = viewOnly;
            break;
        case kItemColRelated: {
            // A related value may be as long as its item, so a length of 5 allows 5 characters.
            // The unit price and shelf life branches below replace this limit with their own,
            // which is why it is set first.
            grid_.SetColMaxLength(kItemColRelated, VarToLng(grid_.TextMatrix(row, kItemColLength)));
            grid_.ReadOnly = viewOnly;
            const int code = RowSourceType(row).sourceType;
            if (code == Code::UnitPrice) {
                grid_.SetColReferenceType(kItemColRelated, controls::kReferenceNone);
                grid_.SetColEditType(kItemColRelated, controls::kInputWholeNumber);
                grid_.SetColMaxLength(kItemColRelated, 1);
            } else if (IsDate(code)) {
                grid_.SetColReferenceType(kItemColRelated, controls::kReferenceDropDown);
                grid_.SetColEditType(kItemColRelated, controls::kInputText1);
            } else if (code == Code::ShelfLife) {
                grid_.SetColReferenceType(kItemColRelated, controls::kReferenceDropDown);
                grid_.SetColEditType(kItemColRelated, controls::kInputText1);
                grid_.SetColMaxLength(kItemColRelated, 4);
            } else if (code == Code::Constant) {
                grid_.SetColReferenceType(kItemColRelated, controls::kReferenceNone);
                grid_.SetColEditType(kItemColRelated, controls::kInputText);
            } else if (code == Code::Manual) {
                grid_.SetColReferenceType(kItemColRelated, controls::kReferenceNone);
                grid_.SetColEditType(kItemColRelated, controls::kInputText2);
            } else {
                // The remaining source types take no related value, so the cell is locked even
                // while the rule is being edited.
                grid_.ReadOnly = true;
            }
            break;
        }
        default:
            break;
    }
}

// Replaces the related value with the default of the new type, so that none is left over from the
// old one: changing from a date with "yymmdd" to a unit price leaves "0". Types without a default
// get an empty cell.
void RuleItemGrid::ApplyTypeChoice(int row) {
    const int code = RowSourceType(row).sourceType;
    QString related;
    if (code == Code::UnitPrice) {
        grid_.SetColReferenceType(kItemColRelated, controls::kReferenceNone);
        grid_.SetColEditType(kItemColRelated, controls::kInputWholeNumber);
        related = QStringLiteral("0");
    } else if (IsDate(code)) {
        grid_.SetColReferenceType(kItemColRelated, controls::kReferenceDropDown);
        grid_.SetColEditType(kItemColRelated, controls::kInputText1);
        related = kDateFormats.first();
    } else if (code == Code::ShelfLife) {
        grid_.SetColReferenceType(kItemColRelated, controls::kReferenceDropDown);
        grid_.SetColEditType(kItemColRelated, controls::kInputText1);
        grid_.SetColMaxLength(kItemColRelated, 4);
        related = QStringLiteral("月数");
    } else if (code == Code::Constant || code == Code::Manual) {
        grid_.SetColReferenceType(kItemColRelated, controls::kReferenceNone);
        grid_.SetColEditType(kItemColRelated, controls::kInputText2);
    }
    grid_.SetTextMatrix(row, kItemColRelated, related);
}

void RuleItemGrid::OnValidateEdit(QString& text, int& cancel, int row, int col) {
    try {
        if (col == kItemColLength) {
            // The limit of the related value follows the new length at once; collecting and
            // redrawing then moves the starts of the later items.
            grid_.SetColMaxLength(kItemColRelated, VarToLng(text));
            editor_.CollectControls();
            editor_.ShowRule();
            editor_.UpdateToolbar();
        } else if (col == kItemColSource) {
            // The new type is read from the cell and not from text, so the cell must already hold
            // the chosen name.
            ApplyTypeChoice(row);
        } else if (col == kItemColApplicationId) {
            // A typed identifier shows as its entry of the pick list.
            const QString ai = ApplicationIdOf(text);
            const auto* known = ormalind::FindGs1ApplicationIdentifier(ai);
            // An empty entry is accepted and clears the identifier; an unknown one raises and
            // keeps the cell in edit. A typed "17" becomes "17 有效期".
            Assert(known || ai.isEmpty(),
                   QStringLiteral("应用标识符'") + ai + QStringLiteral("'不受支持"));
            text = known ? ApplicationIdEntry(*known) : QString();
            grid_.SetTextMatrix(row, col, text);
        }
    } catch (const std::exception& e) {
        // The cell stays in edit until the user types something acceptable.
        cancel = 1;
        editor_.ShowError(DescriptionOf(e));
    }
}

void RuleItemGrid::OnBeforeDropDown(int row, int col, QStringList& list) {
    try {
        if (col == kItemColSource) {
            list.clear();
            // These are the same names that FindSourceTypeByName compares, so a picked entry is
            // found again.
            for (const auto& type : SourceTypes()) list << type->sourceName;
        } else if (col == kItemColRelated) {
            // For a type with neither date formats nor shelf life units the list stays as the grid
            // passed it.
            const int code = RowSourceType(row).sourceType;
            if (IsDate(code))
                list = kDateFormats;
            else if (code == Code::ShelfLife)
                list = kShelfLifeUnits;
        } else if (col == kItemColApplicationId) {
            list = ApplicationIdEntries();
        }
    } catch (const std::exception& e) {
        editor_.ShowError(DescriptionOf(e));
    }
}

void RuleItemGrid::OnValidateRow(int& cancel, int row, int& col) {
    try {
        ValidateItemRow(row);
    } catch (const std::exception& e) {
        editor_.ShowError(DescriptionOf(e));
        // The cursor is sent to the related value whichever field failed the check.
        col = kItemColRelated;
        cancel = 1;
    }
}

// Enter walks to the right through a row, then to the start of the next one, and on the last row
// it adds an item.
void RuleItemGrid::OnKeyDown(int& keyCode, int /*shift*/) {
    if (keyCode != keys::Enter) return;
    keyCode = 0;  // the handler moves the cursor itself
    try {
        // The last column is taken from the grid, because it differs with and without the
        // application identifier column.
        if (grid_.Col() < grid_.Cols() - 1) {
            // This also holds on the heading row of an empty grid, where Rows() is 1 and Row() is
            // 0: Enter in the last column then adds the first item.
            grid_.SendKey(keys::Right);
        } else if (grid_.Rows() == grid_.Row() + 1) {
            // A refused edit leaves the cursor in its cell. If AddRuleItem finds no length left,
            // Home still returns to the start of the current row.
            if (grid_.CommitEdit() != 1) {
                AddRuleItem();
                grid_.SendKey(keys::Home);
            }
        } else {
            const int row = grid_.Row();
            grid_.SendKey(keys::Down);
            // A refused row check keeps the user on the related value.
            if (grid_.Row() != row) grid_.SendKey(keys::Home);
        }
    } catch (const std::exception& e) {
        editor_.ShowError(DescriptionOf(e));
    }
}

// Changes reported in view mode do not mark the rule as changed.
void RuleItemGrid::OnEditChanged(bool& changed) {
    if (changed && editor_.Mode() != EditMode::View) {
        editor_.MarkDirty();
        editor_.UpdateToolbar();
    }
}

void RuleItemGrid::OnEnterCell() {
    try {
        // The heading row has no source type to look up. When UpdateCellEditing raises for an item
        // row, the error is shown and the toolbar is not refreshed.
        if (grid_.Row() != 0) UpdateCellEditing();
        editor_.UpdateToolbar();  // deleting follows the current row
    } catch (const std::exception& e) {
        editor_.ShowError(DescriptionOf(e));
    }
}

}  // namespace tessarin::rules
