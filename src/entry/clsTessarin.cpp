#include "entry/clsTessarin.h"

#include "assign/frmRuleAssign.h"
#include "barcodes/frmInventoryBarCode.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "common/HelpFile.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "history/frmBarCodeHistory.h"
#include "labelwindows/frmLabelPrint.h"
#include "labelwindows/frmLabelTemplate.h"
#include "rules/frmRuleItemSetting.h"
#include "rules/frmRuleSetting.h"

namespace tessarin {

namespace {
// What the windows open of another window family.
OtherWindows TheOtherWindows() {
    return {ShowRuleReadOnly, ShowBarCodeHistory, PrintListLabels, ShowListLabelTemplates};
}
}  // namespace

void clsTessarin::SetHelpFileFrom(LoginSession& login) {
    SetHelpFile(login.AccountInfo().InstallDir() + QStringLiteral("/Help/库存管理.chm"));
}

void clsTessarin::RunGuarded(LoginSession& login, const QString& authCode, const QString& refusal,
                             const std::function<void()>& window) {
    bool granted = false;
    QString errorText;
    try {
        SetHelpFileFrom(login);
        granted = login.RequestRight(authCode, kRightTake);
        Assert(granted, refusal);
        window();
    } catch (const std::exception& e) {
        errorText = DescriptionOf(e);
    } catch (...) {
        errorText = QStringLiteral("未知错误");
    }
    if (granted) {
        // The give-back's answer is ignored; its failure is reported only when nothing else
        // went wrong, so that the window's own error is the one the host sees.
        try {
            login.RequestRight(authCode, kRightGiveBack);
        } catch (const std::exception& e) {
            if (errorText.trimmed().isEmpty()) errorText = DescriptionOf(e);
        }
    }
    Assert(errorText.trimmed().isEmpty(), errorText);
}

void clsTessarin::ShowBarCodeManageWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."),
               [&login] {
                   frmInventoryBarCodeList window;
                   window.otherWindows = TheOtherWindows();
                   window.InitForm(login, false);
                   window.ShowModal();
               });
}

std::vector<std::shared_ptr<ormalind::BarCodeSet>> clsTessarin::ShowBarCodeRefWindow(
    LoginSession& login, QString Filter) {
    // No right is taken, and an error reaches the host as it was raised.
    SetHelpFileFrom(login);
    frmInventoryBarCodeList window;
    window.otherWindows = TheOtherWindows();
    window.InitForm(login, true, Filter);
    window.ShowModal();
    return window.selectedBarCodeSets ? *window.selectedBarCodeSets
                                      : std::vector<std::shared_ptr<ormalind::BarCodeSet>>{};
}

void clsTessarin::ShowBarCodeHistoryWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."),
               [&login] { ShowBarCodeHistory(login, {}); });
}

void clsTessarin::ShowLabelTemplateWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."),
               [&login] { ShowLabelTemplates(login); });
}

void clsTessarin::ShowRuleAssignWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050201"), QStringLiteral("您没有查询条码规则分配的权限."),
               [&login] {
                   frmRuleAssign window;
                   window.otherWindows = TheOtherWindows();
                   window.InitForm(login);
                   window.ShowModal();
               });
}

void clsTessarin::ShowRuleWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050101"), QStringLiteral("您没有查询条码规则的权限."),
               [&login] {
                   frmRuleSetting window;
                   window.InitForm(login);
                   window.ShowModal();
               });
}

void clsTessarin::ShowBarCodeEntryWindow(LoginSession& login) {
    Assert(login.RequestRight(QStringLiteral("ST050302"), kRightAsk),
           QStringLiteral("您没有生成条码的权限."));
    frmInventoryBarCode window;
    window.InitForm(login, EditMode::New);
    window.ShowModal();
    window.ExitForm();
}

}  // namespace tessarin
