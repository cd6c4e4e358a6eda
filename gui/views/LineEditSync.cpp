#include "LineEditSync.h"

#include <QLineEdit>

namespace tessarin::gui {

namespace {
constexpr int kNoLimit = 32767;  // QLineEdit's own default
}

void SyncLineEdit(QLineEdit& edit, const QString& text, int maxLength) {
    const int limit = maxLength > 0 ? maxLength : kNoLimit;
    if (edit.maxLength() != limit) edit.setMaxLength(limit);
    if (edit.text() != text) edit.setText(text);
}

}  // namespace tessarin::gui
