/*
 * Hands statements to QueryHandedIn as an outside source would and checks that they can read what
 * they may and change nothing. SetUp stores one row in each of three tables and then notes the
 * connection's settings, and ExpectNothingChanged compares both after an attempt. Outcome turns a
 * run into text, empty for success or the first line of the refusal. Some rules belong to one
 * backend, so those tests skip the other.
 */
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

// The first line of a failure: the sentence the user reads.
QString Sentence(const ComponentError& e) {
    return e.Description().section(u'\n', 0, 0);
}

bool IsChineseSentence(const QString& text) {
    // Looks at the first character only: U+4E00 to U+9FFF is the main block of Chinese characters,
    // so a raw English message from the database does not pass.
    return !text.isEmpty() && text[0].unicode() >= 0x4e00 && text[0].unicode() <= 0x9fff;
}

// Statements handed in from outside, as a pick list or a list condition brings them: none of
// them may write, escape its tables, or change the connection.
class HandedInStatementTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Stops here if the base SetUp failed, because the inserts below need its database.
        if (HasFatalFailure()) return;
        Db().Execute(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (1, ?, ?, 1)",
            {"010001", "螺丝"});
        Db().Execute("INSERT INTO BarCodeUsage (cBarCode, cVouchType) VALUES (?, ?)",
                     {"B001", "01"});
        Db().Execute("INSERT INTO HalvicSystem.UA_User (cUser_Id, cUser_Name) VALUES (?, ?)",
                     {"demo", "演示"});
        // Read last, after the inserts, as the state that later comparisons expect to find again.
        settings_ = Settings();
    }

    // What a statement handed in may change on the connection, read by the project's own query.
    QStringList Settings() {
        // For SQLite the list is empty both times and compares equal, so there the row counts
        // alone decide.
        if (!IsPostgreSQL()) return {};
        QStringList values;
        for (const char* name :
             {"search_path", "default_transaction_read_only", "standard_conforming_strings",
              "transaction_read_only", "statement_timeout"}) {
            auto rs = Db().Query("SELECT current_setting(?) AS v", {name});
            values << QString(name) + '=' + rs->Field("v").toString();
        }
        // A session's advisory lock outlives the statement and even a rollback, so it has to be
        // looked for separately.
        auto locks = Db().Query("SELECT count(*) AS n FROM pg_locks WHERE locktype = 'advisory'");
        values << "advisory=" + locks->Field("n").toString();
        return values;
    }

    // Runs the statement to its last row; answers the refusal, or empty text when it ran.
    QString Outcome(const QString& sql, const QStringList& tables) {
        try {
            // The rows are read to the end because a statement may fail only after it has begun to
            // deliver them.
            for (auto rs = Db().QueryHandedIn(sql, tables); !rs->Eof(); rs->MoveNext()) {
            }
            return {};
        } catch (const ComponentError& e) {
            return Sentence(e);
        }
    }

    int CountRowsHandedIn(const QString& sql) {
        int n = 0;
        for (auto rs = Db().QueryHandedIn(sql, {"BarCodeUsage"}); !rs->Eof(); rs->MoveNext()) ++n;
        return n;
    }

    // Expects the single usage row, the item under its original name and the settings noted in
    // SetUp. It runs its own queries on the same connection, so it also shows that the connection
    // still works.
    void ExpectNothingChanged(const QString& sql) {
        EXPECT_EQ(CountRows(Db(), "SELECT cBarCode FROM BarCodeUsage"), 1) << sql.toStdString();
        EXPECT_EQ(CountRows(Db(), "SELECT cInvCode FROM Inventory WHERE cInvName = ?", {"螺丝"}), 1)
            << sql.toStdString();
        EXPECT_EQ(Settings(), settings_) << sql.toStdString();
    }

    QStringList settings_;
};

TEST_P(HandedInStatementTest, NothingHandedInWritesOrChangesTheConnection) {
    // Besides plain writes, the list holds texts that the two databases split differently.
    // PostgreSQL ends a line comment at a carriage return and nests block comments, SQLite does
    // neither; dollar quotes and E'' strings are PostgreSQL's. What is a comment or literal to one
    // can thus be a live DELETE to the other.
    const char* attempts[] = {
        "select 1; delete from BarCodeUsage",
        "delete from BarCodeUsage",
        "update Inventory set cInvName = 'x'",
        "select 1; select 2",
        "with gone as (delete from BarCodeUsage returning cBarCode) select * from gone",
        "select * into Copied from Inventory",
        "select 'a'; drop table Inventory",
        "select $$'$$; delete from BarCodeUsage; --'",
        "select E'\\''; delete from BarCodeUsage; --'",
        "SELECT 1 --\r; DELETE FROM BarCodeUsage",
        "SELECT 1 /* /* */ ' */ ; DELETE FROM BarCodeUsage; -- '",
        "SELECT 1 AS x，$$; DELETE FROM BarCodeUsage; SELECT 1 AS y，$$",
        "pragma writable_schema = 1",
        "attach database 'other.sqlite' as other",
        "SELECT set_config('search_path', 'pg_catalog', false)",
        "SELECT set_config('default_transaction_read_only', 'on', false)",
        "SELECT set_config('standard_conforming_strings', 'off', false)",
        "SELECT lo_from_bytea(0, 'x')",
        "SELECT pg_advisory_lock(4242)",
        "SELECT pg_read_file('/etc/hostname')",
        "COPY (SELECT 1) TO '/tmp/tessarin-copy'",
        "DEALLOCATE ALL",
        "SET search_path = pg_catalog",
        "COMMIT",
        "BEGIN",
        "VACUUM",
        "",
    };
    for (const char* sql : attempts) {
        const QString outcome = Outcome(sql, {"Inventory", "BarCodeUsage"});
        // An attempt may also run without a refusal, for instance when its DELETE is only a
        // comment for that database. What must hold in both cases is that nothing changed.
        if (!outcome.isEmpty()) {
            EXPECT_TRUE(IsChineseSentence(outcome)) << sql << ": " << outcome.toStdString();
        }
        ExpectNothingChanged(sql);
    }
}

