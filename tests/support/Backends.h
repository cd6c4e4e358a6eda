#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "QtPrinters.h"
#include "db/Connection.h"
#include "db/Location.h"

namespace tessarin::test {

enum class TestBackend { SQLite, PostgreSQL };

std::vector<TestBackend> BackendValues();
std::string BackendName(const ::testing::TestParamInfo<TestBackend>& info);

// Runs every test of a BackendTest-derived fixture on both backends.
#define TESSARIN_INSTANTIATE_BACKENDS(Fixture)                                       \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture,                                      \
                             ::testing::ValuesIn(::tessarin::test::BackendValues()), \
                             ::tessarin::test::BackendName)

// The throw-away PostgreSQL server of the test run, reached through the unix socket folder in
// TESSARIN_PG_SOCKET_DIR as the user postgres. Raises ComponentError when it is unset.
QString ServerSocketDir();
QString ServerUrl(const QString& database, const QString& user = QStringLiteral("postgres"),
                  const QString& password = QString());
// The server's superuser on one of its databases (the component's connections refuse it).
db::ServerLocation ServerAdminLocation(const QString& database);
// Runs one statement as the superuser on the server's postgres database.
void ServerAdminExecute(const QString& sql);
// Creates the role that must give its password ("tessarin_secret", password
// "Richtig-Passwort-1"); safe when several test programs ask for it at the same moment.
void EnsurePasswordRole();

// An empty, not yet migrated database that is removed with this object. On PostgreSQL it is
// reached as its own role, which is no superuser and owns only this database.
class ScratchDatabase {
public:
    explicit ScratchDatabase(TestBackend backend);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    QString Location() const { return location_; }
    // PostgreSQL: the database's name, which is also its role's name.
    QString ServerDatabase() const { return serverDatabase_; }
    // A folder that lives as long as the database (SQLite: the folder of its files).
    QString Folder() const { return folder_.path(); }

private:
    TestBackend backend_;
    QTemporaryDir folder_;
    QString location_;
    QString serverDatabase_;
};

// Each test gets a fresh, migrated, empty account database on the backend of its parameter.
class BackendTest : public ::testing::TestWithParam<TestBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& Db() { return *connection_; }
    QString Location() const { return scratch_->Location(); }
    QString ServerDatabase() const { return scratch_->ServerDatabase(); }
    QString Folder() const { return scratch_->Folder(); }
    TestBackend Backend() const { return GetParam(); }
    bool IsPostgreSQL() const { return GetParam() == TestBackend::PostgreSQL; }
    std::unique_ptr<db::Connection> OpenSecondConnection();

    // Whether SetUp migrates the new database (a test of migrations turns it off).
    virtual bool MigrateOnSetUp() const { return true; }

private:
    std::unique_ptr<ScratchDatabase> scratch_;
    std::unique_ptr<db::Connection> connection_;
};

// Counts the rows a query answers.
int CountRows(db::Connection& c, const QString& sql, const QVariantList& params = {});

}  // namespace tessarin::test
