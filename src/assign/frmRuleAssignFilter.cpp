/*
 * Asks for up to three codes and turns them into one condition for the assignment list. The owner
 * calls InitForm with the login, shows the dialog modally, then reads bFiltered and takes Filter
 * only when it is true. The login is kept as a plain pointer, so it has to outlive every pick made
 * here.
 */
#include "assign/frmRuleAssignFilter.h"

#include "assign/AssignSql.h"
#include "lookups/PickLists.h"

namespace tessarin {

namespace {
constexpr int kItemHeight = 300;
constexpr int kItemGap = 120;
}  // namespace

frmRuleAssignFilter::frmRuleAssignFilter(ComponentContext& context)
    : Form(context, QStringLiteral("frmRuleAssignFilter")),
      headItems(QStringLiteral("headItems")),
      btnOk(QStringLiteral("btnOk")),
      btnCancel(QStringLiteral("btnCancel")) {
    Caption = QStringLiteral("条码规则分配过滤");
    Width = 4800;
    Height = 2700;

    headItems.Left = 240;
    headItems.Top = 240;
    headItems.Width = 4200;
    // Three items of 300 with two gaps of 120 give 1140. In the loop below the items start at 0,
    // 420 and 840, so the last one ends exactly at that height.
    headItems.Height = 3 * kItemHeight + 2 * kItemGap;
    headItems.SetCount(3);
    // The stock item's caption is padded with blanks to the width of the other two.
    const QString captions[] = {QStringLiteral("条码规则"), QStringLiteral("存货    "),
                                QStringLiteral("存货分类")};
    for (int i = 0; i < 3; ++i) {
        controls::HeaderItem& item = headItems.Item(i);
        item.caption = captions[i];
        item.property = 2;
        item.referbutton = controls::kReferButtonPick;
        item.Left = 0;
        item.Top = i * (kItemHeight + kItemGap);
        item.Width = headItems.Width;
        item.Height = kItemHeight;
        item.CaptionWidth = 1000;
    }

    btnOk.Caption = QStringLiteral("确定");
    btnOk.Default = true;
    btnCancel.Caption = QStringLiteral("取消");
    btnCancel.Cancel = true;
    for (auto* button : {&btnOk, &btnCancel}) {
        button->Top = headItems.Top + headItems.Height + 240;
        button->Width = 1100;
        button->Height = 360;
    }
    btnOk.Left = 2040;
    btnCancel.Left = 3300;
    headItems.TabIndex = 0;
    btnOk.TabIndex = 1;
    btnCancel.TabIndex = 2;
    Register(headItems, btnOk, btnCancel);

    headItems.ReferClick = [this](int index, QString& text) { ReferClick(index, text); };
    btnOk.Click = [this] { OkClick(); };
    btnCancel.Click = [this] { CancelClick(); };
}

void frmRuleAssignFilter::InitForm(LoginSession& login) {
    login_ = &login;
    // Cleared before each showing, so a dialog closed by other means than the OK button does not
    // pass for a confirmed one because of an earlier use.
    bFiltered = false;
}

void frmRuleAssignFilter::Form_Load() {
    bFiltered = false;
}

void frmRuleAssignFilter::OkClick() {
    bFiltered = true;
    // The condition is built before Hide, because the caller reads it as soon as ShowModal
    // returns.
    Filter = assign::AssignFilterCondition(headItems.ItemText(kRuleItem),
                                           headItems.ItemText(kInventoryItem),
                                           headItems.ItemText(kClassItem));
    Hide();
}

void frmRuleAssignFilter::CancelClick() {
    // Filter keeps its former value; bFiltered alone tells the caller to ignore it.
    bFiltered = false;
    Hide();
}

void frmRuleAssignFilter::ReferClick(int index, QString& text) {
    // The pick lists need a login, so the button does nothing before InitForm.
    if (login_ == nullptr) return;
    std::optional<lookups::PickedRow> picked;
    switch (index) {
        case kRuleItem:
            picked = lookups::PickRule(TheUi(), *login_, text);
            break;
        case kInventoryItem:
            picked = lookups::PickInventory(TheUi(), *login_, text,
                                            lookups::InventoryPickFor::RuleAssignment, false);
            break;
        case kClassItem:
            picked = lookups::PickInventoryClass(TheUi(), *login_, text);
            break;
        default:
            return;
    }
    // Without a choice the typed text stays.
    if (picked) text = picked->code;
}

}  // namespace tessarin