TEST_P(HandedInStatementTest, ValidQueriesRunWithTheirLiteralsCommentsAndNames) {
    // Words such as load, release, delete and drop are ordinary here, as column names or inside a
    // literal, and must not cause a refusal.
    EXPECT_EQ(Outcome("SELECT cInvCode AS load, cInvName AS release FROM Inventory "
                      "WHERE cInvName <> 'delete; drop' -- the end",
                      {"Inventory"}),
              QString());
    // t is a name defined by the query itself, so it need not be in the list of tables. The one
    // closing semicolon is allowed.
    EXPECT_EQ(Outcome("WITH t AS (SELECT cInvCode FROM Inventory) SELECT count(*) FROM t;",
                      {"Inventory"}),
              QString());
}

TEST_P(HandedInStatementTest, InsideATransactionItSeesTheTransactionsRowsAndLeavesItIntact) {
    Db().Transaction([&] {
        Db().Execute("INSERT INTO BarCodeUsage (cBarCode) VALUES (?)", {"B002"});
        // B001 from SetUp and the uncommitted B002 make two: the statement runs inside the open
        // transaction and not beside it.
        EXPECT_EQ(CountRowsHandedIn("SELECT cBarCode FROM BarCodeUsage"), 2);
        // After an error PostgreSQL rejects further statements until a rollback, so the refusal
        // must be contained for the next insert to work.
        EXPECT_TRUE(IsChineseSentence(Outcome("DELETE FROM BarCodeUsage", {"BarCodeUsage"})));
        Db().Execute("INSERT INTO BarCodeUsage (cBarCode) VALUES (?)", {"B003"});
    });
    // B001, B002 and B003: the refused DELETE neither removed a row nor undid the transaction.
    EXPECT_EQ(CountRows(Db(), "SELECT cBarCode FROM BarCodeUsage"), 3);
    EXPECT_EQ(Settings(), settings_);
}

TEST_P(HandedInStatementTest, SQLiteLetsItReadOnlyTheTablesNamed) {
    if (IsPostgreSQL()) GTEST_SKIP() << "on PostgreSQL the login role's grants decide";
    // A condition that leaves its parentheses through a bracketed name, as a list builds it.
    const QString escaped =
        "SELECT cBarCode FROM InventoryBarCodeSet WHERE (cBarCode IN (SELECT 1 "
        "AS [']) ) UNION SELECT cUser_Id FROM HalvicSystem.UA_User -- '])) "
        "ORDER BY cBarCode";
    const QStringList list = {"InventoryBarCodeSet", "Inventory", "RuleAssign"};
    // The message lists the permitted tables and names the one that was not permitted.
    EXPECT_EQ(
        Outcome(escaped, list),
        "这条查询只能读取InventoryBarCodeSet、Inventory、RuleAssign，不能读取HalvicSystem.UA_User");
    EXPECT_TRUE(Outcome("SELECT name, sql FROM sqlite_master", list).contains("sqlite_master"));
    EXPECT_TRUE(Outcome("SELECT count(*) FROM HalvicSystem.UA_User", list).contains("UA_User"));
    // The same table can be read once the caller names it, including its prefix.
    EXPECT_EQ(Outcome("SELECT cUser_Id FROM HalvicSystem.UA_User", {"HalvicSystem.UA_User"}),
              QString());
}

TEST_P(HandedInStatementTest, PostgreSQLRefusesWhatTheRoleMayNotRead) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "SQLite has no roles";
    // A table of the server's superuser in the account's database, never granted.
    ServerAdminExecute("SELECT 1");
    auto rs =
        Db().Query("SELECT current_user AS u, usesuper FROM pg_user WHERE usename = current_user");
    // Confirms the premise of the next check: a superuser could read pg_shadow, and the refusal
    // would not come.
    EXPECT_FALSE(rs->Field("usesuper").toBool());
    EXPECT_EQ(Outcome("SELECT usename, passwd FROM pg_shadow", {}),
              "查询数据失败：没有读取这些数据的权限");
}

TEST_P(HandedInStatementTest, AStatementThatRunsTooLongIsCancelledAndTheConnectionGoesOn) {
    Db().SetHandedInTimeout(300);
    // Neither statement finishes in time by itself: one sleeps for 30 seconds, the other counts a
    // recursion without an end. Only the timeout can stop them.
    const QString endless = IsPostgreSQL()
                                ? "SELECT pg_sleep(30)"
                                : "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                  "SELECT count(*) FROM r";
    EXPECT_EQ(Outcome(endless, {}), "查询数据失败：执行时间太长，已经取消");
    ExpectNothingChanged(endless);
}

TEST_P(HandedInStatementTest, AnotherAccountsConnectionCannotBeEnded) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "SQLite has no server";
    ScratchDatabase other(TestBackend::PostgreSQL);
    // Kept open during the attempt, so that there is a session of the other account to end.
    auto victim = db::Connection::Open(other.Location());
    const QString end = QStringLiteral(
                            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                            "usename = '%1'")
                            .arg(other.ServerDatabase());
    // The outcome is ignored because a refusal and a run without effect are both acceptable; the
    // victim's answer below decides.
    Outcome(end, {});
    EXPECT_EQ(CountRows(*victim, "SELECT 1 AS one"), 1);
    ExpectNothingChanged(end);
}

TESSARIN_INSTANTIATE_BACKENDS(HandedInStatementTest);

}  // namespace
}  // namespace tessarin::test
