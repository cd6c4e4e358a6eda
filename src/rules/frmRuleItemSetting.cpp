/*
 * Edits one barcode rule on a working copy, editRule, and hands it to the rule manager from
 * SaveRule. InitForm has to run before the window loads, because LoadWindow fills the type box
 * from barCodeTypes and then shows editRule. Leaving a text field runs its check, which stores a
 * changed value in editRule and sets dirty, while the item rows belong to items, which reaches
 * back through the RuleItemEditor methods. mode and dirty are shared by these paths and decide
 * which buttons work and what saving, cancelling and closing do.
 */
#include "rules/frmRuleItemSetting.h"

#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Keys.h"
#include "frame/ModalLife.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

namespace {

const QString kCustomType = QStringLiteral("自定义条码");
const QString kLengthMessage = QStringLiteral("条形码长度必须大于0，并且不能超过128.");
constexpr int kMaxRuleLength = 128;

}  // namespace

// items keeps references to the grid and to this window and wires the grid's events, so
// sgRuleItems has to stay declared ahead of items in the class.
frmRuleItemSetting::frmRuleItemSetting(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmRuleItemSetting"), true, false),
      items(sgRuleItems, *this) {
    Caption = QStringLiteral("条形码规则定义");
    Label1.Caption = QStringLiteral("规则编号");
    Label2.Caption = QStringLiteral("规则名称");
    Label3.Caption = QStringLiteral("条形码类型");
    Label4.Caption = QStringLiteral("总长度");
    Label5.Caption = QStringLiteral("备注");
    for (std::size_t i = 0; i < Label6.size(); ++i) {
        Label6[i].Name = QStringLiteral("Label6(%1)").arg(i);
        Label6[i].Caption = QStringLiteral("*");
        Label6[i].ForeColor = 0x000000FF;  // red
    }
    cbType.Style = 2;
    SetToolbar({
        ListPrintButtons(),
        Separator("tlb1"),
        {Button::Add, "tlbAdd", u"新增", 323, {keys::F5, kAnyShift}, [this] { NewRule(); }},
        {Button::AddItem,
         "tlbAddItem",
         u"增行",
         343,
         {keys::Letter('I'), keys::CtrlMask, KeyGate::WhenEnabled},
         [this] { items.AddRuleItem(); }},
        {Button::DeleteItem,
         "tlbDeleteItem",
         u"删行",
         347,
         {keys::Letter('D'), keys::CtrlMask, KeyGate::WhenEnabled},
         [this] { items.DeleteRuleItem(); }},
        {Button::Save, "tlbSave", u"保存", 1145, {keys::F6}, [this] { SaveRule(); }},
        {Button::Cancel, "tlbCancel", u"放弃", 316, {}, [this] { CancelEdit(); }},
        Separator("tlb3"),
        HelpButton(),
        ExitButton(),
    });
    LayoutDesign();
    SetGrid(sgRuleItems);
    Register(Label2, Label3, Label4, Label5, Label6[0], Label6[1], Label6[2], Label6[3], txtId,
             txtName, cbType, txtLength, txtDesc, sgRuleItems);

    // The lambdas read editRule when they run, so they follow it after NewRule or CancelEdit has
    // put another rule there.
    txtId.Validate = [this](int&) { CheckTextField(txtId, editRule->ruleId); };
    txtName.Validate = [this](int&) { CheckTextField(txtName, editRule->ruleName); };
    txtDesc.Validate = [this](int&) { CheckTextField(txtDesc, editRule->remark); };
    txtLength.KeyPress = [](int& key) {
        if (key != keys::Backspace && (key < '0' || key > '9')) key = 0;
    };
    txtLength.Validate = [this](int& cancel) { CheckLengthField(cancel); };
    cbType.Click = [this] { OnTypeSelected(); };
}

frmRuleItemSetting::~frmRuleItemSetting() = default;

// Design geometry in twips: the toolbar, the header fields in Picture1, the grid in Picture2.
void frmRuleItemSetting::LayoutDesign() {
    SetDesign({.width = 9600, .height = 7200, .picture1Height = 1440});
    Picture2.Top = Picture1.Top + Picture1.Height;
    Picture2.Width = Width;
    Picture2.Height = 4800;
    sgRuleItems.Width = Picture2.Width;
    sgRuleItems.Height = Picture2.Height;
    struct Place {
        controls::Control* control;
        int left, top, width;
    };
    const Place places[] = {
        {&Label1, 120, 150, 900},    {&txtId, 1080, 120, 2400},     {&Label2, 3900, 150, 900},
        {&txtName, 4860, 120, 3000}, {&Label3, 120, 570, 900},      {&cbType, 1080, 540, 2400},
        {&Label4, 3900, 570, 900},   {&txtLength, 4860, 540, 1200}, {&Label5, 120, 990, 900},
        {&txtDesc, 1080, 960, 6780},
    };
    for (const Place& p : places) {
        p.control->Container = &Picture1;
        p.control->Left = p.left;
        p.control->Top = p.top;
        p.control->Width = p.width;
        p.control->Height = 300;
    }
    // Paired with Label6 by index, so both need the same number of entries, and the loop above
    // must have placed the fields. For txtId the mark lands at left 1080 + 2400 + 60 = 3540 and
    // top 120 + 30 = 150.
    const controls::Control* marked[] = {&txtId, &txtName, &cbType, &txtLength};
    for (std::size_t i = 0; i < Label6.size(); ++i) {
        Label6[i].Container = &Picture1;
        Label6[i].Left = marked[i]->Left + marked[i]->Width + 60;
        Label6[i].Top = marked[i]->Top + 30;
        Label6[i].Width = 150;
        Label6[i].Height = 255;
    }
    int tab = 0;
    for (controls::Control* c : std::initializer_list<controls::Control*>{
             &txtId, &txtName, &cbType, &txtLength, &txtDesc, &sgRuleItems})
        c->TabIndex = tab++;
}

ormalind::RuleManager& frmRuleItemSetting::Rules() const {
    return *serviceRoot->GetRuleManager();
}

// ---- opening and closing ----

void frmRuleItemSetting::InitForm(LoginSession& login, EditMode op,
                                  std::shared_ptr<ormalind::BarCodeRule> rule) {
    mode = op;
    InitFormCommon(login);
    if (op == EditMode::New) {
        editRule = Rules().NewRule();
        resultRule.reset();
        // A new rule counts as changed from the start, so Save and Cancel are enabled at once and
        // Add is not.
        dirty = true;
    } else {
        Assert(rule != nullptr, QStringLiteral("参数rule 不能为空"));
        resultRule = rule;
        // Typing changes the clone, so the caller's object keeps its values until SaveRule copies
        // into it, and CancelEdit can start again from it.
        editRule = rule->Clone();
        dirty = false;
    }
    items.SetSourceTypes(serviceRoot->GetDataSourceTypes());
    barCodeTypes = Rules().GetBarCodeTypes();
}

void frmRuleItemSetting::LoadWindow() {
    InitControls();
    ShowRule();
}

void frmRuleItemSetting::BindPrint() {
    clsPrintItf& p = Printer();
    p.BindControls(nullptr, &sgRuleItems, prt.get(), nullptr);
    p.AddHeaderItem(txtId, &Label1, 0);
    p.AddHeaderItem(txtName, &Label2, 0);
    p.AddHeaderItem(cbType, &Label3, 0);
    p.AddHeaderItem(txtLength, &Label4, 0);
    p.AddHeaderItem(txtDesc, &Label5, 0);
}

void frmRuleItemSetting::ReleaseCollections() {
    barCodeTypes.clear();
    editRule.reset();
    items.ClearSourceTypes();
}

void frmRuleItemSetting::Form_QueryUnload(int& cancel, int) {
    // Runs before dirty is read for the next call, so text typed in a field that still has the
    // focus also leads to the question.
    NoteTypedHeader();
    QueryUnloadWithSave(cancel, mode == EditMode::View || !dirty,
                        QStringLiteral("数据已修改，是否保存？"), [this] { SaveRule(); });
}

// ---- showing and collecting ----

void frmRuleItemSetting::InitControls() {
    cbType.Clear();
    // Entries go in by the order of barCodeTypes, and ShowRule and OnTypeSelected use the list
    // index directly as an index into that vector.
    for (const auto& type : barCodeTypes) cbType.AddItem(type.TypeName);
    const bool editable = mode != EditMode::View;
    txtName.Enabled = txtDesc.Enabled = txtLength.Enabled = cbType.Enabled = editable;
    items.InitItemGrid();
}

void frmRuleItemSetting::ShowRule() {
    const ormalind::BarCodeRule& rule = *editRule;
    txtId.SetText(rule.ruleId);
    txtName.SetText(rule.ruleName);
    txtDesc.SetText(rule.remark);
    int index = -1;
    for (int i = 0; i < cbType.ListCount() && index < 0; ++i)
        if (barCodeTypes[std::size_t(i)].TypeName == rule.barCodeType) index = i;
    // A type that is not in the list shows as the first entry; editRule keeps its own type name
    // until CheckTypeField or CollectControls reads the box.
    if (index < 0 && cbType.ListCount() > 0) index = 0;
    // While this is set, OnTypeSelected skips CheckTypeField, so selecting the entry here neither
    // changes the rule's type nor sets dirty.
    showing_ = true;
    const int before = cbType.ListIndex();
    cbType.SetListIndex(index);
    if (before == index) OnTypeSelected();  // the handler runs also when the entry stays
    showing_ = false;
    // Has to follow the type selection, which writes the type's length: with 13 from the type and
    // 20 in the rule, the box ends at 20.
    txtLength.SetText(QString::number(rule.length));  // the rule's own length wins
    items.ShowItems(*editRule);
    items.UpdateCellEditing();
    UpdateToolbar();
}

void frmRuleItemSetting::CollectControls() {
    ormalind::BarCodeRule& rule = *editRule;
    rule.ruleId = txtId.Text.trimmed();
    rule.ruleName = txtName.Text.trimmed();
    rule.length = static_cast<std::int16_t>(VarToLng(txtLength.Text.trimmed()));
    rule.remark = txtDesc.Text.trimmed();
    rule.barCodeType = cbType.Text;
    items.CollectItems(rule);
}

int frmRuleItemSetting::TypedTotalLength() const {
    // Taken from the box and not from editRule->length, so a length counts for the items before
    // the field is left.
    return VarToLng(txtLength.Text);
}

void frmRuleItemSetting::OnTypeSelected() {
    if (mode == EditMode::View) return;
    const int index = cbType.ListIndex();
    if (index < 0 || index >= int(barCodeTypes.size())) {
        txtLength.Enabled = false;
    } else {
        const ormalind::BarCodeType& type = barCodeTypes[std::size_t(index)];
        txtLength.SetText(QString::number(type.length));
        // A type of length 13 fixes the box at 13, while length 0 or the custom type lets the user
        // type one. editRule->length is not set here; CheckLengthField or CollectControls does
        // that.
        txtLength.Enabled = type.TypeName == kCustomType || type.length == 0;
    }
    UpdateToolbar();
    if (!showing_) CheckTypeField();
}

// ---- field checks ----

void frmRuleItemSetting::CheckTextField(controls::TextBox& box, QString& field) {
    // field is a member of editRule. Outer blanks do not count: "A12 " against a stored "A12"
    // returns without setting dirty.
    const QString text = box.Text.trimmed();
    if (text == field) return;
    dirty = true;
    field = text;
    UpdateToolbar();
}

void frmRuleItemSetting::CheckTypeField() {
    const QString text = cbType.Text.trimmed();
    if (text == editRule->barCodeType) return;
    editRule->barCodeType = text;
    items.ShowApplicationIdColumn(*editRule);
    dirty = true;
    UpdateToolbar();
}

void frmRuleItemSetting::CheckLengthField(int& cancel) {
    const int n = VarToLng(txtLength.Text.trimmed());
    // Tested before the comparison with the stored length, so an unchanged 0 is refused as well. 1
    // and 128 pass, 129 does not.
    if (n < 1 || n > kMaxRuleLength) {
        TheUi().MsgBox(kLengthMessage, MsgButtons::Ok, Caption);
        cancel = 1;
        return;
    }
    if (n == editRule->length) return;
    dirty = true;
    editRule->length = n;
    txtLength.SetText(QString::number(n));
    UpdateToolbar();
}

// The type box records a choice when it is made; the text fields only when they are left.
bool frmRuleItemSetting::HeaderDiffers() const {
    if (!editRule) return false;
    const ormalind::BarCodeRule& rule = *editRule;
    return txtId.Text.trimmed() != rule.ruleId || txtName.Text.trimmed() != rule.ruleName ||
           txtDesc.Text.trimmed() != rule.remark ||
           VarToLng(txtLength.Text.trimmed()) != rule.length;
}

void frmRuleItemSetting::NoteTypedHeader() {
    // This sets the flag alone; the typed text itself reaches editRule through the field's check
    // or CollectControls.
    if (mode == EditMode::View || dirty || !HeaderDiffers()) return;
    dirty = true;
    UpdateToolbar();
}

// ---- toolbar and actions ----

void frmRuleItemSetting::UpdateToolbar() {
    const bool editable = mode != EditMode::View;
    EnableButton(Button::Add, editable && !dirty);
    EnableButton(Button::AddItem, items.CanAddItem());
    EnableButton(Button::DeleteItem, sgRuleItems.Row() > 0 && editable);
    EnableButton(Button::Save, editable && dirty);
    EnableButton(Button::Cancel, editable && dirty);
    const bool hasItems = sgRuleItems.Rows() > 1;
    EnablePrintButtons(hasItems);
    txtId.Enabled = mode == EditMode::New;
    FinishUpdateToolbar();
    NotifyChanged();
}

void frmRuleItemSetting::NewRule() {
    NoteTypedHeader();
    // dirty is tested after NoteTypedHeader, which may just have set it.
    if (mode == EditMode::View || dirty) return;
    editRule = Rules().NewRule();
    ShowRule();
    // ShowRule has drawn cells and toolbar under the old mode and flag, so both are refreshed once
    // the new values are set.
    dirty = true;
    mode = EditMode::New;
    items.UpdateCellEditing();
    UpdateToolbar();
}

void frmRuleItemSetting::SaveRule() {
    // Commits the cell being edited, so that CollectControls reads it from the grid; a result of 1
    // ends the save with nothing sent.
    if (sgRuleItems.CommitEdit() == 1) return;
    // Must come before CollectControls, which makes rule and fields equal and would hide the
    // difference this call looks for.
    NoteTypedHeader();
    CollectControls();
    if (mode == EditMode::New && dirty) {
        // If this throws, mode is still New and dirty still set, so saving can be tried again.
        Rules().CreateRule(*editRule);
        mode = EditMode::Modify;
        resultRule = editRule->Clone();
        ShowRule();
    } else if (mode == EditMode::Modify && dirty) {
        Rules().UpdateRule(*editRule);
        // Copies into the existing object instead of replacing the pointer, so whoever shares it
        // sees the saved values.
        editRule->CopyTo(*resultRule);
    }
    dirty = false;
    items.UpdateCellEditing();
    UpdateToolbar();
}

void frmRuleItemSetting::CancelEdit() {
    if (mode == EditMode::View) return;
    if (mode == EditMode::New) {
        editRule = Rules().NewRule();
        dirty = true;
    } else {
        editRule = resultRule->Clone();
        dirty = false;
    }
    ShowRule();
    UpdateToolbar();
}

void frmRuleItemSetting::ShowError(const QString& description) {
    TheUi().MsgBox(description, MsgButtons::Ok, kBoxTitle);
}

// ---- keys ----

bool frmRuleItemSetting::WindowKeyDown(int& keyCode, int) {
    if (keyCode == keys::Enter) FocusNextField();  // the key goes on to the control
    return false;
}

void frmRuleItemSetting::FocusItems() {
    if (LeaveActiveControl()) SetFocus(sgRuleItems);
}

void frmRuleItemSetting::FocusNextField() {
    controls::Control* const order[] = {&txtId,     &txtName, &cbType,
                                        &txtLength, &txtDesc, &sgRuleItems};
    const int count = int(std::size(order));
    int at = -1;
    for (int i = 0; i < count - 1; ++i)
        if (ActiveControl == order[i]) at = i;
    if (at < 0) return;
    // cbType has no Validate handler, so its choice is recorded here before the focus moves.
    if (ActiveControl == &cbType && mode != EditMode::View) CheckTypeField();
    if (!LeaveActiveControl()) return;  // the field's check keeps the focus
    for (int i = at + 1; i < count; ++i) {
        controls::Control* next = order[i];
        // With a fixed length txtLength is disabled, and Enter in cbType goes from index 2 past 3
        // to txtDesc at 4.
        if (!next->Enabled || !next->Visible) continue;
        SetFocus(*next);
        if (auto* box = dynamic_cast<controls::TextBox*>(next)) box->UserFocus();
        return;
    }
}

void ShowRuleReadOnly(ComponentContext& context, LoginSession& login,
                      std::shared_ptr<ormalind::BarCodeRule> rule) {
    frmRuleItemSetting viewer(context);
    // The lambda moves rule out, so it can run once; a second run would pass an empty pointer.
    ShowModalThenExit(viewer, [&] { viewer.InitForm(login, EditMode::View, std::move(rule)); });
}

}  // namespace tessarin
