/*
 * Runs statements with awkward texts, duplicates and broken SQL against a test database and checks
 * what is stored and what message comes back. The fixture puts in one item, 010001, and one usage
 * row; many tests try to disturb them and look again through NameOf and Usages. FailureOf turns a
 * thrown ComponentError into its text, so success is an empty string. The later tests move the
 * failing statement around inside a transaction: in the middle, first, held back for the commit,
 * or deep in a long queue of held-back writes.
 */
#include <gtest/gtest.h>

#include "core/TextCheck.h"
#include "db/Connection.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

class ValueAndFailureTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so this one must stop
        // by itself before it uses Db().
        if (HasFatalFailure()) return;
        AddItem("010001", "螺丝");
        Db().Execute("INSERT INTO BarCodeUsage (cBarCode) VALUES (?)", {"B001"});
    }
    // The id is raised before the insert and not lowered when it fails, so a repeated code such as
    // 010001 collides on the code and not on iid.
    void AddItem(const QString& code, const QString& name) {
        Db().Execute(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (?, ?, ?, 1)",
            {++lastIid_, code, name});
    }
    QString NameOf(const QString& code) {
        auto rs = Db().Query("SELECT cInvName FROM Inventory WHERE cInvCode = ?", {code});
        return rs->Eof() ? QStringLiteral("<none>") : rs->Field("cInvName").toString();
    }
    int Usages() { return CountRows(Db(), "SELECT cBarCode FROM BarCodeUsage"); }
    // Returns an empty string when work succeeds. Only ComponentError is caught; another exception
    // goes on and fails the test.
    QString FailureOf(const std::function<void()>& work) {
        try {
            work();
            return {};
        } catch (const ComponentError& e) {
            return e.Description();
        }
    }
    int lastIid_ = 0;
};

TEST_P(ValueAndFailureTest, TypedCodesThatEndALiteralAreStoredAsTheyAre) {
    const QString attacks[] = {
        "\\');DELETE FROM BarCodeUsage--",
        "\\'; DELETE FROM BarCodeUsage; --",
        "x'||(SELECT cUser_Id FROM HalvicSystem.UA_User)||'",
        "?",
        "$1",
    };
    // Starts at 2 because SetUp took 010001; the five texts get 010002 to 010006.
    int n = 2;
    for (const QString& text : attacks) {
        const QString code = QStringLiteral("01000%1").arg(n++);
        AddItem(code, text);
        EXPECT_EQ(NameOf(code), text);
        EXPECT_EQ(CountRows(Db(), "SELECT cInvCode FROM Inventory WHERE cInvName = ?", {text}), 1);
    }
    // The one row is SetUp's; a DELETE that got out of its literal would leave 0.
    EXPECT_EQ(Usages(), 1);
}

TEST_P(ValueAndFailureTest, ADatabaseWithStandardConformingStringsOffIsStillReadLiterally) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "a PostgreSQL setting";
    // PostgreSQL applies a database's setting to sessions that begin afterwards, so the test needs
    // the second connection opened below.
    ServerAdminExecute(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off")
                           .arg(ServerDatabase()));
    auto c = OpenSecondConnection();
    auto rs = c->Query("SELECT current_setting('standard_conforming_strings') AS v");
    // The database default is now off, so the value on must have been set for this session.
    EXPECT_EQ(rs->Field("v").toString(), "on");
    rs.reset();
    const QString text = "\\');DELETE FROM BarCodeUsage--";
    c->Execute("UPDATE Inventory SET cInvName = ? WHERE cInvCode = '010001'", {text});
    EXPECT_EQ(NameOf("010001"), text);
    EXPECT_EQ(Usages(), 1);
}

TEST_P(ValueAndFailureTest, TextThatNoStatementMayCarryIsRefusedBeforeAnyStatement) {
    struct Case {
        QString text;
        QString refusal;
    };
    // A NUL, a high surrogate followed by a letter, a low surrogate alone at the end, and an
    // escape character. The message names the kind of fault, with the code point for the control
    // character.
    const Case cases[] = {
        {QString("a") + QChar(0) + "b", "输入的文字含有空字符（NUL），不能使用"},
        {QString("x") + QChar(0xD800) + "y", "输入的文字含有无效的字符编码，不能使用"},
        {QString("x") + QChar(0xDC00), "输入的文字含有无效的字符编码，不能使用"},
        {QString("a") + QChar(0x1B) + "b", "输入的文字含有控制字符（U+001B），不能使用"},
    };
    for (const Case& c : cases) {
        // The refused text is tried as a value to write and as a value to look up; the plain code
        // 010009 then shows that no row came in.
        EXPECT_EQ(FailureOf([&] { AddItem("010009", c.text); }), c.refusal);
        EXPECT_EQ(FailureOf([&] { NameOf(c.text); }), c.refusal);
        EXPECT_EQ(NameOf("010009"), "<none>");
    }
    EXPECT_TRUE(FailureOf([&] {
                    Db().QueryHandedIn(QString("SELECT 1 AS a") + QChar(0) +
                                           "; DELETE FROM "
                                           "BarCodeUsage",
                                       {});
                }).startsWith("查询条件含有空字符"));
    // A remark may span lines; a pair of surrogates is one character.
    AddItem("010010", "第一行\r\n第二行\t😀");
    EXPECT_EQ(NameOf("010010"), "第一行\r\n第二行\t😀");
    EXPECT_EQ(Usages(), 1);
}

