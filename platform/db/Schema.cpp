/*
 * Brings a database's schema up to date by running the migrations whose versions it has not yet
 * recorded, the system part before the account part. Each part has its own version table, which
 * Migrate checks its list against and from which the applied version is reported. Asking for a
 * version creates nothing, while Migrate makes both tables before it reads them.
 */
#include "db/Schema.h"

#include <QDateTime>
#include <algorithm>
#include <set>

#include "db/Connection.h"
#include "db/migrations/MigrationTables.h"

namespace tessarin::db {

namespace {

QString VersionTable(SchemaPart part) {
    return part == SchemaPart::System ? QStringLiteral("HalvicSystem.SchemaVersion")
                                      : QStringLiteral("SchemaVersion");
}

// On SQLite no schema is made here, so HalvicSystem must already be attached under that name for
// the qualified CREATE TABLE to work.
void EnsureVersionTables(Connection& c) {
    if (c.GetBackend() == Backend::PostgreSQL)
        c.Execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS HalvicSystem"));
    for (SchemaPart part : {SchemaPart::System, SchemaPart::Account})
        c.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (iVersion INTEGER NOT NULL "
                                 "PRIMARY KEY, cName TEXT NOT NULL, dApplied TEXT)")
                      .arg(VersionTable(part)));
}

// PostgreSQL folds the unquoted name of the CREATE TABLE to lower case, so its catalog is searched
// for 'schemaversion'; SQLite keeps the spelling as written.
bool VersionTableExists(Connection& c, SchemaPart part) {
    std::unique_ptr<Recordset> rs;
    if (c.GetBackend() == Backend::PostgreSQL) {
        rs = c.Query(QStringLiteral("SELECT count(*) AS n FROM information_schema.tables "
                                    "WHERE table_schema = ? AND table_name = 'schemaversion'"),
                     {part == SchemaPart::System ? QStringLiteral("halvicsystem")
                                                 : QStringLiteral("public")});
    } else {
        rs = c.Query(QStringLiteral("SELECT count(*) AS n FROM %1.sqlite_master "
                                    "WHERE type = 'table' AND name = 'SchemaVersion'")
                         .arg(part == SchemaPart::System ? QStringLiteral("HalvicSystem")
                                                         : QStringLiteral("main")));
    }
    return rs->Field(QStringLiteral("n")).toInt() > 0;
}

// Answers 0 for a missing table, on which the max query would fail, and for an empty one, where
// max gives a null that toInt turns into 0.
int AppliedVersion(Connection& c, SchemaPart part) {
    if (!VersionTableExists(c, part)) return 0;
    auto rs = c.Query(QStringLiteral("SELECT max(iVersion) AS v FROM %1").arg(VersionTable(part)));
    return rs->Field(QStringLiteral("v")).toInt();
}

// The whole set is needed, not just the highest number: with 1 and 3 recorded, Migrate still
// applies 2.
std::set<int> RecordedVersions(Connection& c, SchemaPart part) {
    std::set<int> versions;
    for (auto rs = c.Query(QStringLiteral("SELECT iVersion FROM %1").arg(VersionTable(part)));
         !rs->Eof(); rs->MoveNext())
        versions.insert(rs->Field(QStringLiteral("iVersion")).toInt());
    return versions;
}

}  // namespace

const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> all = [] {
        std::vector<Migration> list = migrations::System();
        const auto& account = migrations::Account();
        list.insert(list.end(), account.begin(), account.end());
        return list;
    }();
    return all;
}

int LatestVersion(SchemaPart part) {
    int latest = 0;
    for (const Migration& m : Migrations())
        if (m.part == part) latest = std::max(latest, m.version);
    return latest;
}

void Migrate(Connection& connection) {
    EnsureVersionTables(connection);
    for (SchemaPart part : {SchemaPart::System, SchemaPart::Account}) {
        const std::set<int> recorded = RecordedVersions(connection, part);
        for (const Migration& m : Migrations()) {
            // The set is not updated inside the loop, so versions must be unique within a part: a
            // second migration with the same number would run and then break on the primary key.
            if (m.part != part || recorded.count(m.version)) continue;
            // The version is recorded in the same transaction as the changes, so a migration that
            // fails part way leaves neither and is tried again by the next run.
            connection.Transaction([&] {
                const bool server = connection.GetBackend() == Backend::PostgreSQL;
                // On SQLite a serverOnly migration skips these statements but is still recorded
                // below, so both backends reach the same version number.
                if (!m.serverOnly || server)
                    for (const QString& statement : m.statements) connection.Execute(statement);
                for (const QString& statement : server ? m.postgresStatements : m.sqliteStatements)
                    connection.Execute(statement);
                connection.Execute(
                    QStringLiteral("INSERT INTO %1 (iVersion, cName, dApplied) VALUES (?, ?, ?)")
                        .arg(VersionTable(part)),
                    {m.version, m.name,
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
            });
        }
    }
}

int SchemaVersionOf(Connection& connection) {
    return AppliedVersion(connection, SchemaPart::Account);
}

int SystemSchemaVersionOf(Connection& connection) {
    return AppliedVersion(connection, SchemaPart::System);
}

}  // namespace tessarin::db
