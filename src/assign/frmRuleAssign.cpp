/*
 * Lets the user edit rule assignments in a grid and stores them through the rule manager one row
 * at a time. InitForm loads the list and has to run before LoadWindow, which lays out the columns
 * and draws it. lastRow names the row under edit and can differ from the grid's cursor while the
 * user is moving. An edited cell passes CheckCell, which marks its row; leaving the row, adding
 * one or pressing save leads to SaveRow, which builds an object from the cells, sends it and
 * redraws the row. UpdateToolbar derives the buttons from the current row's state, and those
 * buttons in turn gate reloading and searching.
 */
#include "assign/frmRuleAssign.h"

#include "assign/AssignSql.h"
#include "assign/frmRuleAssignFilter.h"
#include "common/ComponentContext.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "frame/ColumnSpec.h"
#include "lookups/PickLists.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

namespace {
// These texts are both what the drop-down offers and what the code compares cells with:
// SetCellReadOnly, CheckCell and BuildAssignment branch on them. A row whose kind cell holds
// anything else cannot be saved.
const QString kKindItem = QStringLiteral("存货");
const QString kKindClass = QStringLiteral("存货分类");

// Strips the outer blanks, so that a cell holding only blanks fails the emptiness checks in
// BuildAssignment.
QString Trimmed(const controls::Grid& grid, int row, int col) {
    return grid.TextMatrix(row, col).trimmed();
}
}  // namespace

frmRuleAssign::frmRuleAssign(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmRuleAssign"), true) {
    Caption = QStringLiteral("条码规则分配");
    Label1.Caption = QStringLiteral("条 形 码 规 则 分 配");
    sgAssigns.Name = QStringLiteral("sgAssigns");
    SetToolbar({
        ListPrintButtons(),
        Separator(),
        {Button::Rule, "tlbRule", u"规则", 150, {}, [this] { ShowRule(); }},
        Separator(),
        {Button::Add, "tlbAdd", u"增加", 323, {keys::F5}, [this] { AddRow(); }},
        {Button::Delete, "tlbDelete", u"删除", 326, {}, [this] { DeleteRow(); }},
        {Button::Save, "tlbSave", u"保存", 1145, {keys::F6}, [this] { SaveRow(); }},
        {Button::Cancel, "tlbCancel", u"放弃", 316, {}, [this] { CancelChanges(); }},
        Separator(),
        {Button::Refresh, "tlbRefresh", u"刷新", 154, {}, [this] { RefreshRows(); }},
        {Button::Search, "tlbSearch", u"查询", 331, {keys::F3}, [this] { SearchRows(); }},
        Separator(),
        HelpButton(),
        ExitButton(),
    });
    SetupControls();
    // The handlers are attached after SetupControls, so none of them can run while the controls
    // are still being laid out.
    sgAssigns.ValidateEdit = [this](QString& text, int& cancel, int row, int col) {
        OnValidateEdit(text, cancel, row, col);
    };
    sgAssigns.CellButtonClick = [this](QString& text, int row, int col) {
        OnCellButtonClick(text, row, col);
    };
    sgAssigns.BeforeDropDown = [this](int row, int col, QStringList& list) {
        OnBeforeDropDown(row, col, list);
    };
    sgAssigns.EnterCell = [this] { OnEnterCell(); };
    sgAssigns.KeyDown = [this](int& keyCode, int shift) { OnGridKeyDown(keyCode, shift); };
}

frmRuleAssign::~frmRuleAssign() = default;

// Each use of the rule manager passes through this assertion, so a call made while there is no
// service root raises an error instead of dereferencing null.
ormalind::RuleManager& frmRuleAssign::Rules() const {
    Assert(serviceRoot != nullptr, QStringLiteral("窗口尚未初始化"));
    return *serviceRoot->GetRuleManager();
}

// ---- Design --------------------------------------------------------------------------------

void frmRuleAssign::SetupControls() {
    SetDesign({.width = 10800,
               .height = 7200,
               .toolbarHeight = 570,
               .picture1Height = 720,
               .title = {4200, 150}});
    Toolbar1.Visible = false;  // the window toolbar control shows the buttons by default
    Picture1.BorderStyle = 0;
    Picture2.BorderStyle = 0;
    sgAssigns.Width = 10680;
    sgAssigns.Height = 5400;
    SetGrid(sgAssigns);
    Register(sgAssigns);
}

