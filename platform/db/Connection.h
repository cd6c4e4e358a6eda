#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "core/ComponentError.h"

namespace tessarin::db {

enum class Backend { SQLite, PostgreSQL };

// Whether Open may create what the location names (an account file and its system file, or a
// PostgreSQL database). Opening an account never creates it unless asked.
enum class OpenMode { Existing, CreateIfMissing };

// The source of every database error, and the distinct source of a unique-constraint failure
// so that callers can tell a duplicate apart from other failures.
inline const QString kDatabaseErrorSource = QStringLiteral("Database");
inline const QString kUniqueViolationSource = QStringLiteral("Unique");
inline bool IsUniqueViolation(const ComponentError& e) {
    return e.Source() == kUniqueViolationSource;
}
// The source of a failure because another connection held a lock too long (or a deadlock):
// the work may be run again.
inline const QString kLockFailureSource = QStringLiteral("Locked");
inline bool IsLockFailure(const ComponentError& e) {
    return e.Source() == kLockFailureSource;
}

class Connection;

// A forward-only, read-only result that streams its rows. Fields are read by name,
// case-insensitively (PostgreSQL folds unquoted names to lower case). It stays readable while
// other statements run on its connection: a PostgreSQL connection streams one result at a
// time, so before another statement runs, the rows not yet read are fetched and kept.
// A recordset must not outlive its connection.
class Recordset {
public:
    Recordset(QSqlQuery query, QString sqlForMessages, Connection* owner = nullptr);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Eof() const { return eof_; }
    void MoveNext();
    // Raises ComponentError naming the field when the result has no such field.
    QVariant Field(const QString& name) const;
    QVariant Value(int i) const;
    int FieldCount() const { return record_.count(); }
    QString FieldName(int i) const { return record_.fieldName(i); }
    bool HasField(const QString& name) const { return IndexOf(name) >= 0; }

private:
    friend class Connection;
    int IndexOf(const QString& name) const;
    bool FetchFromQuery();
    void KeepRemainingRows();

    QSqlQuery query_;
    QSqlRecord record_;
    QString sql_;
    Connection* owner_;
    QVariantList current_;
    std::deque<QVariantList> kept_;
    bool keeping_ = false;
    bool eof_ = true;
};

// One open database: the account's tables, and the host's system tables reachable as
// HalvicSystem.<table>.
//  - SQLite: location is the account file; the system database is the file
//    "<name without extension>.system.sqlite" beside it, attached as HalvicSystem.
//  - PostgreSQL: postgresql://user[:password]@/dbname?host=/socket/dir or
//    postgresql://user[:password]@host:port/dbname; system tables live in schema HalvicSystem.
// Values are always bound as positional '?' parameters. Bind flags as int (0/1), not bool.
class Connection {
public:
    static std::unique_ptr<Connection> Open(const QString& location,
                                            OpenMode mode = OpenMode::Existing);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Backend GetBackend() const { return backend_; }
    // The location without any password.
    QString Location() const { return location_; }
    QSqlDatabase Database() const;

    // Exactly one read-only statement (SELECT, WITH or VALUES); anything else is refused with
    // "只能执行一条只读查询语句".
    std::unique_ptr<Recordset> Query(const QString& sql, const QVariantList& params = {});
    // One statement that writes; answers the rows affected.
    int Execute(const QString& sql, const QVariantList& params = {});
    // One statement that writes and answers rows (INSERT ... RETURNING).
    std::unique_ptr<Recordset> ExecuteReturning(const QString& sql,
                                                const QVariantList& params = {});
    // Runs work in one transaction: commit on return, rollback and rethrow on an exception.
    // A nested call joins the transaction already open.
    void Transaction(const std::function<void()>& work);
    bool InTransaction() const { return transactionDepth_ > 0; }

    // How long a statement waits for a lock held by another connection before it fails.
    void SetLockTimeout(int milliseconds);

private:
    friend class Recordset;
    // Lets every streaming recordset keep its remaining rows before another statement runs.
    void SettleStreams();
    Connection(Backend backend, QString connectionName, QString location, QString secret);
    void OpenSQLite(const QString& path, OpenMode mode);
    void OpenPostgreSQL(const QString& url, OpenMode mode);
    QSqlQuery Run(const QString& sql, const QVariantList& params, bool readOnly);
    [[noreturn]] void Fail(const QSqlError& error, const QString& context) const;
    QString Clean(QString text) const;

    Backend backend_;
    QString connectionName_;
    QString location_;
    QString secret_;
    int transactionDepth_ = 0;
    std::set<Recordset*> streams_;
};

}  // namespace tessarin::db
