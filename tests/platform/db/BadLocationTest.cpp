/*
 * Opens account databases that cannot be opened, as SQLite files and as PostgreSQL addresses, and
 * compares the message the user gets. OpenFailure turns each attempt into text. The file cases
 * build a valid account first and then spoil one thing, so that the message can be tied to that
 * one cause.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/Location.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

// A location that opens answers "opened", which matches none of the expected messages, so an
// unexpected success fails the test.
QString OpenFailure(const QString& location) {
    try {
        db::Connection::Open(location);
    } catch (const ComponentError& e) {
        return e.Description();
    }
    return "opened";
}

// Opening for writing alone empties the file first, and the QFile closes it on return, so the
// bytes are on disk before the next open.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SQLiteLocation, AMissingAccountIsReportedAndNeverCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.sqlite");
    EXPECT_EQ(OpenFailure(path), "账套数据库'" + path + "'不存在");
    EXPECT_FALSE(QFile::exists(path));
    // The failed attempt must leave neither the account file nor its system file behind.
    EXPECT_FALSE(QFile::exists(db::SystemFileOf(path)));
}

TEST(SQLiteLocation, CorruptReadOnlyAndSystemlessFilesAreRefusedByName) {
    QTemporaryDir dir;
    const QString corrupt = dir.filePath("corrupt.sqlite");
    // Creating the account first also makes its system file. Only the account file is then
    // overwritten, so the refusal names that one.
    db::Connection::Open(corrupt, db::OpenMode::CreateIfMissing);
    WriteFile(corrupt, QByteArray(4096, 'x'));
    EXPECT_EQ(OpenFailure(corrupt), "账套数据库'" + corrupt + "'不是有效的数据库");

    const QString readOnly = dir.filePath("readonly.sqlite");
    db::Connection::Open(readOnly, db::OpenMode::CreateIfMissing);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(OpenFailure(readOnly), "账套数据库'" + readOnly + "'是只读文件，不能打开");

    const QString noSystem = dir.filePath("nosystem.sqlite");
    db::Connection::Open(noSystem, db::OpenMode::CreateIfMissing);
    QFile::remove(db::SystemFileOf(noSystem));
    // The account file itself is intact here, so the message has to name the system file.
    EXPECT_EQ(OpenFailure(noSystem), "系统数据库'" + db::SystemFileOf(noSystem) + "'不存在");
}

TEST(ServerLocation, UnreachableServerAndMissingDatabaseAreReported) {
    QTemporaryDir dir;
    // A host that is a directory means a Unix socket in it. The temporary directory is empty, so
    // no server can answer, and the default port 5432 shows up in the socket's name.
    const QString unreachable = OpenFailure("postgresql://postgres@/x?host=" + dir.path());
    EXPECT_TRUE(
        unreachable.startsWith("不能连接数据库服务器'" + dir.path() +
                               "'：服务器没有运行、地址或端口不对，或者网络不通。\n服务器的信息："))
        << unreachable.toStdString();
    EXPECT_TRUE(unreachable.contains(dir.path() + "/.s.PGSQL.5432")) << unreachable.toStdString();
    // The only line break is the one before the server's own detail, so a longer server message
    // must have been reduced to one line.
    EXPECT_EQ(unreachable.count(u'\n'), 1) << unreachable.toStdString();  // one detail line
    // Here the server answers but lacks the database, and the user reads the same wording as for a
    // missing file.
    EXPECT_EQ(OpenFailure(ServerUrl("no_such_account")),
              "账套数据库'" + ServerUrl("no_such_account") + "'不存在");
    EXPECT_TRUE(OpenFailure("postgresql:///nouser").startsWith("数据库地址格式不正确"));
    // A mistyped socket port would quietly reach the default port's server.
    for (const QString port : {"abc", "0", "70000", ""})
        EXPECT_EQ(OpenFailure("postgresql://postgres@/x?host=" + dir.path() + "&port=" + port),
                  "数据库地址中的端口'" + port + "'不正确，应为1到65535之间的整数");
}

TEST(ServerLocation, AWrongPasswordIsRefusedAndNoPasswordIsEverShown) {
    // The role has to exist before the attempt, so that the refusal comes from the password and
    // not from an unknown user.
    EnsurePasswordRole();
    const QString wrong =
        OpenFailure(ServerUrl("postgres", "tessarin_secret", "Falsch-Passwort-2"));
    EXPECT_EQ(wrong,
              "用户'tessarin_secret'的密码不正确，不能连接数据库服务器'" + ServerSocketDir() + "'");

    auto c = db::Connection::Open(ServerUrl("postgres", "tessarin_secret", "Richtig-Passwort-1"));
    // The connection's location keeps the user name but leaves the password out.
    EXPECT_FALSE(c->Location().contains("Richtig"));
    EXPECT_TRUE(c->Location().contains("tessarin_secret"));
    try {
        // A failing statement on an open connection is another way to an error text, which must
        // not carry the password either.
        c->Query("select * from no_such_table");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_FALSE(e.Description().contains("Richtig"));
    }
}

}  // namespace
}  // namespace tessarin::test
