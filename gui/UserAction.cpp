/*
 * Runs an action and turns an exception of any type into a message box and a false result, shown
 * through the current Ui when there is one and through a plain Qt box otherwise.
 */
#include "UserAction.h"

#include <QMessageBox>

#include "common/Ui.h"
#include "core/ComponentError.h"

namespace tessarin::gui {

namespace {
void ShowError(const QString& text) {
    if (Ui::HasCurrent()) {
        Ui::Current().MsgBox(text, MsgButtons::Ok, kBoxTitle);
        return;
    }
    QMessageBox::warning(nullptr, kBoxTitle, text);
}
}  // namespace

bool RunUserAction(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ShowError(DescriptionOf(e));
    } catch (...) {
        ShowError(QStringLiteral("未知错误"));
    }
    return false;
}

}  // namespace tessarin::gui