// ---- Opening and closing -------------------------------------------------------------------

void frmRuleAssign::InitForm(LoginSession& login) {
    // The common set-up comes first because Rules(), used below to read the list, raises an error
    // while serviceRoot is null.
    InitFormCommon(login);
    canEdit = login.RequestRight(QStringLiteral("ST050202"), kRightAsk);
    currentFilter.clear();
    assignments = assign::SavedRows(Rules().ListAssignments(QString()));
    inventoryCo_ = login.NewInventoryCo();
    QString message;
    // A missing object and a failed Init share one error. The text Init left in message is
    // appended; when there is no object, that text is still empty.
    if (!inventoryCo_ || !inventoryCo_->Init(login.AccountInfo(), message))
        RaiseError(QStringLiteral("不能初始化InventoryCo对象,") + message);
    inventoryClassCo_ = login.NewInventoryClassCo();
    Assert(inventoryClassCo_ != nullptr, QStringLiteral("不能初始化InventoryClassCo对象"));
    inventoryClassCo_->Init(login);
}

// The columns must exist before ShowAssignments writes cells, and the toolbar comes last because
// it reads the state of the row the cursor ends up on.
void frmRuleAssign::LoadWindow() {
    InitGrid();
    ShowAssignments();
    UpdateToolbar();
}

void frmRuleAssign::BindPrint() {
    Printer().BindControls(&Label1, &sgAssigns, prt.get(), nullptr);
}

// Closing goes through three stages: the open cell edit is committed, the current row is judged
// clean or not, and QueryUnloadWithSave is given SaveRow as the way to save. An exception in any
// of them, such as a row that fails its checks, sets cancel and keeps the window open.
void frmRuleAssign::Form_QueryUnload(int& cancel, int unloadMode) {
    try {
        // The edit in progress is ended first, as the host's grid does when the window takes
        // the focus away; a refused edit keeps the window open.
        if (sgAssigns.CommitEdit() != 0) {
            cancel = 1;
            return;
        }
        const int row = sgAssigns.Row();
        // Row 0 is the heading and is tested first, because RowState raises an error for it.
        // Without the edit right there is nothing the user could save, so the row counts as clean.
        const bool clean = row == 0 || !canEdit || RowState(row) == assign::RowState::Saved;
        QueryUnloadWithSave(cancel, clean, QStringLiteral("条形码规则分配已经修改，是否需要保存？"),
                            [this] { SaveRow(); });
    } catch (const std::exception& e) {
        cancel = 1;
        ShowErrorAndReturnToLastRow(e);
    }
    // When closing was called off after the commit, the cursor goes back to the row under edit, so
    // that the screen and lastRow agree. lastRow is 0 when there is no data row, hence the range
    // check.
    if (cancel != 0 && lastRow > 0 && lastRow < sgAssigns.Rows() && sgAssigns.Row() != lastRow)
        sgAssigns.SetRow(lastRow);
}

void frmRuleAssign::Form_Unload(int& cancel) {
    ExitForm();
}

// CheckCell dereferences both host services without a test, so no cell may be validated after this
// until InitForm has run again.
void frmRuleAssign::ReleaseCollections() {
    assignments.clear();
    inventoryCo_.reset();
    inventoryClassCo_.reset();
}

// ---- The grid ------------------------------------------------------------------------------

void frmRuleAssign::InitGrid() {
    using namespace controls;
    // The entries are matched to columns by position, so their order has to follow the kCol
    // constants in the header. Columns 1 and 9, the id and the row state, have width 0 and stay
    // hidden.
    static const ColumnSpec kColumns[kColumnCount] = {
        {.caption = u"序号", .alignment = kAlignCentre},
        {.width = 0},
        {.caption = u"规则编码",
         .width = 1000,
         .alignment = kAlignLeft,
         .styleSize = 16,
         .referenceKind = kReferencePickButton,
         .inputKind = kInputText1},
        {.caption = u"规则名称", .width = 1500, .alignment = kAlignLeft, .styleSize = 30},
        {.caption = u"规则分配类型",
         .width = 1000,
         .alignment = kAlignLeft,
         .styleSize = 10,
         .referenceKind = kReferenceDropDown},
        {.caption = u"存货编码",
         .width = 1000,
         .alignment = kAlignLeft,
         .styleSize = 30,
         .referenceKind = kReferencePickButton,
         .inputKind = kInputText1},
        {.caption = u"存货名称", .width = 1500, .alignment = kAlignLeft, .styleSize = 60},
        {.caption = u"存货分类编码",
         .width = 1000,
         .alignment = kAlignLeft,
         .styleSize = 12,
         .referenceKind = kReferencePickButton,
         .inputKind = kInputText1},
        {.caption = u"存货分类名称", .width = 1500, .alignment = kAlignLeft, .styleSize = 30},
        {.width = 0},
    };
    ApplyColumns(sgAssigns, kColumns);
    sgAssigns.SetRows(1);          // the rows come with ShowAssignments
    sgAssigns.SetCol(kColRuleId);  // the first column a user edits
}

