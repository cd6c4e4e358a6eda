#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/ComponentError.h"
#include "core/Export.h"
#include "db/FailureHandler.h"
#include "db/Recordset.h"

namespace tessarin::db {

enum class Backend { SQLite, PostgreSQL };

// Whether Open may create what the location names (an account file and its system file, or a
// PostgreSQL database). Opening an account never creates it unless asked.
enum class OpenMode { Existing, CreateIfMissing };

// The source of every database error. A duplicate is ErrorKind::Unique; a lock held too long,
// a deadlock or a serialization failure ErrorKind::Locked: the work may run again.
inline const QString kDatabaseErrorSource = QStringLiteral("Database");

class Session;

// One open database: the account's tables, and the host's system tables reachable as
// HalvicSystem.<table>.
//  - SQLite: location is the account file; the system database is the file
//    "<name without extension>.system.sqlite" beside it, attached as HalvicSystem. The account
//    file runs in WAL mode.
//  - PostgreSQL: postgresql://user[:password]@/dbname?host=/socket/dir or
//    postgresql://user[:password]@host:port/dbname; system tables live in schema HalvicSystem.
// Values are always bound as positional '?' parameters; a text value holding a NUL, a control
// character or a broken UTF-16 sequence is refused before any statement runs. Bind flags as
// int (0/1). Every failure is a ComponentError whose first line says in Chinese what failed;
// the driver's text follows on the next line.
class TESSARIN_EXPORT Connection {
public:
    static std::unique_ptr<Connection> Open(const QString& location,
                                            OpenMode mode = OpenMode::Existing);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Backend GetBackend() const { return backend_; }
    // The location without any password.
    QString Location() const { return location_; }

    // One statement of the project's own with its values; answers its rows. The statement is
    // prepared once per connection and text.
    std::unique_ptr<Recordset> Query(const QString& sql, const QVariantList& params = {});
    // A statement handed in from outside (a pick list's query, a list's condition): it runs
    // alone and may only read, enforced by the database; on SQLite it may read only `tables`
    // ("Inventory", "HalvicSystem.UA_User"), on PostgreSQL what the login role may read.
    // Anything else is refused with "只能执行一条只读查询语句" or names the table refused.
    // The project's own values joined to it ('?' marks, as in Query) are bound as parameters;
    // a statement whose own text marks further values is refused.
    std::unique_ptr<Recordset> QueryHandedIn(const QString& sql, const QStringList& tables,
                                             const QVariantList& params = {});
    // One statement that writes; answers the rows affected.
    int Execute(const QString& sql, const QVariantList& params = {});
    // A statement of the outermost transaction whose result nobody needs: a write, or a check
    // that fails when it must. On PostgreSQL it goes out with the next statement or with the
    // commit, a round trip less (any number held back go out together, in order); otherwise,
    // and outside a transaction or nested in one, it runs at once. Its failure, wherever it
    // comes to light, is handed to onFailure first, which may raise an error of its own instead.
    void ExecuteLater(const QString& sql, const QVariantList& params,
                      const FailureHandler& onFailure);
    // Runs work in one transaction: commit on return, rollback and rethrow on an exception.
    // A nested call joins the transaction already open.
    void Transaction(const std::function<void()>& work);
    bool InTransaction() const { return transactionDepth_ > 0; }
    // Inside a transaction that joined one already open, whose work may still roll back.
    bool InNestedTransaction() const { return transactionDepth_ > 1; }

    // How long a statement waits for a lock held by another connection before it fails.
    void SetLockTimeout(int milliseconds);
    int LockTimeout() const { return lockTimeoutMs_; }
    static constexpr int kDefaultLockTimeoutMs = 20000;
    // How long a statement handed in may run before it is cancelled (30 s unless set).
    void SetHandedInTimeout(int milliseconds);

private:
    friend class Recordset;
    int lockTimeoutMs_ = kDefaultLockTimeoutMs;
    Connection(Backend backend, QString location, std::unique_ptr<Session> session);
    // Lets every streaming recordset keep its remaining rows before another statement runs.
    void SettleStreams();
    void BeforeStatement();
    std::unique_ptr<Recordset> Rows(std::unique_ptr<RowSource> source);

    Backend backend_;
    QString location_;
    std::unique_ptr<Session> session_;
    int transactionDepth_ = 0;
    std::set<Recordset*> streams_;
};

}  // namespace tessarin::db
