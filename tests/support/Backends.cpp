/*
 * Gives each parameterised test a database of its own, on SQLite or on PostgreSQL.
 * BackendTest::SetUp builds a ScratchDatabase, connects to its location and, unless the fixture
 * declines, migrates it; TearDown undoes this in reverse. Creating and dropping PostgreSQL
 * databases goes through a ServerAdministrator as superuser, while the tests connect with the
 * scratch database's own role. Errors travel as ComponentError until SetUp or the ScratchDatabase
 * destructor turns them into test failures.
 */
#include "Backends.h"

#include <QFile>
#include <QUrl>
#include <QUuid>

#include "core/ComponentError.h"
#include "db/Schema.h"
#include "db/ServerAdministrator.h"

namespace tessarin::test {

std::vector<TestBackend> BackendValues() {
    return {TestBackend::SQLite, TestBackend::PostgreSQL};
}

std::string BackendName(const ::testing::TestParamInfo<TestBackend>& info) {
    return info.param == TestBackend::SQLite ? "SQLite" : "PostgreSQL";
}

QString ServerSocketDir() {
    const QString dir = qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR");
    if (dir.isEmpty())
        throw ComponentError(QStringLiteral("Test"),
                             QStringLiteral("TESSARIN_PG_SOCKET_DIR is not set: run the test "
                                            "through ctest with the postgres fixture"));
    return dir;
}

QString ServerUrl(const QString& database, const QString& user, const QString& password) {
    // Encoding keeps separators inside a name or password from splitting the URL: user "a@b"
    // becomes "a%40b".
    QString userInfo = QString::fromUtf8(QUrl::toPercentEncoding(user));
    if (!password.isEmpty())
        userInfo += u':' + QString::fromUtf8(QUrl::toPercentEncoding(password));
    // The one arg() call fills all places in a single pass. Chained calls would rescan the encoded
    // text and could take the "%2" of a "%2F" for a place marker.
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(userInfo, database, ServerSocketDir());
}

db::ServerLocation ServerAdminLocation(const QString& database) {
    return db::ParseServerLocation(ServerUrl(database));
}

void ServerAdminExecute(const QString& sql) {
    try {
        db::ServerAdministrator(ServerAdminLocation(QStringLiteral("postgres"))).Execute(sql);
    } catch (const ComponentError& e) {
        throw ComponentError(QStringLiteral("Test"), sql + QStringLiteral(": ") + e.Description());
    }
}

void EnsurePasswordRole() {
    // Two programs may create it at once: the loser sees a duplicate or a unique violation.
    ServerAdminExecute(QStringLiteral(
        "DO $$BEGIN CREATE ROLE tessarin_secret LOGIN PASSWORD 'Richtig-Passwort-1'; "
        "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$"));
}

ScratchDatabase::ScratchDatabase(TestBackend backend) : backend_(backend) {
    if (!folder_.isValid())
        throw ComponentError(QStringLiteral("Test"), QStringLiteral("no temporary folder"));
    if (backend == TestBackend::SQLite) {
        location_ = folder_.filePath(QStringLiteral("account.sqlite"));
        // Opened just to create the file; the returned connection is dropped at once.
        // serverDatabase_ stays empty, which tells the destructor there is nothing to drop on a
        // server.
        db::Connection::Open(location_, db::OpenMode::CreateIfMissing);
        return;
    }
    // The account's own login, as the administrator makes it: not a superuser, owning this
    // database and nothing else.
    serverDatabase_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
    location_ = ServerUrl(serverDatabase_, serverDatabase_);
    db::ServerAdministrator(ServerAdminLocation(QStringLiteral("postgres")))
        .CreateAccount(db::ParseServerLocation(location_));
}

ScratchDatabase::~ScratchDatabase() {
    if (serverDatabase_.isEmpty()) return;
    try {
        db::ServerAdministrator(ServerAdminLocation(QStringLiteral("postgres")))
            .DropAccount(db::ParseServerLocation(location_));
    } catch (const ComponentError& e) {
        // An exception leaving a destructor would end the whole test program, so a failed drop is
        // recorded as a test failure instead.
        ADD_FAILURE() << e.Description().toStdString();
    }
}

void BackendTest::SetUp() {
    try {
        scratch_ = std::make_unique<ScratchDatabase>(GetParam());
        connection_ = db::Connection::Open(scratch_->Location());
        if (MigrateOnSetUp()) db::Migrate(*connection_);
    } catch (const ComponentError& e) {
        FAIL() << "cannot prepare the " << BackendName({GetParam(), 0})
               << " test database: " << e.Description().toStdString();
    }
}

void BackendTest::TearDown() {
    // The connection must close before the database goes: by default PostgreSQL refuses to drop a
    // database with open sessions. Both resets also work when SetUp failed halfway and left null
    // pointers.
    connection_.reset();
    scratch_.reset();
}

std::unique_ptr<db::Connection> BackendTest::OpenSecondConnection() {
    return db::Connection::Open(scratch_->Location());
}

int CountRows(db::Connection& c, const QString& sql, const QVariantList& params) {
    int n = 0;
    for (auto rs = c.Query(sql, params); !rs->Eof(); rs->MoveNext()) ++n;
    return n;
}

}  // namespace tessarin::test
