#pragma once

#include <functional>

class QWidget;

namespace tessarin::gui {

// Runs what the user's input asks of a model. An error that a model lets out is shown in a
// message box titled "条码管理" (an event handler of Qt must not let it escape), through the Ui
// of the form whose window holds the widget; answers whether the action ran without error.
bool RunUserAction(QWidget* widget, const std::function<void()>& action);

}  // namespace tessarin::gui
