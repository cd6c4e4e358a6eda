/*
 * Opens the component's windows for the host, each call building its window on the stack and
 * blocking until the modal show is over. Most calls go through RunGuarded, which takes a right,
 * runs the window, gives the right back and only then reports an error. The reference window takes
 * no right, and the entry window merely asks for one. All windows share the one ComponentContext,
 * which carries the Ui, the help file and the factories.
 */
#include "entry/clsTessarin.h"

#include "assign/frmRuleAssign.h"
#include "barcodes/frmInventoryBarCode.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "frame/ModalLife.h"
#include "history/frmBarCodeHistory.h"
#include "labelwindows/frmLabelPrint.h"
#include "labelwindows/frmLabelTemplate.h"
#include "rules/frmRuleItemSetting.h"
#include "rules/frmRuleSetting.h"

namespace tessarin {

namespace {
// What the windows open of another window family, in the same component.
OtherWindows TheOtherWindows(ComponentContext& context) {
    // The functions are listed in the order of OtherWindows' members: rule, history, label
    // printing, label templates. Each holds the context by reference, so the component must
    // outlive every window that was given them.
    return {[&context](LoginSession& login, std::shared_ptr<ormalind::BarCodeRule> rule) {
                ShowRuleReadOnly(context, login, std::move(rule));
            },
            [&context](LoginSession& login, const QString& barCode) {
                ShowBarCodeHistory(context, login, barCode);
            },
            [&context](LoginSession& login, const ListLabels& list) {
                PrintListLabels(context, login, list);
            },
            [&context](LoginSession& login, const ListLabels& list) {
                ShowListLabelTemplates(context, login, list);
            }};
}
}  // namespace

clsTessarin::clsTessarin(Ui& ui) : context_(std::make_unique<ComponentContext>(ui)) {}

clsTessarin::~clsTessarin() = default;

void clsTessarin::SetImageLibraryFactory(ImageLibraryFactory factory) {
    context_->SetImageLibraryFactory(std::move(factory));
}

void clsTessarin::SetPrintControlFactory(PrintControlFactory factory) {
    context_->SetPrintControlFactory(std::move(factory));
}

void clsTessarin::SetHelpFileFrom(LoginSession& login) {
    // The path depends on the login's installation, so it is set again for each login before its
    // window opens.
    context_->SetHelpFile(login.AccountInfo().InstallDir() + QStringLiteral("/Help/库存管理.chm"));
}

// Every exception is first turned into text, so that the right is given back before the host hears
// of the error. Windows must therefore do all their work inside the callback, including InitForm,
// whose errors would otherwise bypass the give-back.
void clsTessarin::RunGuarded(LoginSession& login, const QString& authCode, const QString& refusal,
                             const std::function<void()>& window) {
    // Declared outside the try block because the give-back below depends on it: a right that was
    // refused, or whose request threw, must not be given back.
    bool granted = false;
    QString errorText;
    try {
        SetHelpFileFrom(login);
        granted = login.RequestRight(authCode, kRightTake);
        // A refusal takes the same path as a window's error: it is caught below, skips the
        // give-back and is raised again at the end.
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
    // The host gets a new error with the collected text; the type of the first exception is not
    // kept.
    Assert(errorText.trimmed().isEmpty(), errorText);
}

void clsTessarin::ShowBarCodeManageWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."),
               [this, &login] {
                   frmInventoryBarCodeList window(Context());
                   window.otherWindows = TheOtherWindows(Context());
                   // The false here and the true in ShowBarCodeRefWindow are what set the managing
                   // list apart from the one that picks barcodes for the host.
                   window.InitForm(login, false);
                   window.ShowModal();
               });
}

std::vector<std::shared_ptr<ormalind::BarCodeSet>> clsTessarin::ShowBarCodeRefWindow(
    LoginSession& login, QString Filter) {
    // No right is taken, and an error reaches the host as it was raised.
    SetHelpFileFrom(login);
    frmInventoryBarCodeList window(Context());
    window.otherWindows = TheOtherWindows(Context());
    window.InitForm(login, true, Filter);
    window.ShowModal();
    // The choice is copied out while the window still exists; a window closed without one gives an
    // empty list, never null.
    return window.selectedBarCodeSets ? *window.selectedBarCodeSets
                                      : std::vector<std::shared_ptr<ormalind::BarCodeSet>>{};
}

void clsTessarin::ShowBarCodeHistoryWindow(LoginSession& login) {
    // The empty barcode opens the history without a particular barcode, unlike the call in
    // TheOtherWindows, which passes one on.
    RunGuarded(login, QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."),
               [this, &login] { ShowBarCodeHistory(Context(), login, {}); });
}

void clsTessarin::ShowLabelTemplateWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."),
               [this, &login] { ShowLabelTemplates(Context(), login); });
}

void clsTessarin::ShowRuleAssignWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050201"), QStringLiteral("您没有查询条码规则分配的权限."),
               [this, &login] {
                   frmRuleAssign window(Context());
                   window.otherWindows = TheOtherWindows(Context());
                   window.InitForm(login);
                   window.ShowModal();
               });
}

void clsTessarin::ShowRuleWindow(LoginSession& login) {
    RunGuarded(login, QStringLiteral("ST050101"), QStringLiteral("您没有查询条码规则的权限."),
               [this, &login] {
                   frmRuleSetting window(Context());
                   window.InitForm(login);
                   window.ShowModal();
               });
}

void clsTessarin::ShowBarCodeEntryWindow(LoginSession& login) {
    // Asking does not take the right, so there is nothing to give back and RunGuarded is not
    // needed; a refusal is raised before the window is built.
    Assert(login.RequestRight(QStringLiteral("ST050302"), kRightAsk),
           QStringLiteral("您没有生成条码的权限."));
    frmInventoryBarCode window(Context());
    ShowModalThenExit(window, [&] { window.InitForm(login, EditMode::New); });
}

}  // namespace tessarin
