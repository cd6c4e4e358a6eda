#include <gtest/gtest.h>

#include "db/Connection.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

class ConnectionTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check AddItem
        // would run on a database that was not set up.
        if (HasFatalFailure()) return;
        AddItem("010001", "螺丝");
    }
    void AddItem(const QString& code, const QString& name) {
        Db().Execute(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (?, ?, ?, 1)",
            {++lastIid_, code, name});
    }
    int Items() { return CountRows(Db(), "SELECT cInvCode FROM Inventory"); }
    // Increased before use, so the first item gets iid 1. The test framework builds a new fixture
    // for each test, and the count starts again.
    int lastIid_ = 0;
};

TEST_P(ConnectionTest, AStatementHandedInMayHoldSemicolonsAndKeywordsInLiteralsAndEndInOne) {
    auto rs = Db().QueryHandedIn("select 'a;b' as t, 'delete from Inventory' as d;", {});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("T").toString(), "a;b");
    EXPECT_EQ(rs->Field("d").toString(), "delete from Inventory");
    auto commented = Db().QueryHandedIn(
        "select cInvCode as load, 2 as release from Inventory where cInvName not like "
        "'%;%' -- ;",
        {"InventoryBarCodeSet", "Inventory", "RuleAssign"});
    EXPECT_FALSE(commented->Eof());
    EXPECT_EQ(commented->Field("release").toInt(), 2);
}

TEST_P(ConnectionTest, BoundValuesAreFoundLiterallyAndNeverRunAsSql) {
    const QString hostile = "O'Brien'); DROP TABLE Inventory; --";
    AddItem("010002", hostile);
    // The text goes in as a parameter, so its quote and semicolons are compared as characters and
    // the row is found.
    auto rs = Db().Query("select cInvCode, cInvName from Inventory where cInvName = ?", {hostile});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("cinvcode").toString(), "010002");
    EXPECT_EQ(rs->Field("CINVNAME").toString(), hostile);
    // Pasted into the SQL, this value would make the condition true for both rows; bound, it is
    // just a name that no item has.
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory where cInvName = ?", {"' or '1'='1"}),
              0);
    EXPECT_EQ(Items(), 2);
}

TEST_P(ConnectionTest, RecordsetStreamsRowsAndNamesAMissingField) {
    AddItem("010002", "螺母");
    auto rs = Db().Query("select cInvCode, cInvName from Inventory order by cInvCode");
    ASSERT_EQ(rs->FieldCount(), 2);
    // PostgreSQL folds unquoted names to lower case while SQLite gives them as written, so the
    // name is lowered before comparing.
    EXPECT_EQ(rs->FieldName(0).toLower(), "cinvcode");
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext()) codes << rs->Value(0).toString();
    EXPECT_EQ(codes, QStringList({"010001", "010002"}));

    auto one = Db().Query("select cInvCode from Inventory");
    try {
        one->Field("cNoSuchField");
        FAIL() << "a missing field was read";
    } catch (const ComponentError& e) {
        EXPECT_TRUE(e.Description().contains("cNoSuchField")) << e.Description().toStdString();
    }
}

TEST_P(ConnectionTest, ARecordsetKeepsItsRowsWhileOtherStatementsRunOnTheConnection) {
    for (int i = 2; i <= 5; ++i) AddItem(QStringLiteral("01000%1").arg(i), "件");
    auto outer = Db().Query("select cInvCode from Inventory order by cInvCode");
    QStringList codes;
    // The outer recordset stays open while each round runs a count and an update. The update
    // leaves cInvCode alone, so neither the order nor the set of rows being read changes.
    for (; !outer->Eof(); outer->MoveNext()) {
        codes << outer->Field("cInvCode").toString();
        EXPECT_EQ(
            CountRows(Db(), "select cInvCode from Inventory where cInvCode = ?", {codes.last()}),
            1);
        Db().Execute("update Inventory set cInvName = ? where cInvCode = ?",
                     {"已读", codes.last()});
    }
    EXPECT_EQ(codes.size(), 5);
    // SetUp's item and the four added here make five, each updated once.
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory where cInvName = ?", {"已读"}), 5);
}