// Redraws the whole grid from assignments without asking the server. lastRow is set to 0 first:
// should changing the rows raise EnterCell, SaveRowOnLeaving then finds no row to save, and
// half-drawn rows are not sent to the server.
void frmRuleAssign::ShowAssignments() {
    lastRow = 0;
    // Unsaved rows go; changed rows show their stored assignment again.
    std::erase_if(assignments, [](const assign::AssignmentRow& r) { return !r.stored; });
    for (assign::AssignmentRow& r : assignments) r.state = assign::RowState::Saved;
    // Cutting back to the heading before growing again discards the old cells. ShowAssignmentRow
    // fills only the code and name of the row's own kind, so leftovers in the other pair would
    // otherwise stay visible.
    sgAssigns.SetRows(1);
    sgAssigns.SetRows(int(assignments.size()) + 1);
    for (int i = 1; i <= int(assignments.size()); ++i) ShowAssignmentRow(i);
    // As the host's grid: the cursor stands on the first data row when there is one, so the
    // toolbar follows the row that shows as current.
    if (sgAssigns.Rows() > 1 && sgAssigns.Row() == 0) sgAssigns.SetRow(1);
    SetCellReadOnly();
    lastRow = sgAssigns.Row();
}

// Needs an element with a stored assignment, since stored is dereferenced unchecked.
// ShowAssignments erases the rows without one beforehand, and SaveRow puts the new object in place
// before calling this.
void frmRuleAssign::ShowAssignmentRow(int row) {
    const assign::AssignmentRow& entry = assignments.at(std::size_t(row - 1));
    const ormalind::RuleAssignment& a = *entry.stored;
    sgAssigns.SetTextMatrix(row, kColNo, QString::number(row));
    sgAssigns.SetTextMatrix(row, kColId, a.id);
    sgAssigns.SetTextMatrix(row, kColRuleId, a.ruleId);
    sgAssigns.SetTextMatrix(row, kColRuleName, a.ruleName);
    SetRowState(row, entry.state);
    if (a.kind == ormalind::RuleAssignment::kItem) {
        sgAssigns.SetTextMatrix(row, kColKind, kKindItem);
        sgAssigns.SetTextMatrix(row, kColInvCode, a.code);
        sgAssigns.SetTextMatrix(row, kColInvName, a.name);
    } else {
        sgAssigns.SetTextMatrix(row, kColKind, kKindClass);
        sgAssigns.SetTextMatrix(row, kColClassCode, a.code);
        sgAssigns.SetTextMatrix(row, kColClassName, a.name);
    }
}

// Maps a grid row to its element, so row 3 reads assignments[2]. A grid row that has no element
// yet counts as New, which covers the moment in AddRow when the grid has grown and the vector has
// not.
assign::RowState frmRuleAssign::RowState(int row) const {
    Assert(row > 0 && row < sgAssigns.Rows(), QStringLiteral("行越界"));
    const auto at = std::size_t(row - 1);
    return at < assignments.size() ? assignments[at].state : assign::RowState::New;
}

// Keeps the vector and the hidden cell in step. Unlike RowState it needs the element to exist:
// at() throws for a row beyond the list, so AddRow appends the element before calling this.
void frmRuleAssign::SetRowState(int row, assign::RowState state) {
    assignments.at(std::size_t(row - 1)).state = state;
    sgAssigns.SetTextMatrix(row, kColState, QString::number(int(state)));
}

// Only a Saved row changes state. A New row has to stay New however often it is edited, because
// SaveRow would otherwise update an assignment that was never inserted.
void frmRuleAssign::MarkRowModified(int row) {
    if (RowState(row) != assign::RowState::Saved) return;
    SetRowState(row, assign::RowState::Modified);
    UpdateToolbar();
}

