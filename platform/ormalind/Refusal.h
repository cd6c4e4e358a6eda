#pragma once

#include <QString>

#include "core/ComponentError.h"

namespace tessarin::ormalind {

// The source of every refusal of the barcode server library.
inline const QString kOrmalindSource = QStringLiteral("Ormalind");

[[noreturn]] inline void Refuse(const QString& message) {
    throw ComponentError(kOrmalindSource, message);
}

[[noreturn]] inline void RefuseBlankBarCode() {
    Refuse(QStringLiteral("条形码不能为空"));
}

// A value as it appears inside a message: between apostrophes.
inline QString Quoted(const QString& value) {
    return u'\'' + value + u'\'';
}

}  // namespace tessarin::ormalind