TEST_P(ConnectionTest, KeptStatementsServeNestedRunsOfOneTextAndManyTexts) {
    AddItem("010002", "螺母");
    const QString byCode = "select cInvName from Inventory where cInvCode = ?";
    auto outer = Db().Query(byCode, {"010001"});
    // The second run needs its own statement; sharing the first would rebind it and lose the row
    // that outer is on.
    auto inner = Db().Query(byCode, {"010002"});  // the same text while the first still reads
    EXPECT_EQ(outer->Field("cInvName").toString(), "螺丝");
    EXPECT_EQ(inner->Field("cInvName").toString(), "螺母");
    outer.reset();
    inner.reset();
    // More texts than are kept: the first is prepared again when it comes back.
    for (int i = 0; i < 300; ++i)
        CountRows(Db(), QStringLiteral("select %1 as n from Inventory where cInvCode = ?").arg(i),
                  {"010001"});
    EXPECT_EQ(Db().Query(byCode, {"010002"})->Field("cInvName").toString(), "螺母");
}

TEST_P(ConnectionTest, TransactionCommitsOnReturnAndRollsBackEverythingOnError) {
    Db().Transaction([&] { AddItem("010002", "螺母"); });
    // Another connection sees only committed rows, so this shows that the commit happened when the
    // function returned.
    EXPECT_EQ(CountRows(*OpenSecondConnection(), "select cInvCode from Inventory"), 2);

    EXPECT_THROW(Db().Transaction([&] {
        AddItem("010003", "垫片");
        // The inner transaction returns normally, yet its row goes too when the outer one fails: a
        // nested call belongs to the outermost transaction.
        Db().Transaction([&] { AddItem("010004", "弹簧"); });
        AddItem("010001", "重复的编码");  // a duplicate key fails the whole transaction
    }),
                 ComponentError);
    // Still 010001 and 010002; neither 010003 nor 010004 survived.
    EXPECT_EQ(Items(), 2);
    EXPECT_FALSE(Db().InTransaction());
}

TEST_P(ConnectionTest, DuplicateKeysAreToldApartFromOtherFailures) {
    try {
        AddItem("010001", "重复");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Unique);
    }
    try {
        Db().Execute("insert into BarCodeRule (ruleId, ruleName) values ('R1', null)");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_NE(e.Kind(), ErrorKind::Unique);
        EXPECT_FALSE(e.Description().isEmpty());
    }
}

TEST_P(ConnectionTest, AWriteBlockedByAnotherConnectionFailsAfterTheLockTimeout) {
    auto other = OpenSecondConnection();
    // The update inside keeps its lock until this function returns, so the attempt on the first
    // connection has to run within it.
    other->Transaction([&] {
        other->Execute("update Inventory set cInvName = 'A' where cInvCode = '010001'");
        // A short wait keeps the test quick, since the lock is not released while this connection
        // waits.
        Db().SetLockTimeout(50);
        try {
            Db().Execute("update Inventory set cInvName = 'B' where cInvCode = '010001'");
            ADD_FAILURE() << "a locked row was written";
        } catch (const ComponentError& e) {
            EXPECT_TRUE(e.Description().contains("锁定")) << e.Description().toStdString();
        }
    });
}

TEST_P(ConnectionTest, SystemTablesAreReachedAsHalvicSystem) {
    // The prefix reaches the system tables over the same connection, without opening a second one.
    Db().Execute("insert into HalvicSystem.Qm_Account (cAcc_Id, cUnitName) values (?, ?)",
                 {"001", "测试公司"});
    auto rs = Db().Query("select * from HalvicSystem.Qm_Account where cAcc_Id = ?", {"001"});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("cUnitName").toString(), "测试公司");
}

TEST_P(ConnectionTest, TheAccountFileRunsInWalModeSoAStoreCommitsToOneFile) {
    if (IsPostgreSQL()) GTEST_SKIP() << "a SQLite file's journal";
    EXPECT_EQ(Db().Query("PRAGMA main.journal_mode")->Value(0).toString(), "wal");
    // WAL mode is stored in the SQLite file, so a connection opened later finds it as well.
    EXPECT_EQ(OpenSecondConnection()->Query("PRAGMA main.journal_mode")->Value(0).toString(),
              "wal");
    // The system file keeps its rollback journal; no transaction writes both files.
    EXPECT_EQ(Db().Query("PRAGMA HalvicSystem.journal_mode")->Value(0).toString(), "delete");
}

// TEST_P cases run only once their suite is instantiated with parameters, so a new suite needs
// this line too.
TESSARIN_INSTANTIATE_BACKENDS(ConnectionTest);

}  // namespace
}  // namespace tessarin::test
