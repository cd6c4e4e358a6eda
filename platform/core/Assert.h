#pragma once

#include <QString>

#include "core/ComponentError.h"

namespace tessarin {

// Raises the component's error (source "Assert") with the message when the condition is false.
inline void Assert(bool condition, const QString& message) {
    if (!condition) throw ComponentError(QStringLiteral("Assert"), message);
}

// Always raises the component's error (source "Error").
[[noreturn]] inline void RaiseError(const QString& message) {
    throw ComponentError(QStringLiteral("Error"), message);
}

}  // namespace tessarin
