#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "db/Connection.h"

namespace tessarin::ormalind {

// Whether the read-only query gives at least one row.
inline bool HasRow(db::Connection& connection, const QString& sql, const QVariantList& params) {
    return !connection.Query(sql, params)->Eof();
}

// Runs one of the project's own statements with its values or, when tables are named, a
// statement whose text carries a condition handed in from outside: it may only read, and on
// SQLite only those tables.
inline std::unique_ptr<db::Recordset> Select(db::Connection& connection, const QString& sql,
                                             const QVariantList& params,
                                             const QStringList& handedInTables) {
    return handedInTables.isEmpty() ? connection.Query(sql, params)
                                    : connection.QueryHandedIn(sql, handedInTables);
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
