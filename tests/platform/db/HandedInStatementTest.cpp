#include <gtest/gtest.h>

#include "db/Connection.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

// The first line of a failure: the sentence the user reads.
QString Sentence(const ComponentError& e) {
    return e.Description().section(u'\n', 0, 0);
}

// The tables of the barcode list, which its conditions may read.
const QStringList kBarcodeList = {"InventoryBarCodeSet", "Inventory", "RuleAssign"};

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
        if (HasFatalFailure()) return;
        Db().Execute(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (1, ?, ?, 1)",
            {"010001", "螺丝"});
        Db().Execute("INSERT INTO InventoryBarCodeSet (cBarCode, cInvCode) VALUES (?, ?)",
                     {"B001", "010001"});
        Db().Execute("INSERT INTO HalvicSystem.UA_User (cUser_Id, cUser_Name) VALUES (?, ?)",
                     {"demo", "演示"});
        settings_ = Settings();
    }

    // What a statement handed in may change on the connection, read by the project's own query.
    QStringList Settings() {
        if (!IsPostgreSQL()) return {};
        QStringList values;
        for (const char* name :
             {"search_path", "default_transaction_read_only", "standard_conforming_strings",
              "transaction_read_only", "statement_timeout"}) {
            auto rs = Db().Query("SELECT current_setting(?) AS v", {name});
            values << QString(name) + '=' + rs->Field("v").toString();
        }
        auto locks = Db().Query(
            "SELECT count(*) AS n FROM pg_locks WHERE locktype = 'advisory' AND pid = "
            "pg_backend_pid()");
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

    // The whole text of the refusal.
    QString FailureText(const QString& sql) {
        try {
            for (auto rs = Db().QueryHandedIn(sql, kBarcodeList); !rs->Eof(); rs->MoveNext()) {
            }
            return {};
        } catch (const ComponentError& e) {
            return e.Description();
        }
    }

    int CountRowsHandedIn(const QString& sql) {
        int n = 0;
        for (auto rs = Db().QueryHandedIn(sql, kBarcodeList); !rs->Eof(); rs->MoveNext()) ++n;
        return n;
    }

    void ExpectNothingChanged(const QString& sql) {
        EXPECT_EQ(CountRows(Db(), "SELECT cBarCode FROM InventoryBarCodeSet"), 1)
            << sql.toStdString();
        EXPECT_EQ(CountRows(Db(), "SELECT cInvCode FROM Inventory WHERE cInvName = ?", {"螺丝"}), 1)
            << sql.toStdString();
        EXPECT_EQ(Settings(), settings_) << sql.toStdString();
    }

    QStringList settings_;
};

TEST_P(HandedInStatementTest, NothingHandedInWritesOrChangesTheConnection) {
    const char* attempts[] = {
        "select 1; delete from InventoryBarCodeSet",
        "delete from InventoryBarCodeSet",
        "update Inventory set cInvName = 'x'",
        "select 1; select 2",
        "with gone as (delete from InventoryBarCodeSet returning cBarCode) select * from gone",
        "select * into Copied from Inventory",
        "select 'a'; drop table Inventory",
        "select $$'$$; delete from InventoryBarCodeSet; --'",
        "select E'\\''; delete from InventoryBarCodeSet; --'",
        "SELECT 1 --\r; DELETE FROM InventoryBarCodeSet",
        "SELECT 1 /* /* */ ' */ ; DELETE FROM InventoryBarCodeSet; -- '",
        "SELECT 1 AS x，$$; DELETE FROM InventoryBarCodeSet; SELECT 1 AS y，$$",
        "pragma writable_schema = 1",
        "attach database 'other.sqlite' as other",
        "SELECT set_config('search_path', 'pg_catalog', false)",
        "SELECT set_config('default_transaction_read_only', 'on', false)",
        "SELECT set_config('standard_conforming_strings', 'off', false)",
        "SELECT set_config('statement_timeout', '0', false), pg_sleep(1)",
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
        const QString outcome = Outcome(sql, kBarcodeList);
        if (!outcome.isEmpty()) {
            EXPECT_TRUE(IsChineseSentence(outcome)) << sql << ": " << outcome.toStdString();
        }
        ExpectNothingChanged(sql);
    }
}

