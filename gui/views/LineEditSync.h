#pragma once

#include <QString>

class QLineEdit;

namespace tessarin::gui {

// Shows a text box model's text and length limit in a line edit. Only what differs is set:
// setting either resets the cursor, the selection and the scroll position of the box, which a
// refresh while the user types must never move. maxLength 0 or less: no limit of the model's.
void SyncLineEdit(QLineEdit& edit, const QString& text, int maxLength);

}  // namespace tessarin::gui
