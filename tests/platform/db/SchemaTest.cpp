#include <gtest/gtest.h>

#include "db/Schema.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

class SchemaTest : public BackendTest {
protected:
    // Keeps the base fixture from migrating, since the first test has to see version 0 before
    // anything has run. A test added here must call Migrate before it touches a table.
    bool MigrateOnSetUp() const override { return false; }
};

TEST_P(SchemaTest, MigratesAnEmptyDatabaseOnceAndRerunningChangesNothing) {
    EXPECT_EQ(db::SchemaVersionOf(Db()), 0);
    db::Migrate(Db());
    EXPECT_EQ(db::SchemaVersionOf(Db()), db::LatestVersion(db::SchemaPart::Account));
    EXPECT_EQ(db::SystemSchemaVersionOf(Db()), db::LatestVersion(db::SchemaPart::System));

    db::Migrate(Db());
    EXPECT_EQ(CountRows(Db(), "SELECT iVersion FROM SchemaVersion"),
              db::LatestVersion(db::SchemaPart::Account));
    EXPECT_EQ(CountRows(Db(), "SELECT cTypeName FROM BarCodeType"), 10);
    EXPECT_EQ(CountRows(Db(), "SELECT iType FROM DataSourceType"), 25);
    EXPECT_EQ(CountRows(Db(), "SELECT cID FROM UserDefineSet"), 10);
}

TEST_P(SchemaTest, TablesAnswerTheColumnsThatConditionTextsName) {
    db::Migrate(Db());
    const char* queries[] = {
        "SELECT cAcc_Id, cAcc_Name, cUnitName FROM HalvicSystem.Qm_Account",
        "SELECT cUser_Id, cUser_Name, bAdmin FROM HalvicSystem.UA_User",
        "SELECT cUser_Id, cAuth_Id FROM HalvicSystem.UA_Right",
        "SELECT cUser_Id, cAuth_Id, cAcc_Id, dStart FROM HalvicSystem.UA_Task",
        "SELECT cUser_Id, cObjectKind, cValue FROM HalvicSystem.UA_RecordRight",
        "SELECT ruleId, ruleName, barCodeType, length, remark FROM BarCodeRule",
        "SELECT ruleId, itemNo, sourceType, start, length, relatedValue FROM BarCodeRuleItem",
        "SELECT assignId, ruleId, assignType, invId, classId FROM RuleAssign",
        "SELECT cInvCCode, cInvCName, iInvCGrade, bInvCEnd FROM InventoryClass",
        "SELECT cComunitCode, cComUnitName, cGroupCode FROM ComputationUnit",
        "SELECT iid, cInvCode, cInvAddCode, cInvName, cInvStd, cInvCCode, iInvRCost, cGroupCode, "
        "cComunitCode, cAssComUnitCode, bBarCode, dEDate, iMassDate FROM Inventory",
        "SELECT cWhCode, cWhName, bWhPos FROM Warehouse",
        "SELECT cVenCode, cVenName, cVenAbbName FROM Vendor",
        "SELECT cPosCode, cPosName, cWhCode FROM Position",
        "SELECT cID, cValue, cAlias, cBarCode FROM UserDefine",
        "SELECT cBarCode, cInvCode, cInvName, cInvCCode, cInvCName, cInvStd, cAssUnit, cBatch, "
        "dMDate, dVDate, iMassDate, cVenCode, cWhCode, cPostion, fUnitCost, cFree1, cFree10, "
        "dCreateDate, bAbandon, cRuleId, cAssignId FROM InventoryBarCodeSet "
        "WHERE InventoryBarCodeSet.bAbandon=1 AND dCreateDate >= '2024-01-01'",
        "SELECT cBarCode, cVouchType, cVouchCode, dDate FROM BarCodeUsage",
    };
    // The count is ignored: preparing and running the statement is enough to prove that the table
    // and each named column exist.
    for (const char* sql : queries) EXPECT_NO_THROW(CountRows(Db(), sql)) << sql;
}