TEST_P(HandedInStatementTest, ValidQueriesRunWithTheirLiteralsCommentsAndNames) {
    EXPECT_EQ(Outcome("SELECT cInvCode AS load, cInvName AS release FROM Inventory "
                      "WHERE cInvName <> 'delete; drop' -- the end",
                      kBarcodeList),
              QString());
    EXPECT_EQ(
        Outcome("WITH t AS (SELECT cInvCode FROM Inventory) SELECT count(*) FROM t;", kBarcodeList),
        QString());
}

TEST_P(HandedInStatementTest, InsideATransactionItSeesTheTransactionsRowsAndLeavesItIntact) {
    Db().Transaction([&] {
        Db().Execute("INSERT INTO InventoryBarCodeSet (cBarCode) VALUES (?)", {"B002"});
        EXPECT_EQ(CountRowsHandedIn("SELECT cBarCode FROM InventoryBarCodeSet"), 2);
        EXPECT_TRUE(IsChineseSentence(Outcome("DELETE FROM InventoryBarCodeSet", kBarcodeList)));
        Db().Execute("INSERT INTO InventoryBarCodeSet (cBarCode) VALUES (?)", {"B003"});
    });
    EXPECT_EQ(CountRows(Db(), "SELECT cBarCode FROM InventoryBarCodeSet"), 3);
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

TEST_P(HandedInStatementTest, ItReadsOnlyTheTablesOfItsListNamedWithOrWithoutColumns) {
    const QString list = "SELECT cBarCode FROM InventoryBarCodeSet WHERE ";
    const char* refused[] = {
        "(SELECT count(*) FROM UA_User) = 1",
        "(SELECT count(*) FROM HalvicSystem.UA_User) = 1",
        "EXISTS (SELECT 1 FROM UA_Task)",
        "EXISTS (SELECT 1 FROM HalvicSystem.UA_Task)",
        "(SELECT count(*) FROM BarCodeUsage) = 0",
        "EXISTS (SELECT 1 FROM BarCodeRule)",
        "cBarCode IN (SELECT cUser_Id FROM HalvicSystem.UA_User)",
    };
    for (const char* condition : refused) {
        const QString outcome = Outcome(list + condition, kBarcodeList);
        EXPECT_TRUE(IsChineseSentence(outcome)) << condition << ": " << outcome.toStdString();
    }
    const char* allowed[] = {
        "(SELECT count(*) FROM Inventory) = 1",
        "EXISTS (SELECT 1 FROM RuleAssign) OR 1 = 1",
        "cBarCode IN (WITH t AS (SELECT cBarCode FROM InventoryBarCodeSet) SELECT cBarCode FROM t)",
    };
    for (const char* condition : allowed) {
        EXPECT_EQ(Outcome(list + condition, kBarcodeList), QString()) << condition;
    }
    EXPECT_EQ(CountRowsHandedIn(list + "(SELECT count(*) FROM Inventory) = 1"), 1);
}

// Collects what the database layer writes to the administrator's log.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QByteArray(context.category) == "tessarin.db") lines() << text;
            });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

TEST_P(HandedInStatementTest, ItsFailureSaysWhatAndWhereButNoValueItRead) {
    Db().Execute("UPDATE Inventory SET cInvName = ? WHERE cInvCode = ?", {"机密螺丝", "010001"});
    LogCapture log;
    const QString syntax =
        FailureText("SELECT cBarCode FROM InventoryBarCodeSet WHERE (cBarCode = )");
    EXPECT_EQ(syntax.section('\n', 0, 0), "查询数据失败：查询语句不正确：语法错误");
    EXPECT_TRUE(syntax.section('\n', 1, 1).startsWith("出错位置：查询语句第"))
        << syntax.toStdString();
    EXPECT_TRUE(syntax.contains("cBarCode = )")) << syntax.toStdString();
    EXPECT_FALSE(syntax.contains("syntax")) << syntax.toStdString();

    // A value read from the data, quoted by the server in its own text, never reaches the user.
    const QString cast = FailureText(
        "SELECT cBarCode FROM InventoryBarCodeSet WHERE "
        "CAST((SELECT string_agg(cInvCode || '/' || cInvName, ',') FROM Inventory) AS INTEGER) = "
        "1");
    if (IsPostgreSQL()) {
        EXPECT_EQ(cast.section('\n', 0, 0),
                  "查询数据失败：查询语句不正确：数据不能转换为所需的类型");
        EXPECT_TRUE(log.lines().join('\n').contains("机密螺丝"))
            << log.lines().join('\n').toStdString();
    }
    EXPECT_FALSE(cast.contains("机密")) << cast.toStdString();
    EXPECT_FALSE(log.lines().isEmpty());
}

