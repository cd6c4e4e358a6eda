#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Export.h"

namespace tessarin::db {

class Connection;

// Where a migration's tables live: the host's system database (HalvicSystem) or the account.
enum class SchemaPart { System, Account };

// A numbered change of the schema: its statements run in order, each on its own, in one
// transaction with the record of its version. A new migration is appended to its part's list
// (migrations/AccountMigrations.cpp or SystemMigrations.cpp) with the next version.
struct Migration {
    SchemaPart part;
    int version;  // numbered from 1 within its part
    QString name;
    QStringList statements;   // one statement each, without a closing ';'
    bool serverOnly = false;  // runs on PostgreSQL only (roles and rights); elsewhere recorded
    // Run after them on one backend only (triggers and functions, which the two write apart).
    QStringList sqliteStatements = {};
    QStringList postgresStatements = {};
};

// Every migration in order.
const std::vector<Migration>& Migrations();

// Applies the migrations not yet recorded in SchemaVersion, each in one transaction.
// Running it again on a current database changes nothing.
TESSARIN_EXPORT void Migrate(Connection& connection);

// The highest applied account migration, 0 for a database never migrated.
TESSARIN_EXPORT int SchemaVersionOf(Connection& connection);
// The same for the system part.
int SystemSchemaVersionOf(Connection& connection);
// The highest version known to this program for a part.
TESSARIN_EXPORT int LatestVersion(SchemaPart part);

}  // namespace tessarin::db