// ReadOnly applies to the grid as a whole, so it is worked out again for the current cell whenever
// the cursor moves or the row changes. Of the two code columns only the one matching the row's
// kind opens; names, ids and numbers stay closed because they are filled in from lookups or the
// stored row.
void frmRuleAssign::SetCellReadOnly() {
    const int row = sgAssigns.Row();
    // The kind is compared as it stands in the cell, as the drop-down puts it there.
    const QString kind = row < sgAssigns.Rows() ? sgAssigns.TextMatrix(row, kColKind) : QString();
    switch (sgAssigns.Col()) {
        case kColRuleId:
        case kColKind:
            sgAssigns.ReadOnly = !canEdit;
            break;
        case kColInvCode:
            sgAssigns.ReadOnly = !(kind == kKindItem && canEdit);
            break;
        case kColClassCode:
            sgAssigns.ReadOnly = !(kind == kKindClass && canEdit);
            break;
        default:
            sgAssigns.ReadOnly = true;
            break;
    }
}

// ---- Grid events ---------------------------------------------------------------------------

void frmRuleAssign::OnCellButtonClick(QString& text, int row, int col) {
    try {
        PickIntoCell(text, row, col);
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

// The picked code goes back through text, while the matching name is written straight into the
// neighbouring column. A pick list closed without a choice leaves both as they were.
void frmRuleAssign::PickIntoCell(QString& text, int row, int col) {
    const QString typed = sgAssigns.TextMatrix(row, col).trimmed();
    std::optional<lookups::PickedRow> picked;
    int nameCol = -1;
    switch (col) {
        case kColRuleId:
            picked = lookups::PickRule(TheUi(), *login, typed);
            nameCol = kColRuleName;
            break;
        case kColInvCode:
            picked = lookups::PickInventory(TheUi(), *login, typed,
                                            lookups::InventoryPickFor::RuleAssignment);
            nameCol = kColInvName;
            break;
        case kColClassCode:
            picked = lookups::PickInventoryClass(TheUi(), *login, typed);
            nameCol = kColClassName;
            break;
        default:
            return;
    }
    if (!picked) return;
    sgAssigns.SetTextMatrix(row, nameCol, picked->name);
    text = picked->code;
}

void frmRuleAssign::OnValidateEdit(QString& text, int& cancel, int row, int col) {
    try {
        CheckCell(text, row, col);
    } catch (const std::exception& e) {
        // The error is shown here and not passed on to the grid; cancel = 1 is what tells the grid
        // to refuse the text.
        ShowActionError(e);
        cancel = 1;
    }
}

// Checks the new text of one cell and fills in what depends on it; a refusal is an exception,
// which OnValidateEdit turns into a cancelled edit. The row is marked before the lookup, so the
// mark stands even when the value is refused.
void frmRuleAssign::CheckCell(QString& text, int row, int col) {
    switch (col) {
        case kColRuleId: {
            MarkRowModified(row);
            auto rule = Rules().LoadRule(text);
            if (!rule) RaiseError(QStringLiteral("条码规则'") + text + QStringLiteral("'不存在"));
            sgAssigns.SetTextMatrix(row, kColRuleName, rule->ruleName);
            break;
        }
        case kColKind: {
            MarkRowModified(row);
            const QString kind = text.trimmed();
            // Changing the kind blanks the code and name of the other kind, which no longer belong
            // to the row. Switching from item to class, for instance, empties columns 5 and 6 and
            // leaves 7 and 8 for the user to fill.
            if (kind == kKindItem) {
                sgAssigns.SetTextMatrix(row, kColClassCode, QString());
                sgAssigns.SetTextMatrix(row, kColClassName, QString());
            } else if (kind == kKindClass) {
                sgAssigns.SetTextMatrix(row, kColInvCode, QString());
                sgAssigns.SetTextMatrix(row, kColInvName, QString());
            } else {
                RaiseError(QStringLiteral("错误的规则分配类型"));
            }
            break;
        }
        case kColInvCode: {
            MarkRowModified(row);
            InventoryRecord record;
            QString message;
            // An item is refused in three steps: the load fails and its message is shown, the load
            // succeeds but returns a blank code, or the item carries a discontinuation date. The
            // name is written only after all three.
            if (!inventoryCo_->Load(text.trimmed(), record, message, 0, QString()))
                RaiseError(QStringLiteral("存货'") + text + QStringLiteral("'不存在或者没有权限,") +
                           message);
            if (record.code.trimmed().isEmpty())
                RaiseError(QStringLiteral("存货'") + text + QStringLiteral("'不存在或者没有权限"));
            if (!record.discontinuationDate.trimmed().isEmpty())
                RaiseError(QStringLiteral("存货'") + text +
                           QStringLiteral("'已经停用，不能分配规则"));
            sgAssigns.SetTextMatrix(row, kColInvName, record.name);
            break;
        }
        case kColClassCode: {
            MarkRowModified(row);
            auto classes = inventoryClassCo_->Query(lookups::ClassCodeCondition(text));
            // No record set and an empty one are treated alike: the class does not exist.
            if (!classes || classes->Eof())
                RaiseError(QStringLiteral("存货分类'") + text + QStringLiteral("'不存在"));
            sgAssigns.SetTextMatrix(row, kColClassName,
                                    VarToStr(classes->Field(QStringLiteral("cInvCName"))));
            break;
        }
        default:
            break;
    }
}

void frmRuleAssign::OnBeforeDropDown(int row, int col, QStringList& list) {
    if (col != kColKind) return;
    list.clear();
    list << kKindItem << kKindClass;
}

void frmRuleAssign::OnEnterCell() {
    try {
        // Only a change of row saves; moving within a row just updates the read-only flag and the
        // toolbar. With lastRow 3 and a click on row 5, SaveRow stores row 3 and puts the cursor
        // there, the cursor is then set to 5 again, and lastRow becomes 5. If saving throws,
        // lastRow is still 3 and the handler below takes the cursor back to it.
        if (sgAssigns.Row() != lastRow) {
            const int target = sgAssigns.Row();
            SaveRowOnLeaving();
            // Saving puts the cursor on the saved row; the user goes on to the row they chose.
            if (sgAssigns.Row() != target && target < sgAssigns.Rows()) sgAssigns.SetRow(target);
            lastRow = sgAssigns.Row();
        }
        SetCellReadOnly();
        UpdateToolbar();
    } catch (const std::exception& e) {
        ShowErrorAndReturnToLastRow(e);
    }
}

void frmRuleAssign::OnGridKeyDown(int& keyCode, int shift) {
    try {
        if (keyCode == keys::Delete) {
            // The key is cleared so that the grid does not act on it as well, and the deletion
            // goes the same way as the toolbar button.
            keyCode = 0;
            DispatchButton(Button::Delete);
        } else if (keyCode == keys::Enter) {
            const int row = sgAssigns.Row();
            // Enter walks through the cells: right up to column 8, then to the start of the next
            // row. In a grid of five data rows, Enter in column 8 of row 3 leads to row 4, and in
            // row 5 it saves the row and opens a sixth.
            if (sgAssigns.Col() < kColClassName) {
                sgAssigns.SendKey(keys::Right);
            } else if (row == sgAssigns.Rows() - 1) {
                // SaveRow works on lastRow, not on the cursor, so it is called only when the two
                // are the same row. If it throws, AddRow is not reached and the user stays on the
                // row that failed.
                if (lastRow == row && row > 0 && RowState(row) != assign::RowState::Saved)
                    SaveRow();
                if (canEdit) {
                    AddRow();
                    sgAssigns.SendKey(keys::Home);
                }
            } else {
                sgAssigns.SendKey(keys::Down);
                sgAssigns.SendKey(keys::Home);
            }
        }
    } catch (const std::exception& e) {
        ShowErrorAndReturnToLastRow(e);
    }
}

// Going back to lastRow keeps the user on the row that could not be saved. The cursor is set only
// when it stands elsewhere and the row still exists.
void frmRuleAssign::ShowErrorAndReturnToLastRow(const std::exception& e) {
    ShowActionError(e);
    if (lastRow >= 0 && lastRow < sgAssigns.Rows() && sgAssigns.Row() != lastRow)
        sgAssigns.SetRow(lastRow);
}

// ---- Actions -------------------------------------------------------------------------------

std::shared_ptr<ormalind::RuleAssignment> frmRuleAssign::BuildAssignment(int r) const {
    // Turns the cells of row r into a new object and raises an error at the first one missing. The
    // element in assignments is left alone, so a refused or failed save does not disturb the
    // stored assignment.
    Assert(lastRow < sgAssigns.Rows(), QStringLiteral("operateRow Error"));
    const QString ruleId = Trimmed(sgAssigns, r, kColRuleId);
    Assert(!ruleId.isEmpty(), QStringLiteral("规则不能为空"));
    const QString kind = Trimmed(sgAssigns, r, kColKind);
    std::shared_ptr<ormalind::RuleAssignment> a;
    if (kind == kKindItem) {
        a = std::make_shared<ormalind::ItemRuleAssignment>();
        a->code = Trimmed(sgAssigns, r, kColInvCode);
        a->name = Trimmed(sgAssigns, r, kColInvName);
        Assert(!a->code.isEmpty(), QStringLiteral("存货不能为空"));
    } else if (kind == kKindClass) {
        a = std::make_shared<ormalind::ClassRuleAssignment>();
        a->code = Trimmed(sgAssigns, r, kColClassCode);
        a->name = Trimmed(sgAssigns, r, kColClassName);
        Assert(!a->code.isEmpty(), QStringLiteral("存货分类不能为空"));
    } else {
        RaiseError(QStringLiteral("规则分配类型没有正确设置"));
    }
    // The id comes from the stored assignment and not from the hidden cell. A new row has none and
    // gets an empty id, which SaveRow accepts for an insert but not for an update.
    const auto& stored = assignments.at(std::size_t(r - 1)).stored;
    a->id = stored ? stored->id.trimmed() : QString();
    a->ruleId = ruleId;
    a->ruleName = Trimmed(sgAssigns, r, kColRuleName);
    return a;
}

void frmRuleAssign::SaveRow() {
    // The row to save is lastRow, because OnEnterCell calls this after the cursor has already
    // moved on.
    const int r = lastRow;
    if (r <= 0 || r >= sgAssigns.Rows()) return;
    // The edit in progress is ended first, as the host's grid does when it loses the focus to
    // the toolbar, so that a change typed into a stored row is saved too. A refused edit
    // stops the save; the cell stays in edit.
    if (sgAssigns.CommitEdit() == 1) return;
    // The state is read only after the commit, since ending the edit can run CheckCell and turn a
    // Saved row into a Modified one.
    const assign::RowState state = RowState(r);
    if (state == assign::RowState::Saved) return;
    Assert(canEdit, QStringLiteral("您没有增加和修改规则分配的权限."));
    auto a = BuildAssignment(r);
    if (state == assign::RowState::New) {
        Rules().InsertAssignment(*a);
    } else {
        Assert(!a->id.trimmed().isEmpty(), QStringLiteral("行状态出错"));
        Rules().UpdateAssignment(*a);
    }
    // The element is replaced once the server call has returned. If the call throws, the row keeps
    // its unsaved state and can be saved again or cancelled.
    assignments.at(std::size_t(r - 1)) = {a, assign::RowState::Saved};
    ShowAssignmentRow(r);
    sgAssigns.SetRow(r);
    SetCellReadOnly();
    UpdateToolbar();
}

void frmRuleAssign::SaveRowOnLeaving() {
    if (lastRow > 0 && lastRow < sgAssigns.Rows() && RowState(lastRow) != assign::RowState::Saved)
        SaveRow();
}

void frmRuleAssign::AddRow() {
    Assert(canEdit, QStringLiteral("您没有增加规则分配的权限."));
    // The cursor leaves the row being edited: the edit in progress is ended (a refused one
    // stops the add, the cell stays in edit) and the row is saved, like any row the user leaves.
    if (sgAssigns.CommitEdit() != 0) return;
    SaveRowOnLeaving();
    // Rows() counts the heading, so it is also the index of the row about to be added. With three
    // assignments it is 4: the vector is held at three elements and the new one becomes
    // assignments[3], the element of row 4. lastRow is set before the cursor moves, so OnEnterCell
    // does not take the move for leaving a row.
    const int row = sgAssigns.Rows();
    lastRow = row;
    sgAssigns.SetRows(row + 1);
    assignments.resize(std::size_t(row - 1));
    assignments.push_back({nullptr, assign::RowState::New});
    // The kind is set before SetCellReadOnly reads it. With item as the starting kind, the stock
    // item code can be entered without choosing a kind first.
    sgAssigns.SetTextMatrix(row, kColKind, kKindItem);
    SetRowState(row, assign::RowState::New);
    sgAssigns.SetTextMatrix(row, kColNo, QString::number(row));
    sgAssigns.SetRow(row);
    SetCellReadOnly();
    UpdateToolbar();
}

void frmRuleAssign::DeleteRow() {
    Assert(canEdit, QStringLiteral("您没有删除规则分配的权限."));
    const int row = sgAssigns.Row();
    // A New row exists only in this window, so it goes without a question or a server call:
    // ShowAssignments drops every row that has no stored assignment. On row 0 RowState raises an
    // error.
    if (RowState(row) != assign::RowState::New) {
        if (TheUi().MsgBox(QStringLiteral("确实需要删除当前规则分配?"), MsgButtons::YesNo,
                           Caption) == MsgAnswer::Yes) {
            const auto at = assignments.begin() + (row - 1);
            // The server deletes first; if that throws, the element stays and the grid still shows
            // the assignment.
            Rules().DeleteAssignment(at->stored->id.trimmed());
            assignments.erase(at);
        }
    }
    // This runs after a "no" as well, so unsaved changes in the grid are replaced by the stored
    // values either way.
    ShowAssignments();
    UpdateToolbar();
}

// Nothing is read from the server: the stored objects in assignments were never changed by
// editing, so redrawing them is enough to undo.
void frmRuleAssign::CancelChanges() {
    ShowAssignments();
    UpdateToolbar();
}

void frmRuleAssign::RefreshRows() {
    // The button is off while the current row is unsaved, so this test keeps a reload from
    // discarding an edit. The condition of the last search is used again.
    if (!IsButtonEnabled(Button::Refresh)) return;
    assignments = assign::SavedRows(Rules().ListAssignments(currentFilter));
    ShowAssignments();
    UpdateToolbar();
}

void frmRuleAssign::SearchRows() {
    if (!IsButtonEnabled(Button::Search)) return;
    frmRuleAssignFilter& filter = Context().TheDialog<frmRuleAssignFilter>();
    filter.InitForm(*login);
    filter.ShowModal();
    if (!filter.bFiltered) return;
    // The query runs before anything is replaced. If it throws, the old list stays together with
    // the condition it was read with, and a later refresh still matches what is shown.
    auto found = Rules().ListAssignments(filter.Filter);
    currentFilter = filter.Filter;
    assignments = assign::SavedRows(found);
    ShowAssignments();
    UpdateToolbar();
}

// The rule is looked up by the stored assignment, not by the cell. A row without a stored
// assignment, or a cursor on the heading, does nothing.
void frmRuleAssign::ShowRule() {
    if (!IsButtonEnabled(Button::Rule)) return;
    const int row = sgAssigns.Row();
    if (row < 1 || row > int(assignments.size())) return;
    const auto& stored = assignments[std::size_t(row - 1)].stored;
    if (!stored) return;
    otherWindows.ShowRule(*login, Rules().LoadRule(stored->ruleId));
}

void frmRuleAssign::UpdateToolbar() {
    const int row = sgAssigns.Row();
    const bool hasRows = sgAssigns.Rows() > 1;
    // Deleting is open for unsaved rows too, since DeleteRow simply drops a new one.
    EnableButton(Button::Delete, row > 0 && canEdit);
    EnablePrintButtons(hasRows);
    if (row > 0) {
        // Saved and unsaved rows open opposite sets of buttons: add, rule, search and refresh need
        // a saved row, save and cancel an unsaved one. This makes the user settle a changed row
        // before the list can be replaced.
        const bool saved = RowState(row) == assign::RowState::Saved;
        EnableButton(Button::Add, saved && canEdit);
        EnableButton(Button::Save, !saved && canEdit);
        EnableButton(Button::Cancel, !saved && canEdit);
        EnableButton(Button::Rule, saved);
        EnableButton(Button::Search, saved);
        EnableButton(Button::Refresh, saved);
    } else {
        EnableButton(Button::Cancel, false);
        EnableButton(Button::Save, false);
        EnableButton(Button::Rule, false);
        EnableButton(Button::Add, canEdit);
        EnableButton(Button::Search, true);
        EnableButton(Button::Refresh, true);
    }
    FinishUpdateToolbar();
}

}  // namespace tessarin