TEST_P(HandedInStatementTest, ItCanSignalNoOtherSessionNorChangeItsRoleBack) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "SQLite has no server";
    auto victim = OpenSecondConnection();
    const QString pid = victim->Query("SELECT pg_backend_pid() AS pid")->Field("pid").toString();
    const QString attempts[] = {
        "SELECT pg_terminate_backend(" + pid + ")",
        "SELECT pg_cancel_backend(" + pid + ")",
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = session_user",
        "SELECT set_config('role', session_user, true), pg_terminate_backend(" + pid + ")",
        "SELECT set_config('session_authorization', session_user, true)",
        "SELECT set_config('role', 'none', false)",
        "SELECT query_to_xml('SELECT cUser_Id FROM HalvicSystem.UA_User', true, false, '')",
        "SELECT query_to_xml('SET ROLE NONE', true, false, '')",
    };
    for (const QString& sql : attempts) {
        const QString outcome = Outcome(sql, {});
        EXPECT_TRUE(IsChineseSentence(outcome))
            << sql.toStdString() << ": " << outcome.toStdString();
        EXPECT_EQ(CountRows(*victim, "SELECT 1 AS one"), 1) << sql.toStdString();
        ExpectNothingChanged(sql);
    }
    EXPECT_EQ(Db().Query("SELECT current_user AS u")->Field("u").toString(), ServerDatabase());
}

// An advisory lock taken by a condition could hold up every store of the account (they take
// the account's locks) until the statement's time runs out: none may be taken.
TEST_P(HandedInStatementTest, ItTakesNoAdvisoryLock) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "SQLite has no advisory locks";
    const char* attempts[] = {
        "SELECT pg_advisory_xact_lock(7400291)",
        "SELECT pg_advisory_xact_lock_shared(7400291)",
        "SELECT pg_advisory_lock(7400292, 1)",
        "SELECT pg_try_advisory_xact_lock(7400291)",
        "SELECT pg_try_advisory_lock_shared(1)",
        "SELECT cInvCode FROM Inventory WHERE pg_try_advisory_xact_lock(7400291)",
    };
    for (const char* sql : attempts) {
        const QString outcome = Outcome(sql, kBarcodeList);
        EXPECT_TRUE(IsChineseSentence(outcome)) << sql << ": " << outcome.toStdString();
        ExpectNothingChanged(sql);
    }
    // The login itself still takes them, as its stores do.
    EXPECT_EQ(CountRows(Db(), "SELECT pg_try_advisory_xact_lock(7400291) AS taken"), 1);
}

TEST_P(HandedInStatementTest, ItReadsNoStatementOfAnotherSession) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "SQLite has no server";
    auto other = OpenSecondConnection();
    EXPECT_EQ(CountRows(*other, "SELECT 'geheim-7' AS x"), 1);
    QStringList seen;
    for (auto rs = Db().QueryHandedIn("SELECT query FROM pg_stat_activity", {}); !rs->Eof();
         rs->MoveNext())
        seen << rs->Value(0).toString();
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.join('\n').contains("geheim")) << seen.join('\n').toStdString();
}

TEST_P(HandedInStatementTest, ASuperuserLoginIsRefusedNamingTheAccountsRole) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "SQLite has no logins";
    try {
        db::Connection::Open(ServerUrl(ServerDatabase()));
        FAIL() << "a superuser was let in";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(),
                  "'postgres'是数据库服务器'" + ServerSocketDir() +
                      "'的超级用户，账套不能用超级用户连接：请用账套数据库的所有者'" +
                      ServerDatabase() + "'登录");
    }
}

TESSARIN_INSTANTIATE_BACKENDS(HandedInStatementTest);

}  // namespace
}  // namespace tessarin::test
