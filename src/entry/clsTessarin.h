#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/ComponentContext.h"
#include "core/Export.h"

namespace tessarin {

class LoginSession;
namespace ormalind {
class BarCodeSet;
}

// The one public class of the component and the only thing a host calls. Each operation
// opens one window modally and returns when the user has closed it; the guarded ones take
// the function's right from the host first and give it back afterwards. Errors reach the
// host as ComponentError (source "Assert"); an error with a blank description is no error.
// Each object is a component of its own: its windows ask the user through its Ui, and its
// dialogs keep their state from one operation to the next; two live side by side.
class TESSARIN_EXPORT clsTessarin {
public:
    explicit clsTessarin(Ui& ui);
    ~clsTessarin();
    clsTessarin(const clsTessarin&) = delete;
    clsTessarin& operator=(const clsTessarin&) = delete;

    // The host's picture service and the front end's print control, told once.
    void SetImageLibraryFactory(ImageLibraryFactory factory);
    void SetPrintControlFactory(PrintControlFactory factory);
    // What the component's windows share.
    ComponentContext& Context() { return *context_; }

    void ShowBarCodeManageWindow(LoginSession& login);
    std::vector<std::shared_ptr<ormalind::BarCodeSet>> ShowBarCodeRefWindow(LoginSession& login,
                                                                            QString Filter);
    void ShowRuleAssignWindow(LoginSession& login);
    void ShowRuleWindow(LoginSession& login);
    // The entry window for new barcodes, for a user with the right to generate them.
    void ShowBarCodeEntryWindow(LoginSession& login);
    // The history of every barcode, chosen by barcode, stock item, user, action and dates, for
    // a user with the right to query barcodes.
    void ShowBarCodeHistoryWindow(LoginSession& login);
    // The label templates of the account, listed, copied, changed and deleted with a preview,
    // for a user with the right to query barcodes.
    void ShowLabelTemplateWindow(LoginSession& login);

private:
    // Takes the right, runs the window, gives the right back exactly once.
    void RunGuarded(LoginSession& login, const QString& authCode, const QString& refusal,
                    const std::function<void()>& window);
    void SetHelpFileFrom(LoginSession& login);

    std::unique_ptr<ComponentContext> context_;
};

}  // namespace tessarin
