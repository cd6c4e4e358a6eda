#include "rules/frmRuleItemSetting.h"

#include "barcodeserver/ServiceRoot.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Keys.h"

namespace tessarin {

using rules::kModeModify;
using rules::kModeNew;
using rules::kModeView;

namespace {

const QString kCustomType = QStringLiteral("自定义条码");
const QString kLengthMessage = QStringLiteral("条形码长度必须大于0，并且不能超过128.");
constexpr int kMaxRuleLength = 128;
constexpr int kBackspace = 8;

}  // namespace

frmRuleItemSetting::frmRuleItemSetting()
    : FramedForm(QStringLiteral("frmRuleItemSetting"), true, false), items(sgRuleItems, *this) {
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
    SetupToolbarButtons();
    LayoutDesign();
    SetGrid(sgRuleItems);
    Register(Label2, Label3, Label4, Label5, Label6[0], Label6[1], Label6[2], Label6[3], txtId,
             txtName, cbType, txtLength, txtDesc, sgRuleItems);

    txtId.Validate = [this](int&) { CheckTextField(txtId, editRule->ruleId); };
    txtName.Validate = [this](int&) { CheckTextField(txtName, editRule->ruleName); };
    txtDesc.Validate = [this](int&) { CheckTextField(txtDesc, editRule->remark); };
    txtLength.KeyPress = [](int& key) {
        if (key != kBackspace && (key < '0' || key > '9')) key = 0;
    };
    txtLength.Validate = [this](int& cancel) { CheckLengthField(cancel); };
    cbType.Click = [this] { OnTypeSelected(); };
}

frmRuleItemSetting::~frmRuleItemSetting() = default;

void frmRuleItemSetting::SetupToolbarButtons() {
    Toolbar1.AddButtons({
        {"tlbPrint", u"打印"},
        {"tlbPreview", u"预览"},
        {"tlbOutput", u"输出"},
        {"tlb1", u""},
        {"tlbAdd", u"新增"},
        {"tlbAddItem", u"增行"},
        {"tlbDeleteItem", u"删行"},
        {"tlbSave", u"保存"},
        {"tlbCancel", u"放弃"},
        {"tlb3", u""},
        {"tlbHelp", u"帮助"},
        {"tlbExit", u"退出"},
    });
}

std::vector<FramedForm::ToolbarImage> frmRuleItemSetting::ToolbarImages() const {
    return {{1, QStringLiteral("tlbPrint"), 314},      {2, QStringLiteral("tlbPreview"), 312},
            {3, QStringLiteral("tlbOutput"), 307},     {4, QString(), 314},
            {5, QStringLiteral("tlbAdd"), 323},        {6, QStringLiteral("tlbAddItem"), 343},
            {7, QStringLiteral("tlbDeleteItem"), 347}, {8, QStringLiteral("tlbSave"), 1145},
            {9, QStringLiteral("tlbCancel"), 316},     {10, QStringLiteral("tlbHelp"), 396},
            {11, QStringLiteral("tlbExit"), 1118}};
}

// Design geometry in twips: the toolbar, the header fields in Picture1, the grid in Picture2.
void frmRuleItemSetting::LayoutDesign() {
    Width = 9600;
    Height = 7200;
    Toolbar1.Height = windowBar.Height = 420;
    Toolbar1.Width = windowBar.Width = Width;
    Picture1.Top = 420;
    Picture1.Width = Width;
    Picture1.Height = 1440;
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

void frmRuleItemSetting::InitForm(LoginSession& login, int op,
                                  std::shared_ptr<ormalind::BarCodeRule> rule) {
    mode = op;
    InitFormCommon(login);
    if (op == kModeNew) {
        editRule = Rules().NewRule();
        resultRule.reset();
        dirty = true;
    } else {
        Assert(rule != nullptr, QStringLiteral("参数rule 不能为空"));
        resultRule = rule;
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
    NoteTypedHeader();
    QueryUnloadWithSave(cancel, mode == kModeView || !dirty,
                        QStringLiteral("数据已修改，是否保存？"), [this] { SaveRule(); });
}

// ---- showing and collecting ----

void frmRuleItemSetting::InitControls() {
    cbType.Clear();
    for (const auto& type : barCodeTypes) cbType.AddItem(type.TypeName);
    const bool editable = mode != kModeView;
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
    if (index < 0 && cbType.ListCount() > 0) index = 0;
    showing_ = true;
    const int before = cbType.ListIndex();
    cbType.SetListIndex(index);
    if (before == index) OnTypeSelected();  // the handler runs also when the entry stays
    showing_ = false;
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
    return VarToLng(txtLength.Text);
}

void frmRuleItemSetting::OnTypeSelected() {
    if (mode == kModeView) return;
    const int index = cbType.ListIndex();
    if (index < 0 || index >= int(barCodeTypes.size())) {
        txtLength.Enabled = false;
    } else {
        const ormalind::BarCodeType& type = barCodeTypes[std::size_t(index)];
        txtLength.SetText(QString::number(type.length));
        txtLength.Enabled = type.TypeName == kCustomType || type.length == 0;
    }
    UpdateToolbar();
    if (!showing_) CheckTypeField();
}

// ---- field checks ----

void frmRuleItemSetting::CheckTextField(controls::TextBox& box, QString& field) {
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
    dirty = true;
    UpdateToolbar();
}

void frmRuleItemSetting::CheckLengthField(int& cancel) {
    const int n = VarToLng(txtLength.Text.trimmed());
    if (n < 1 || n > kMaxRuleLength) {
        Ui::Current().MsgBox(kLengthMessage, MsgButtons::Ok, Caption);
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
    if (mode == kModeView || dirty || !HeaderDiffers()) return;
    dirty = true;
    UpdateToolbar();
}

// ---- toolbar and actions ----

void frmRuleItemSetting::EnableButton(const QString& key, bool enabled) {
    Toolbar1.Button(key).Enabled = enabled;
}

void frmRuleItemSetting::UpdateToolbar() {
    const bool editable = mode != kModeView;
    EnableButton(QStringLiteral("tlbAdd"), editable && !dirty);
    EnableButton(QStringLiteral("tlbAddItem"), items.CanAddItem());
    EnableButton(QStringLiteral("tlbDeleteItem"), sgRuleItems.Row() > 0 && editable);
    EnableButton(QStringLiteral("tlbSave"), editable && dirty);
    EnableButton(QStringLiteral("tlbCancel"), editable && dirty);
    const bool hasItems = sgRuleItems.Rows() > 1;
    EnableButton(QStringLiteral("tlbPreview"), hasItems);
    EnableButton(QStringLiteral("tlbPrint"), hasItems);
    EnableButton(QStringLiteral("tlbOutput"), hasItems);
    txtId.Enabled = mode == kModeNew;
    FinishUpdateToolbar();
    NotifyChanged();
}

void frmRuleItemSetting::RunAction(const QString& key) {
    if (key == QStringLiteral("tlbAdd"))
        NewRule();
    else if (key == QStringLiteral("tlbAddItem"))
        items.AddRuleItem();
    else if (key == QStringLiteral("tlbDeleteItem"))
        items.DeleteRuleItem();
    else if (key == QStringLiteral("tlbSave"))
        SaveRule();
    else if (key == QStringLiteral("tlbCancel"))
        CancelEdit();
}

void frmRuleItemSetting::NewRule() {
    NoteTypedHeader();
    if (mode == kModeView || dirty) return;
    editRule = Rules().NewRule();
    ShowRule();
    dirty = true;
    mode = kModeNew;
    items.UpdateCellEditing();
    UpdateToolbar();
}

void frmRuleItemSetting::SaveRule() {
    if (sgRuleItems.CommitEdit() == 1) return;
    NoteTypedHeader();
    CollectControls();
    if (mode == kModeNew && dirty) {
        Rules().CreateRule(*editRule);
        mode = kModeModify;
        resultRule = editRule->Clone();
        ShowRule();
    } else if (mode == kModeModify && dirty) {
        Rules().UpdateRule(*editRule);
        editRule->CopyTo(*resultRule);
    }
    dirty = false;
    items.UpdateCellEditing();
    UpdateToolbar();
}

void frmRuleItemSetting::CancelEdit() {
    if (mode == kModeView) return;
    if (mode == kModeNew) {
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
    Ui::Current().MsgBox(description, MsgButtons::Ok, kBoxTitle);
}

// ---- keys ----

bool frmRuleItemSetting::WindowKeyDown(int& keyCode, int shift) {
    auto runIfEnabled = [this](const QString& key) {
        if (Toolbar1.Button(key).Enabled) DispatchButton(key);
    };
    if (keyCode == keys::F5) {
        keyCode = 0;
        DispatchButton(QStringLiteral("tlbAdd"));
    } else if (keyCode == keys::F6 && shift == 0) {
        keyCode = 0;
        DispatchButton(QStringLiteral("tlbSave"));
    } else if (keyCode == keys::Letter('I') && shift == keys::CtrlMask) {
        keyCode = 0;
        runIfEnabled(QStringLiteral("tlbAddItem"));
    } else if (keyCode == keys::Letter('D') && shift == keys::CtrlMask) {
        keyCode = 0;
        runIfEnabled(QStringLiteral("tlbDeleteItem"));
    } else if (keyCode == keys::Enter) {
        FocusNextField();  // the key goes on to the control
        return false;
    } else {
        return false;
    }
    return true;
}

void frmRuleItemSetting::FocusNextField() {
    controls::Control* const order[] = {&txtId,     &txtName, &cbType,
                                        &txtLength, &txtDesc, &sgRuleItems};
    const int count = int(std::size(order));
    int at = -1;
    for (int i = 0; i < count - 1; ++i)
        if (ActiveControl == order[i]) at = i;
    if (at < 0) return;
    if (auto* box = dynamic_cast<controls::TextBox*>(ActiveControl)) {
        if (!box->UserLeave()) return;  // the field's check keeps the focus
    } else if (ActiveControl == &cbType && mode != kModeView) {
        CheckTypeField();
    }
    for (int i = at + 1; i < count; ++i) {
        controls::Control* next = order[i];
        if (!next->Enabled || !next->Visible) continue;
        SetFocus(*next);
        if (auto* box = dynamic_cast<controls::TextBox*>(next)) box->UserFocus();
        return;
    }
}

}  // namespace tessarin
