#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "db/Connection.h"

namespace tessarin::ormalind {

// Whether the read-only query gives at least one row.
inline bool HasRow(db::Connection& connection, const QString& sql, const QVariantList& params) {
    return !connection.Query(sql, params)->Eof();
}

// A field as text, a null as empty text.
inline QString TextOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// A text for a column that keeps a null for "none".
inline QVariant NullIfBlank(const QString& text) {
    return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

}  // namespace tessarin::ormalind
