#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace tessarin {

class LoginSession;
namespace ormalind {
class BarCodeRule;
}

// The windows of other families that a window opens (its 规则 and 历史 buttons). The entry
// class, which links every family, gives them to the windows it opens, so that no window
// family links another. A window opened without them refuses those buttons with an error.
struct OtherWindows {
    // The rule in the rule window, read-only.
    std::function<void(LoginSession& login, std::shared_ptr<ormalind::BarCodeRule> rule)> showRule;
    // One barcode's history.
    std::function<void(LoginSession& login, const QString& barCode)> showBarCodeHistory;

    void ShowRule(LoginSession& login, std::shared_ptr<ormalind::BarCodeRule> rule) const;
    void ShowBarCodeHistory(LoginSession& login, const QString& barCode) const;
};

}  // namespace tessarin