TEST(TextCheck, NamesTheFaultAndLetsLineBreaksOnlyIntoTextsOfSeveralLines) {
    EXPECT_EQ(TextFault("条码 ABC-1"), QString());
    EXPECT_EQ(TextFault("a\nb"), "控制字符（U+000A）");
    EXPECT_EQ(TextFault("a\nb", TextLines::Multi), QString());
    EXPECT_EQ(TextFault(QString("a") + QChar(0x7F)), "控制字符（U+007F）");
    EXPECT_EQ(TextFault(QString("😀")), QString());
    EXPECT_EQ(TextFault(QString(QChar(0xDE00)) + "a"), "无效的字符编码");
    try {
        CheckText(QString("a") + QChar(0), "存货编码", "Test");
        // Reached only when CheckText lets the text pass; otherwise the catch compares the
        // message, which begins with the field name handed in.
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), "存货编码含有空字符（NUL），不能使用");
    }
}

TEST_P(ValueAndFailureTest, EveryFailureSaysInChineseWhatFailedWithTheDriversTextBelow) {
    struct Case {
        std::function<void()> work;
        QString sentence;
    };
    // The sentence depends on how the statement was sent: an unknown column in a handed-in query
    // is explained, while an unknown table in Query gives the general database error.
    const Case cases[] = {
        {[&] { AddItem("010001", "重复"); }, "数据已存在，不能重复"},
        {[&] { Db().Execute("INSERT INTO BarCodeRule (ruleId, ruleName) VALUES ('R1', NULL)"); },
         "写入数据失败：必须填写的数据没有填写"},
        {[&] {
             Db().Execute("INSERT INTO BarCodeRuleItem (ruleId, itemNo) VALUES ('NO_RULE', 1)");
         },
         "写入数据失败：引用的数据不存在，或者数据仍被其他记录引用"},
        {[&] {
             Db().QueryHandedIn("SELECT cNoSuchColumn FROM Inventory",
                                {"Inventory", "InventoryBarCodeSet", "RuleAssign"});
         },
         "查询数据失败：查询语句不正确：引用了不存在的表、列或函数"},
        {[&] { Db().QueryHandedIn("SELECT FROM WHERE", {"Vendor"}); },
         "查询数据失败：查询语句不正确：语法错误"},
        {[&] { Db().Query("SELECT cInvName FROM NoSuchTable"); }, "查询数据失败：数据库报告了错误"},
    };
    for (const Case& c : cases) {
        const QString failure = FailureOf(c.work);
        EXPECT_EQ(failure.section('\n', 0, 0), c.sentence) << failure.toStdString();
        EXPECT_FALSE(failure.section('\n', 1).trimmed().isEmpty()) << failure.toStdString();
    }
}

TEST_P(ValueAndFailureTest, AFailedStatementInsideATransactionIsNeverReportedAsCommitted) {
    const QString failure = FailureOf([&] {
        Db().Transaction([&] {
            AddItem("010002", "螺母");
            // The caller swallows a failure and goes on: the transaction must not commit half.
            try {
                AddItem("010001", "重复");
            } catch (const ComponentError&) {
            }
        });
    });
    // PostgreSQL aborts the transaction at the failed statement; SQLite undoes the statement
    // only, so the rest may commit there.
    if (IsPostgreSQL()) {
        EXPECT_FALSE(failure.isEmpty());
    }
    // Without a reported failure nothing more is asserted; with one, the whole transaction must be
    // gone, 010002 included.
    if (!failure.isEmpty()) {
        EXPECT_EQ(NameOf("010002"), "<none>");
    }
}

