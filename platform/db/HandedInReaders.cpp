/*
 * Holds the fixed lists of tables that outside queries may read and ties each to a PostgreSQL
 * role. HandedInReaders is the one source: ReaderOf finds the list for a set of tables, ReaderRole
 * builds the role's name for an account database, and ReaderGrantStatements writes the SQL that
 * gives the roles their tables. The role name is put together both in C++ and in that SQL, so the
 * two have to stay in step.
 */
#include "db/HandedInReaders.h"

#include <QSet>

#include "core/ComponentError.h"
#include "db/Connection.h"

namespace tessarin::db {

namespace {

// PostgreSQL's usual limit for an identifier. The longest key, computationunit, takes 22 bytes
// with the infix, so a database name of up to 41 bytes fits every reader.
constexpr int kMaxRoleNameBytes = 63;
const QString kRoleInfix = QStringLiteral("_reads_");

QSet<QString> LowerSet(const QStringList& tables) {
    // Lower case because PostgreSQL folds unquoted names, and a set so that order and repeats do
    // not count.
    QSet<QString> set;
    for (const QString& t : tables) set.insert(t.toLower());
    return set;
}

}  // namespace

const std::vector<HandedInReader>& HandedInReaders() {
    // ReaderOf returns pointers into this list, so it must not change once built. Two entries with
    // the same tables would leave the second one out of ReaderOf's reach.
    static const std::vector<HandedInReader> readers = {
        // A statement that reads no table (a pick list of constants).
        {QStringLiteral("nothing"), {}},
        // The barcode list and its conditions.
        {QStringLiteral("barcodes"),
         {QStringLiteral("InventoryBarCodeSet"), QStringLiteral("Inventory"),
          QStringLiteral("RuleAssign")}},
        // The rule list's filter.
        {QStringLiteral("rules"),
         {QStringLiteral("BarCodeRule"), QStringLiteral("BarCodeRuleItem")}},
        // The rule assignment window's conditions.
        {QStringLiteral("assignments"),
         {QStringLiteral("RuleAssign"), QStringLiteral("BarCodeRule"), QStringLiteral("Inventory"),
          QStringLiteral("InventoryClass")}},
        // The host's pick lists set up from query text: the account's lookups and rules.
        {QStringLiteral("picklists"),
         {QStringLiteral("BarCodeRule"), QStringLiteral("BarCodeRuleItem"),
          QStringLiteral("BarCodeType"), QStringLiteral("DataSourceType"),
          QStringLiteral("Inventory"), QStringLiteral("InventoryClass"),
          QStringLiteral("ComputationUnit"), QStringLiteral("ComputationGroup"),
          QStringLiteral("UserDefine"), QStringLiteral("UserDefineSet"), QStringLiteral("Vendor"),
          QStringLiteral("Warehouse"), QStringLiteral("Position")}},
        // The host's pick lists of one kind, each with its condition.
        {QStringLiteral("inventoryclass"), {QStringLiteral("InventoryClass")}},
        {QStringLiteral("vendor"), {QStringLiteral("Vendor")}},
        {QStringLiteral("warehouse"), {QStringLiteral("Warehouse")}},
        {QStringLiteral("position"), {QStringLiteral("Position")}},
        {QStringLiteral("computationunit"), {QStringLiteral("ComputationUnit")}},
    };
    return readers;
}

const HandedInReader* ReaderOf(const QStringList& tables) {
    const QSet<QString> wanted = LowerSet(tables);
    // The sets must be equal; being part of a list is not enough. Inventory alone gives null
    // although three lists contain it, while an empty request finds the reader without tables.
    for (const HandedInReader& reader : HandedInReaders())
        if (LowerSet(reader.tables) == wanted) return &reader;
    return nullptr;
}

QString ReaderRole(const QString& database, const HandedInReader& reader) {
    const QString role = database + kRoleInfix + reader.key;
    // Measured in UTF-8 bytes, as the server counts: a Chinese character usually takes three.
    if (role.toUtf8().size() > kMaxRoleNameBytes)
        throw ComponentError(
            kDatabaseErrorSource,
            QStringLiteral("数据库名'%1'太长，不能为它建立查询角色").arg(database));
    return role;
}

QStringList ReaderGrantStatements() {
    QStringList statements;
    for (const HandedInReader& reader : HandedInReaders()) {
        QStringList grants;
        QSet<QString> schemas;
        // SELECT on a table needs USAGE on its schema too. The set grants it once, however many
        // tables share the schema; a name without a dot adds nothing.
        for (const QString& table : reader.tables)
            if (table.contains(u'.')) schemas.insert(table.section(u'.', 0, 0));
        for (const QString& schema : schemas)
            grants << QStringLiteral(
                          "    EXECUTE format('GRANT USAGE ON SCHEMA %1 TO %I', reader);\n")
                          .arg(schema);
        if (!reader.tables.isEmpty())
            grants << QStringLiteral("    EXECUTE format('GRANT SELECT ON %1 TO %I', reader);\n")
                          .arg(reader.tables.join(QStringLiteral(", ")));
        // The role name is worked out when the block runs, from current_database(), so the same
        // text serves any account database. The lone % in the RAISE line is PostgreSQL's
        // placeholder for reader.
        statements << QStringLiteral(
                          "DO $$\n"
                          "DECLARE\n"
                          "    reader text := current_database() || '%1%2';\n"
                          "BEGIN\n"
                          "    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = "
                          "reader) THEN\n"
                          "        RAISE EXCEPTION '账套数据库缺少查询角色%：请管理员先建立账套的"
                          "数据库角色（tessarin-admin create-demo --admin）', reader;\n"
                          "    END IF;\n"
                          "%3"
                          "END\n"
                          "$$")
                          .arg(kRoleInfix, reader.key, grants.join(QString()));
    }
    return statements;
}

}  // namespace tessarin::db