TEST_P(SchemaTest, AssignmentsAreUniquePerItemAndPerClassButNullsDoNotCollide) {
    db::Migrate(Db());
    Db().Execute("INSERT INTO BarCodeRule (ruleId, ruleName) VALUES ('R1', '规则')");
    const QString insert =
        "INSERT INTO RuleAssign (assignId, ruleId, assignType, invId, classId) VALUES (?, 'R1', ?, "
        "?, ?)";
    Db().Execute(insert, {"A1", 1, "010001", QVariant()});
    Db().Execute(insert, {"A2", 2, QVariant(), "01"});
    Db().Execute(insert, {"A3", 2, QVariant(), "02"});
    try {
        Db().Execute(insert, {"A4", 1, "010001", QVariant()});
        FAIL() << "a second assignment of one stock item was stored";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Unique) << e.Description().toStdString();
    }
}

// The plan of a statement, one line per step, from the database's own explanation.
QStringList PlanOf(db::Connection& c, const QString& sql) {
    const bool sqlite = c.GetBackend() == db::Backend::SQLite;
    // The setting belongs to the session and would change later plans on this connection, which is
    // why it is reset below. It makes sequential scans very expensive without forbidding them, so
    // a Seq Scan still appears when no index fits.
    if (!sqlite) c.Execute("SET enable_seqscan = off");  // a table this small would be read whole
    QStringList lines;
    try {
        // SQLite answers EXPLAIN QUERY PLAN with four columns, the readable step being the last,
        // index 3. PostgreSQL answers with a single text column, index 0.
        for (auto rs = c.Query((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql); !rs->Eof();
             rs->MoveNext())
            lines << rs->Value(sqlite ? 3 : 0).toString();
    } catch (const ComponentError& e) {
        // The failure becomes a line of the plan instead of leaving the function, so the RESET
        // still runs and the caller's check for "failed" reports the text.
        lines = {"failed: " + e.Description()};
    }
    if (!sqlite) c.Execute("RESET enable_seqscan");
    return lines;
}

TEST_P(SchemaTest, EveryLookupOfTheWindowsIsAnsweredThroughAnIndex) {
    db::Migrate(Db());
    const char* lookups[] = {
        "SELECT cBarCode FROM InventoryBarCodeSet WHERE cBarCode = 'x'",
        "SELECT cBarCode FROM InventoryBarCodeSet WHERE trim(cBarCode) = 'x'",
        "SELECT cBarCode FROM InventoryBarCodeSet WHERE cRuleId = 'R'",
        "SELECT cBarCode FROM InventoryBarCodeSet WHERE cInvCode = 'A'",
        "SELECT cBarCode FROM BarCodeUsage WHERE cBarCode = 'x'",
        "SELECT ruleId FROM BarCodeRuleItem WHERE ruleId = 'R'",
        "SELECT assignId FROM RuleAssign WHERE invId = 'A'",
        "SELECT assignId FROM RuleAssign WHERE classId = '01'",
        "SELECT assignId FROM RuleAssign WHERE ruleId = 'R'",
        "SELECT cInvName FROM Inventory WHERE cInvCode = 'A'",
        "SELECT cInvName FROM Inventory WHERE iid = 1",
        "SELECT cInvCName FROM InventoryClass WHERE cInvCCode = '01'",
        "SELECT cComUnitName FROM ComputationUnit WHERE cComunitCode = 'PCS'",
        "SELECT cComUnitName FROM ComputationUnit WHERE cGroupCode = 'G1'",
        "SELECT cPosName FROM Position WHERE cWhCode = 'W1'",
        "SELECT cValue FROM UserDefine WHERE cID = '1' AND cValue = 'x'",
        "SELECT cValue FROM HalvicSystem.UA_RecordRight WHERE cUser_Id = 'u' AND "
        "cObjectKind = 'inventory'",
    };
    for (const char* sql : lookups) {
        const QStringList plan = PlanOf(Db(), sql);
        const QString text = plan.join(" | ");
        // The loop below passes on an empty list, so a plan without lines has to be caught here.
        EXPECT_FALSE(plan.isEmpty()) << sql;
        // SQLite writes a full pass as a step beginning with SCAN, even when it walks a whole
        // index, and a real lookup as SEARCH. PostgreSQL indents nested steps, so Seq Scan is
        // searched for anywhere in the line.
        for (const QString& line : plan)
            EXPECT_FALSE(line.startsWith("SCAN") || line.contains("Seq Scan") ||
                         line.startsWith("failed"))
                << sql << ": " << text.toStdString();
    }
}

TESSARIN_INSTANTIATE_BACKENDS(SchemaTest);

}  // namespace
}  // namespace tessarin::test
