/*
 * Supplies the single step that creates the system tables, built once and handed out by reference.
 * The tables are created inside the attached database HalvicSystem, so that name must be attached
 * to the connection before the statements run.
 */
#include "db/migrations/MigrationTables.h"

namespace tessarin::db::migrations {

// The host's system tables: accounts, users, rights, running functions and record rights.
const std::vector<Migration>& System() {
    // Without the HalvicSystem prefix, SQLite would create these tables in the main database.
    // UA_Task has no key, so the same user, function and account can appear in several rows.
    static const std::vector<Migration> list = {
        {SchemaPart::System,
         1,
         QStringLiteral("accounts_users_rights"),
         {
             QStringLiteral(R"sql(CREATE TABLE HalvicSystem.Qm_Account (
    cAcc_Id TEXT NOT NULL PRIMARY KEY,
    cAcc_Name TEXT,
    cUnitName TEXT
))sql"),
             QStringLiteral(R"sql(CREATE TABLE HalvicSystem.UA_User (
    cUser_Id TEXT NOT NULL PRIMARY KEY,
    cUser_Name TEXT,
    bAdmin INTEGER NOT NULL DEFAULT 0
))sql"),
             QStringLiteral(R"sql(CREATE TABLE HalvicSystem.UA_Right (
    cUser_Id TEXT NOT NULL,
    cAuth_Id TEXT NOT NULL,
    PRIMARY KEY (cUser_Id, cAuth_Id)
))sql"),
             QStringLiteral(R"sql(CREATE TABLE HalvicSystem.UA_Task (
    cUser_Id TEXT NOT NULL,
    cAuth_Id TEXT NOT NULL,
    cAcc_Id TEXT NOT NULL,
    dStart TEXT
))sql"),
             QStringLiteral(R"sql(CREATE TABLE HalvicSystem.UA_RecordRight (
    cUser_Id TEXT NOT NULL,
    cObjectKind TEXT NOT NULL,
    cValue TEXT NOT NULL,
    PRIMARY KEY (cUser_Id, cObjectKind, cValue)
))sql"),
         }},
    };
    return list;
}

}  // namespace tessarin::db::migrations
