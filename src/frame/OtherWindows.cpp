/*
 * Passes a request to the function the opener put in the struct, after asserting that it is there;
 * an empty std::function would otherwise throw std::bad_function_call instead of showing the
 * Chinese message.
 */
#include "frame/OtherWindows.h"

#include "core/Assert.h"

namespace tessarin {

namespace {
const QString kNotGiven = QStringLiteral("此窗口不能打开其他窗口");
}

void OtherWindows::ShowRule(LoginSession& login,
                            std::shared_ptr<ormalind::BarCodeRule> rule) const {
    Assert(bool(showRule), kNotGiven);
    // Moving hands on this call's share of the rule.
    showRule(login, std::move(rule));
}

void OtherWindows::ShowBarCodeHistory(LoginSession& login, const QString& barCode) const {
    Assert(bool(showBarCodeHistory), kNotGiven);
    showBarCodeHistory(login, barCode);
}

void OtherWindows::PrintLabels(LoginSession& login, const ListLabels& list) const {
    Assert(bool(printLabels), kNotGiven);
    printLabels(login, list);
}

void OtherWindows::ShowLabelTemplates(LoginSession& login, const ListLabels& list) const {
    Assert(bool(showLabelTemplates), kNotGiven);
    showLabelTemplates(login, list);
}

}  // namespace tessarin
