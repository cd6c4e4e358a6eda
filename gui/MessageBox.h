#pragma once

#include <QMessageBox>

#include "common/Ui.h"

namespace tessarin::gui {

// The window a dialog of the component stands over: the modal window in front, else the
// active one.
QWidget* DialogParent();

// A message box over the active window with Chinese buttons, the icon given and room for its
// whole title: a short text does not make the box narrower than its title bar needs. Esc and
// the close button answer Cancel where there is one, OK for a notice; a Yes/No question has
// no way out but an answer.
MsgAnswer ShowMessageBox(const QString& text, MsgButtons buttons, const QString& title,
                         QMessageBox::Icon icon);

}  // namespace tessarin::gui