// The first statement of a transaction goes out with its start; when it fails, the
// transaction ends, nothing of it stays, and the connection goes on with the next one.
TEST_P(ValueAndFailureTest, ATransactionWhoseFirstStatementFailsLeavesTheConnectionUsable) {
    const std::function<void()> firsts[] = {
        [&] { AddItem("010001", "重复"); },
        [&] { Db().Query("SELECT nothing FROM NoSuchTable"); },
        [&] { Db().QueryHandedIn("SELECT cInvCode FROM Vendor", {"InventoryClass"}); },
    };
    for (const auto& first : firsts) {
        EXPECT_FALSE(FailureOf([&] {
                         Db().Transaction([&] {
                             first();
                             AddItem("010009", "不应留下");
                         });
                     }).isEmpty());
        EXPECT_EQ(NameOf("010009"), "<none>");
        // The next transaction on the same connection must be able to read SetUp's item, which
        // shows that the failed one does not linger.
        Db().Transaction([&] { EXPECT_EQ(NameOf("010001"), "螺丝"); });
    }
    // A transaction that ran nothing commits nothing, and one that only read commits.
    Db().Transaction([] {});
    Db().Transaction([&] { EXPECT_EQ(NameOf("010001"), "螺丝"); });
    Db().Transaction([&] { AddItem("010003", "垫圈"); });
    EXPECT_EQ(NameOf("010003"), "垫圈");
}

// A write held back for the commit fails with its own message wherever that comes to light:
// at the commit, or at the statement after it; nothing of the transaction stays.
TEST_P(ValueAndFailureTest, AWriteHeldBackForTheCommitFailsWithItsOwnMessage) {
    // The handler swaps in its own message for a unique violation; for another kind of error it
    // returns without throwing.
    const auto duplicate = [&] {
        Db().ExecuteLater(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (?, ?, ?, 1)",
            {++lastIid_, "010001", "重复"}, [](const ComponentError& e) {
                if (e.Kind() == ErrorKind::Unique)
                    throw ComponentError(QStringLiteral("Test"), QStringLiteral("存货已经存在"));
            });
    };
    // In the first order the duplicate is the last statement and surfaces at the commit; in the
    // second, the insert after it brings it to light.
    const std::function<void()> works[] = {
        [&] {
            AddItem("010009", "不应留下");
            duplicate();
        },
        [&] {
            duplicate();
            AddItem("010009", "不应留下");
        },
    };
    for (const auto& work : works) {
        EXPECT_EQ(FailureOf([&] { Db().Transaction(work); }), "存货已经存在");
        EXPECT_EQ(NameOf("010009"), "<none>");
    }
    Db().Transaction([&] {
        Db().ExecuteLater(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (?, ?, ?, 1)",
            {++lastIid_, "010004", "弹簧"}, [](const ComponentError&) {});
    });
    EXPECT_EQ(NameOf("010004"), "弹簧");
}

// Many writes held back go out in their order, far more than go out at once; the first that
// fails is told through its own handler, none after it runs, and nothing of them stays.
TEST_P(ValueAndFailureTest, ManyWritesHeldBackGoOutInOrderAndTheFirstFailureIsItsOwn) {
    // The pointer told and the number n are captured by value, since the handler can run after
    // hold has returned; the vector must outlive the transaction.
    const auto hold = [&](int n, const QString& code, std::vector<int>* told) {
        Db().ExecuteLater(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, bBarCode) VALUES (?, ?, ?, 1)",
            {++lastIid_, code, QStringLiteral("件%1").arg(n)},
            [told, n](const ComponentError&) { told->push_back(n); });
    };
    std::vector<int> told;
    Db().Transaction([&] {
        for (int n = 0; n < 1200; ++n) hold(n, QStringLiteral("H%1").arg(n), &told);
    });
    EXPECT_EQ(CountRows(Db(), "SELECT 1 FROM Inventory WHERE cInvCode LIKE 'H%'"), 1200);
    EXPECT_EQ(NameOf("H1199"), "件1199");
    EXPECT_EQ(told, std::vector<int>());
    EXPECT_NE(
        FailureOf([&] {
            Db().Transaction([&] {
                // Numbers 600 and 650 repeat H1, stored by the transaction above; the rest are new
                // J codes.
                for (int n = 0; n < 700; ++n)
                    hold(n,
                         n == 600 || n == 650 ? QStringLiteral("H1") : QStringLiteral("J%1").arg(n),
                         &told);
            });
        }),
        "<none>");
    // Only 600 is told: 650 would fail as well, but comes after the first failure.
    EXPECT_EQ(told, std::vector<int>{600});
    // J0 to J599 stood ahead of the failing write and must be gone too.
    EXPECT_EQ(CountRows(Db(), "SELECT 1 FROM Inventory WHERE cInvCode LIKE 'J%'"), 0);
}

TESSARIN_INSTANTIATE_BACKENDS(ValueAndFailureTest);

}  // namespace
}  // namespace tessarin::test
