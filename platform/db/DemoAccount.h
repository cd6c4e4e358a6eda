#pragma once

#include <QString>

#include "core/Export.h"

namespace tessarin::db {

class Connection;

// The demo account's names that programs and tests refer to.
namespace demo {
inline const QString kAccountId = QStringLiteral("001");
inline const QString kCompanyName = QStringLiteral("华东精密机械制造有限公司");
// Every right, no record restriction.
inline const QString kUserDemo = QStringLiteral("demo");
// Only the three function rights (ST050101, ST050201, ST050301), no edit rights.
inline const QString kUserViewer = QStringLiteral("viewer");
// Every right, but record rights restricted to some stock items and warehouses.
inline const QString kUserLimited = QStringLiteral("limited");
// No right at all.
inline const QString kUserGuest = QStringLiteral("guest");
// The login date the demo data is laid out around: items discontinued before it, some with a
// later end date.
inline const QString kLoginDate = QStringLiteral("2024-06-15");
}  // namespace demo

// Fills the system tables (account, users, rights, record rights) and the account's lookups
// (stock classes, stock items, units, warehouses, positions, vendors, the ten user-defined
// lists) of a migrated, empty account, in one transaction. Refuses an account that already
// has them.
TESSARIN_EXPORT void CreateDemoReferenceData(Connection& connection);

}  // namespace tessarin::db
