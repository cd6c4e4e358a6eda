/*
 * Lists the barcode rules in a grid and runs the add, change, view and delete actions on them.
 * InitForm fetches the rules and the edit right, and LoadWindow then builds the grid from them.
 * Toolbar buttons, the double click and the Delete key end in the Do methods, which take the id
 * from the current row and, for changing or viewing, look the rule up in rules and open
 * frmRuleItemSetting. Grid and rules must stay in step, so a deletion removes the rule from both,
 * and adding or changing fetches the list again.
 */
#include "rules/frmRuleSetting.h"

#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Keys.h"
#include "frame/ColumnSpec.h"
#include "frame/ModalLife.h"
#include "ormalind/ServiceRoot.h"
#include "rules/frmRuleItemSetting.h"

namespace tessarin {

namespace {
// The one right behind adding, changing and deleting; viewing a rule does not ask for it.
const QString kEditRight = QStringLiteral("ST050102");
}

frmRuleSetting::frmRuleSetting(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmRuleSetting"), false) {
    Caption = QStringLiteral("条形码规则");
    Label1.Caption = QStringLiteral("条 形 码 规 则");
    SetToolbar({
        ListPrintButtons(),
        Separator("tlb1"),
        {Button::Add, "tlbAdd", u"增加", 323, {keys::F5, kAnyShift}, [this] { DoAdd(); }},
        {Button::Modify, "tlbModify", u"修改", 324, {keys::F8}, [this] { DoModify(); }},
        {Button::Delete, "tlbDelete", u"删除", 326, {}, [this] { DoDelete(); }},
        Separator("tlb2"),
        {Button::Refresh, "tlbRefresh", u"刷新", 154, {}, [this] { DoRefresh(); }},
        Separator("tlb6"),
        HelpButton(),
        ExitButton(),
    });
    LayoutDesign();
    SetGrid(sgRules);
    Register(sgRules);

    // Modify and Delete depend on the current row, so entering a cell refreshes the toolbar.
    sgRules.EnterCell = [this] {
        sgRules.ReadOnly = true;
        UpdateToolbar();
    };
    sgRules.DblClick = [this] {
        if (canEdit) {
            DispatchButton(Button::Modify);
            return;
        }
        // Viewing has no toolbar button to dispatch, so its errors are caught and shown here.
        try {
            DoView();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    sgRules.KeyDown = [this](int& keyCode, int shift) { OnGridKeyDown(keyCode, shift); };
}

frmRuleSetting::~frmRuleSetting() = default;

// Design geometry in twips: the toolbar, the centred title in Picture1, the grid below.
void frmRuleSetting::LayoutDesign() {
    SetDesign({.width = 9600, .height = 7200, .picture1Height = 660, .title = {3000, 120}});
    sgRules.Left = 0;
    sgRules.Top = Picture1.Top + Picture1.Height;
    sgRules.Width = Width;
    sgRules.Height = 5200;
}

ormalind::RuleManager& frmRuleSetting::Rules() const {
    return *serviceRoot->GetRuleManager();
}

// ---- opening and closing ----

void frmRuleSetting::InitForm(LoginSession& login) {
    InitFormCommon(login);
    rules = Rules().ListRules(QString());
    canEdit = login.RequestRight(kEditRight, kRightAsk);
}

void frmRuleSetting::LoadWindow() {
    InitRuleGrid();
    FillRuleGrid();
    UpdateToolbar();
}

void frmRuleSetting::BindPrint() {
    Printer().BindControls(&Label1, &sgRules, prt.get(), nullptr);
}

void frmRuleSetting::ReleaseCollections() {
    rules.clear();
}

void frmRuleSetting::Form_Unload(int&) {
    ExitForm();
}

// ---- the grid ----

void frmRuleSetting::InitRuleGrid() {
    using controls::kAlignCentre;
    using controls::kAlignLeft;
    // The position in this array is the column index, so the entries must follow kColNo to
    // kColRemark; a new column needs its constant, kColumnCount and an entry here.
    static const ColumnSpec kColumns[kColumnCount] = {
        {.caption = u"序号", .alignment = kAlignCentre},
        {.caption = u"规则编号", .alignment = kAlignLeft},
        {.caption = u"规则名称", .width = 1500, .alignment = kAlignLeft},
        {.caption = u"条形码类型", .width = 1500, .alignment = kAlignLeft},
        {.caption = u"总长度"},
        {.caption = u"条形码规则", .width = 2500, .alignment = kAlignLeft},
        {.caption = u"备注", .width = 1500, .alignment = kAlignLeft},
    };
    ApplyColumns(sgRules, kColumns);
}

void frmRuleSetting::FillRuleGrid() {
    // Row 0 holds the headings: three rules give 4 rows, with rules[0] in row 1.
    sgRules.SetRows(int(rules.size()) + 1);
    for (std::size_t i = 0; i < rules.size(); ++i) ShowRuleRow(int(i) + 1, *rules[i]);
    // As the host's grid: the cursor stands on the first data row when there is one.
    if (sgRules.Rows() > 1 && sgRules.Row() == 0) {
        sgRules.SetCol(kColId);
        sgRules.SetRow(1);
    }
    sgRules.ReadOnly = true;
}

void frmRuleSetting::ShowRuleRow(int row, const ormalind::BarCodeRule& rule) {
    sgRules.SetTextMatrix(row, kColNo, QString::number(row));
    sgRules.SetTextMatrix(row, kColId, rule.ruleId);
    sgRules.SetTextMatrix(row, kColName, rule.ruleName);
    sgRules.SetTextMatrix(row, kColType, rule.barCodeType);
    sgRules.SetTextMatrix(row, kColLength, QString::number(rule.length));
    sgRules.SetTextMatrix(row, kColText, rule.ruleText());
    sgRules.SetTextMatrix(row, kColRemark, rule.remark);
}

void frmRuleSetting::OnGridKeyDown(int& keyCode, int) {
    if (keyCode == keys::Delete) {
        keyCode = 0;
        DispatchButton(Button::Delete);
    } else if (keyCode == keys::Enter) {
        // Enter walks the cells in reading order. With 4 rows, Enter in the last column of row 2
        // goes down to row 3 and back to its start, as 2 < 3; in the last column of row 3 it does
        // nothing.
        if (sgRules.Col() < kColRemark) {
            sgRules.SendKey(keys::Right);
        } else if (sgRules.Row() < sgRules.Rows() - 1) {
            sgRules.SendKey(keys::Down);
            sgRules.SendKey(keys::Home);
        }
    }
}

// ---- toolbar and actions ----

void frmRuleSetting::UpdateToolbar() {
    const bool onRow = sgRules.Row() != 0;
    EnableButton(Button::Add, canEdit);
    EnableButton(Button::Delete, onRow && canEdit);
    EnableButton(Button::Modify, onRow && canEdit);
    const bool hasRows = sgRules.Rows() > 1;
    EnablePrintButtons(hasRows);
    EnableButton(Button::Refresh, true);
    FinishUpdateToolbar();
    NotifyChanged();
}

QString frmRuleSetting::CurrentRuleId() const {
    const int row = sgRules.Row();
    if (row <= 0 || row >= sgRules.Rows()) return {};
    return sgRules.TextMatrix(row, kColId).trimmed();
}

void frmRuleSetting::RunEditor(EditMode op, std::shared_ptr<ormalind::BarCodeRule> rule) {
    // A fresh editor for each call, so no mode or working copy carries over. login must have been
    // set by InitForm.
    frmRuleItemSetting editor(Context());
    ShowModalThenExit(editor, [&] { editor.InitForm(*login, op, std::move(rule)); });
}

void frmRuleSetting::DoAdd() {
    Assert(canEdit, QStringLiteral("您没有增加条码规则的权限."));
    RunEditor(EditMode::New, nullptr);
    // Fetches the list again whether or not the editor saved, as its result is not looked at.
    DoRefresh();
}

void frmRuleSetting::DoModify() {
    const int row = sgRules.Row();
    if (row <= 0 || row >= sgRules.Rows()) return;
    auto rule = FindRule(CurrentRuleId());
    if (!rule) return;
    Assert(canEdit, QStringLiteral("您没有修改条码规则的权限."));
    // Asked of the rule manager at this moment rather than taken from the list, which may be
    // older.
    if (Rules().IsRuleUsed(rule->ruleId)) {
        TheUi().MsgBox(QStringLiteral("规则\"") + rule->ruleName +
                           QStringLiteral("\"已被条码使用，不能修改规则项信息。"),
                       MsgButtons::Ok, Caption);
        return;
    }
    // The editor shares this rule object and copies saved values into it; the refresh then
    // replaces the list.
    RunEditor(EditMode::Modify, rule);
    DoRefresh();
}

void frmRuleSetting::DoView() {
    const int row = sgRules.Row();
    if (row <= 0 || row >= sgRules.Rows()) return;
    auto rule = FindRule(CurrentRuleId());
    if (!rule) return;
    // View mode saves nothing, so neither the right, the use check nor a refresh is needed.
    RunEditor(EditMode::View, rule);
}

void frmRuleSetting::DoDelete() {
    const int row = sgRules.Row();
    if (row <= 0 || row >= sgRules.Rows()) return;
    const QString id = CurrentRuleId();
    Assert(canEdit, QStringLiteral("您没有删除条码规则的权限."));
    const QString question = QStringLiteral("确实要删除规则'") + id + QStringLiteral("'?");
    if (TheUi().MsgBox(question, MsgButtons::YesNo, Caption) != MsgAnswer::Yes) return;
    // The rule manager goes first: if it throws, list and grid still show the rule.
    Rules().DeleteRule(id);
    RemoveRuleFromList(id);
    sgRules.RemoveItem(row);
    // Deleting the last remaining rule leaves just the heading row, and the print buttons go off.
    UpdateToolbar();
}

void frmRuleSetting::DoRefresh() {
    if (!IsButtonEnabled(Button::Refresh)) return;
    rules = Rules().ListRules(QString());
    FillRuleGrid();
    UpdateToolbar();
}

std::shared_ptr<ormalind::BarCodeRule> frmRuleSetting::FindRule(const QString& id) const {
    for (const auto& rule : rules)
        if (rule->ruleId == id) return rule;
    return nullptr;
}

void frmRuleSetting::RemoveRuleFromList(const QString& id) {
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if ((*it)->ruleId == id) {
            rules.erase(it);
            // Has to leave the loop at once, because erase has invalidated the iterator.
            return;
        }
    }
}

}  // namespace tessarin
