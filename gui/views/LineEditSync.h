#pragma once

#include <QString>

class QLineEdit;
class QValidator;

namespace tessarin::gui {

// Shows a text box model's text and length limit in a line edit. Only what differs is set:
// setting either resets the cursor, the selection and the scroll position of the box, which a
// refresh while the user types must never move. maxLength 0 or less: no limit of the model's.
void SyncLineEdit(QLineEdit& edit, const QString& text, int maxLength);

// Holds a line edit to at most maxLength characters (0: any number) as the user sees them: a
// character outside the basic plane counts once and is never cut in half, and an edit that
// would pass the limit or leave half a character is refused. inner, when given, checks the
// text first (it becomes the edit's).
void LimitCharacters(QLineEdit& edit, int maxLength, QValidator* inner = nullptr);

}  // namespace tessarin::gui
