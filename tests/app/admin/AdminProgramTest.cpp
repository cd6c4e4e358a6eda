/*
 * Starts tessarin-admin as a separate process and judges it by its exit code, its two output
 * streams and what it left in the database or folder. The cases on both backends start from an
 * account without tables, so a migrate or create-demo must come before anything that reads rows.
 * The other cases choose their own location: a role and database with a random name on the
 * PostgreSQL test server, a SQLite path in a temporary folder, or none at all. Those that make a
 * server account drop it again as their last step.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include "AdminRun.h"
#include "db/Schema.h"
#include "db/ServerAdministrator.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

TESSARIN_INSTANTIATE_BACKENDS(AdminProgramTest);

TEST_P(AdminProgramTest, MigrateThenCreateDemoBuildTheAccountAndNeverShowThePassword) {
    // Taken from the schema code, so a new migration step needs no change to the messages expected
    // here.
    const QString latest = QString::number(db::LatestVersion(db::SchemaPart::Account));
    const AdminRun first = Admin({"migrate", "--db", TypedLocation()});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("数据库结构已从第0版更新到第" + latest + "版"))
        << first.out.toStdString();
    // The second run finds nothing to do and must say so in a message of its own instead of
    // reporting an update from a version to itself.
    const AdminRun again = Admin({"migrate", "--db", TypedLocation()});
    EXPECT_TRUE(again.out.contains("数据库结构已是最新版本（第" + latest + "版）"))
        << again.out.toStdString();

    const AdminRun demo = Admin({"create-demo", "--db", TypedLocation(), "--barcodes", "40"});
    EXPECT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_EQ(CountRows(Db(), "SELECT cBarCode FROM InventoryBarCodeSet"), 40);
    // A lower bound, since --barcodes sets the number of barcodes and not that of the stock items.
    EXPECT_GT(CountRows(Db(), "SELECT cInvCode FROM Inventory"), 100);

    // A second demo on the same account is refused with a reason and leaves it as it was.
    const AdminRun twice = Admin({"create-demo", "--db", TypedLocation(), "--barcodes", "40"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.startsWith("错误：")) << twice.err.toStdString();
    // Still 40 and not 80: the refused run added no rows.
    EXPECT_EQ(CountRows(Db(), "SELECT cBarCode FROM InventoryBarCodeSet"), 40);

    // On PostgreSQL TypedLocation puts a password beginning with this word into the URL; both
    // streams are searched, after success and refusal alike. On SQLite the location holds no
    // password.
    for (const AdminRun& run : {first, again, demo, twice})
        EXPECT_FALSE((run.out + run.err).contains("Geheim")) << (run.out + run.err).toStdString();
}

TEST(AdminProgram, CreateDemoMakesTheAccountsOwnRoleAndASuperuserIsRefused) {
    // Id128 writes the UUID as bare hex digits, so the name, for example demo_ and 12 digits,
    // needs no quoting in SQL and does not meet that of another run. It serves as both role and
    // database.
    const QString name = "demo_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString account = ServerUrl(name, name, "Eigenes-Wort-5");
    // Without a user of its own this URL logs in as the server's superuser, which create-demo must
    // refuse as the account's login.
    const AdminRun superuser = Admin({"create-demo", "--db", ServerUrl(name), "--barcodes", "5"});
    EXPECT_EQ(superuser.exitCode, 1);
    EXPECT_TRUE(superuser.err.contains(
        "的超级用户，账套不能用超级用户连接：请用账套自己的登录角色（不是超级用户）登录"))
        << superuser.err.toStdString();

    // Two logins with separate duties: --admin makes the role and the database, --db is the login
    // the account is used with from then on.
    const AdminRun demo = Admin(
        {"create-demo", "--admin", ServerUrl("postgres"), "--db", account, "--barcodes", "5"});
    EXPECT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.contains("账套的登录角色'" + name + "'（不是超级用户）"))
        << demo.out.toStdString();
    EXPECT_FALSE((demo.out + demo.err).contains("Eigenes")) << demo.out.toStdString();
    {
        // Opened with the account's own login, so current_user below is the new role. The block
        // closes the connection before the account is dropped, as PostgreSQL refuses a plain drop
        // of a database still in use.
        auto c = db::Connection::Open(account);
        EXPECT_EQ(CountRows(*c, "SELECT cBarCode FROM InventoryBarCodeSet"), 5);
        // One row means that the role has none of the three rights; a single one of them would
        // make the count 0.
        EXPECT_EQ(CountRows(*c,
                            "SELECT rolname FROM pg_roles WHERE rolname = current_user AND "
                            "NOT rolsuper AND NOT rolcreaterole AND NOT rolcreatedb"),
                  1);
    }
    // On an existing account the superuser is refused by migrate as well, and the message names
    // the owner to log in with.
    const AdminRun owner = Admin({"migrate", "--db", ServerUrl(name)});
    EXPECT_TRUE(owner.err.contains("请用账套数据库的所有者'" + name + "'登录"))
        << owner.err.toStdString();
    // Goes through the postgres database because PostgreSQL cannot drop the database a session is
    // connected to.
    db::ServerAdministrator(ServerAdminLocation("postgres"))
        .DropAccount(db::ParseServerLocation(account));
}

// An account whose login still owned its history, as accounts were made before the history
// had an owner of its own: migrate alone says what the administrator must run; with --admin
// the history passes to its owner, the login keeping only reading and adding events.
TEST(AdminProgram, AnAccountWhoseLoginOwnedTheHistoryIsMigratedWithAdmin) {
    const QString name = "old_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString account = ServerUrl(name, name);
    const AdminRun demo = Admin(
        {"create-demo", "--admin", ServerUrl("postgres"), "--db", account, "--barcodes", "5"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    {
        // Connected to the account's database, not to postgres: ALTER and DROP reach only the
        // objects of the connected database.
        db::ServerAdministrator inAccount(ServerAdminLocation(name));
        // The order counts: PostgreSQL refuses DROP ROLE while the role still owns something, so
        // the table and function go back to the login first and the role goes last. With the rows
        // from 12 up deleted, SchemaVersion ends at 11, where the later migrate starts.
        for (const QString& sql : {
                 "ALTER TABLE BarCodeHistory OWNER TO " + name,
                 "ALTER FUNCTION tessarin_history_refused() OWNER TO " + name,
                 QString("ALTER SCHEMA public OWNER TO pg_database_owner"),
                 QString("DROP FUNCTION tessarin_keep_history()"),
                 QString("DROP FUNCTION tessarin_record_history(TEXT, TEXT, TEXT, INTEGER, TEXT,"
                         " TEXT, TEXT, TEXT, TEXT, TEXT)"),
                 QString("DELETE FROM SchemaVersion WHERE iVersion >= 12"),
                 "DROP ROLE " + name + "_history_owner",
             })
            inAccount.Execute(sql);
    }
    // The login has no right to create the history's owner, so the run must fail with the command
    // to pass on.
    const AdminRun alone = Admin({"migrate", "--db", account});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.contains("请管理员执行 tessarin-admin migrate --db 位置 --admin"))
        << alone.err.toStdString();

    const AdminRun migrated = Admin({"migrate", "--db", account, "--admin", ServerUrl("postgres")});
    EXPECT_EQ(migrated.exitCode, 0) << migrated.err.toStdString();
    // Only the starting version is fixed; the version reached grows with the schema.
    EXPECT_TRUE(migrated.out.contains("数据库结构已从第11版更新到第"))
        << migrated.out.toStdString();
    {
        auto login = db::Connection::Open(account);
        // Three ways to lose history. DELETE needs a granted right and DISABLE TRIGGER the table's
        // ownership, while DROP TABLE is also open to the schema's owner. The setup gave the
        // schema to pg_database_owner, which stands for the login here, so the migration must have
        // taken that back too.
        for (const char* sql : {"DELETE FROM BarCodeHistory", "DROP TABLE BarCodeHistory",
                                "ALTER TABLE BarCodeHistory DISABLE TRIGGER USER"})
            EXPECT_THROW(login->Execute(QString::fromLatin1(sql)), ComponentError) << sql;
        // Reading still works, and the one event of each of the 5 demo barcodes outlived both the
        // migration and the refused statements.
        EXPECT_EQ(CountRows(*login, "SELECT iEventId FROM BarCodeHistory"), 5);
    }
    // Runs with the plain login: checking the history needs no administrator.
    const AdminRun verified = Admin({"verify-history", "--db", account});
    EXPECT_EQ(verified.exitCode, 0) << verified.err.toStdString();
    db::ServerAdministrator(ServerAdminLocation("postgres"))
        .DropAccount(db::ParseServerLocation(account));
}

TEST_P(AdminProgramTest, LabelsOfAnAccountWithoutItsTablesSayWhatToRun) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("labels.pdf");
    const AdminRun run = Admin({"labels", "--db", TypedLocation(), "--out", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("还没有条码管理的数据库结构：请先执行 tessarin-admin migrate"))
        << run.err.toStdString();
    // SQLite's own wording for a missing table; the user must get the advice to migrate in its
    // place.
    EXPECT_FALSE(run.err.contains("no such table")) << run.err.toStdString();
    // The refusal must come before the output file is created, or an empty PDF would be left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(AdminProgram, AMissingAccountIsRefusedAndNothingIsCreated) {
    // SQLite by default creates a missing file when it opens it, so a mistyped path could quietly
    // become a new, empty account. The folder starts empty to make such a file show.
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.sqlite");
    for (const QStringList& args :
         {QStringList{"labels", "--db", missing, "--out", folder.filePath("x.pdf")},
          QStringList{"migrate", "--db", missing}}) {
        const AdminRun run = Admin(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        // Compares the last line only, since Qt may write messages of its own before it.
        EXPECT_EQ(LastLine(run.err), "错误：账套数据库'" + missing + "'不存在")
            << run.err.toStdString();
        // An empty folder rules out the database and the PDF alike.
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << args.join(' ').toStdString();
    }
    // A new account is what create-demo is for.
    const AdminRun demo = Admin({"create-demo", "--db", missing, "--barcodes", "3"});
    EXPECT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(missing));
}

TEST(AdminProgram, HelpAndBadArgumentsAnswerWithTheUsage) {
    // Help that was asked for is a success and goes to standard output; the same usage after a
    // mistake goes to standard error with exit code 1.
    const AdminRun help = Admin({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("用法：")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("tessarin-admin migrate --db 位置"));

    // Each row pairs arguments with the start of the expected error. In the last one, -3 is taken
    // as the value of --barcodes and refused as a number, not read as another option.
    const struct {
        QStringList args;
        QString reason;
    } bad[] = {
        {{}, "错误：缺少命令"},
        {{"drop"}, "错误：不认识的命令'drop'"},
        {{"migrate"}, "错误：缺少参数 --db"},
        {{"migrate", "--db"}, "错误：参数'--db'缺少取值"},
        {{"create-demo", "--db", "x.sqlite", "--barcodes", "-3"},
         "错误：条码数量'-3'不是有效的非负整数"},
    };
    for (const auto& c : bad) {
        const AdminRun run = Admin(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.reason)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("用法：")) << run.err.toStdString();
    }
}

TEST(AdminProgram, AWrongServerPasswordIsRefusedWithoutShowingIt) {
    // The test server lets other logins in over its socket with any password, so this needs a role
    // whose password is really checked.
    EnsurePasswordRole();
    const AdminRun run =
        Admin({"migrate", "--db", ServerUrl("postgres", "tessarin_secret", "Falsch-4")});
    EXPECT_EQ(run.exitCode, 1);
    // The whole error output is compared, so nothing beyond the user and the server's socket
    // folder can slip in.
    EXPECT_EQ(run.err.trimmed(), "错误：用户'tessarin_secret'的密码不正确，不能连接数据库服务器'" +
                                     ServerSocketDir() + "'");
    EXPECT_FALSE((run.out + run.err).contains("Falsch"));
}

}  // namespace
}  // namespace tessarin::test
