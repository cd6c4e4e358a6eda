#pragma once

#include <sqlite3.h>

#include <QElapsedTimer>
#include <unordered_map>

#include "db/Connection.h"
#include "db/Session.h"

namespace tessarin::db {

// An account file with the system file attached as HalvicSystem, through SQLite's own
// interface: the account file runs in WAL mode, every statement of the project is prepared
// once and kept, a statement handed in is checked by SQLite itself (one statement, read-only,
// an authorizer that lets it read only the tables named) and stopped after its time.
class SqliteSession final : public Session {
public:
    SqliteSession(const QString& path, OpenMode mode);
    ~SqliteSession() override;

    std::unique_ptr<RowSource> Query(const QString& sql, const QVariantList& params) override;
    std::unique_ptr<RowSource> QueryHandedIn(const QString& sql, const QStringList& tables,
                                             const QVariantList& params) override;
    int Execute(const QString& sql, const QVariantList& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void SetLockTimeout(int milliseconds) override;
    void SetHandedInTimeout(int milliseconds) override { handedInTimeoutMs_ = milliseconds; }
    bool OneStreamAtATime() const override { return false; }

    // A kept statement, lent to one running statement at a time.
    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool lent = false;
    };

    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail(int code, const QString& context) const;
    // The failure of a statement handed in: what and where for the user, SQLite's text to the log.
    [[noreturn]] void FailHandedIn(int code, const QString& sql) const;
    // Runs one step, held to the time of a statement handed in when it is one.
    int Step(sqlite3_stmt* statement, bool handedIn);

private:
    // The kept statement for the text, or a new one that the caller finalizes (kept == nullptr)
    // when the kept one is lent out.
    sqlite3_stmt* Prepared(const QString& sql, Kept*& kept, const QString& context);
    int ExecuteIn(const QString& sql, const QVariantList& params, const QString& context);
    void Bind(sqlite3_stmt* statement, const QVariantList& params, const QString& context);
    void Probe(const char* sql, const QString& file, const QString& what);

    sqlite3* db_ = nullptr;
    QString path_;
    // Node-based: a lent statement's entry stays where it is while others come and go.
    std::unordered_map<QString, Kept> kept_;
    int handedInTimeoutMs_ = 30000;
    QElapsedTimer handedInClock_;
};

}  // namespace tessarin::db
