/*
 * Turns an exception thrown by a user's action into a message box and a false result. The message
 * goes through the nearest FormView found by climbing the parent widgets, so the form's own Ui
 * shows it.
 */
#include "UserAction.h"

#include <QMessageBox>

#include "FormView.h"
#include "common/Form.h"
#include "common/Ui.h"
#include "core/ComponentError.h"

namespace tessarin::gui {

namespace {
void ShowError(QWidget* widget, const QString& text) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = dynamic_cast<FormView*>(w)) {
            view->Model().TheUi().MsgBox(text, MsgButtons::Ok, kBoxTitle);
            return;
        }
    }
    // Reached when no ancestor is a FormView, or when the widget is null and the loop never ran.
    QMessageBox::warning(widget, kBoxTitle, text);
}
}  // namespace

bool RunUserAction(QWidget* widget, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ShowError(widget, DescriptionOf(e));
    } catch (...) {
        ShowError(widget, QStringLiteral("未知错误"));
    }
    return false;
}

}  // namespace tessarin::gui
