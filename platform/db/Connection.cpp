#include "db/Connection.h"

#include "core/TextCheck.h"
#include "db/Location.h"
#include "db/PgSession.h"
#include "db/SqliteSession.h"

namespace tessarin::db {

namespace {

// The last line before a statement: no value carries what no statement may hold.
void CheckValues(const QVariantList& params) {
    for (const QVariant& value : params) {
        // Only values held as a QString are checked; other types pass on as they are.
        if (value.typeId() != QMetaType::QString) continue;
        const QString fault = TextFault(value.toString(), TextLines::Multi);
        if (!fault.isEmpty())
            throw ComponentError(kDatabaseErrorSource,
                                 TextRefusal(QStringLiteral("输入的文字"), fault));
    }
}

void CheckHandedIn(const QString& sql) {
    const QString fault = TextFault(sql, TextLines::Multi);
    if (!fault.isEmpty())
        throw ComponentError(kDatabaseErrorSource, TextRefusal(QStringLiteral("查询条件"), fault));
}

}  // namespace

Connection::Connection(Backend backend, QString location, std::unique_ptr<Session> session)
    : backend_(backend), location_(std::move(location)), session_(std::move(session)) {}

Connection::~Connection() {
    // The loop runs over a copy, so streams_ itself may change while a recordset is released.
    const std::set<Recordset*> streams = streams_;
    for (Recordset* rs : streams) rs->Release();
    if (transactionDepth_ > 0) {
        try {
            session_->Rollback();
        } catch (const ComponentError&) {
            // Closing the connection rolls the transaction back in any case.
        }
    }
}

std::unique_ptr<Connection> Connection::Open(const QString& location, OpenMode mode) {
    if (IsServerLocation(location)) {
        const ServerLocation loc = ParseServerLocation(location);
        // The database has to exist before the PgSession below is made for it.
        if (mode == OpenMode::CreateIfMissing) PgSession::CreateDatabaseIfMissing(loc);
        return std::unique_ptr<Connection>(
            new Connection(Backend::PostgreSQL, loc.Display(), std::make_unique<PgSession>(loc)));
    }
    return std::unique_ptr<Connection>(
        new Connection(Backend::SQLite, location, std::make_unique<SqliteSession>(location, mode)));
}

void Connection::SettleStreams() {
    const std::set<Recordset*> streams = streams_;
    for (Recordset* rs : streams) rs->KeepRemainingRows();
}

void Connection::BeforeStatement() {
    // A session that can serve several streams leaves the open recordsets reading.
    if (session_->OneStreamAtATime()) SettleStreams();
}

std::unique_ptr<Recordset> Connection::Rows(std::unique_ptr<RowSource> source) {
    return std::make_unique<Recordset>(std::move(source), this);
}

std::unique_ptr<Recordset> Connection::Query(const QString& sql, const QVariantList& params) {
    // Checking comes first, so a refused value leaves the open streams untouched.
    CheckValues(params);
    BeforeStatement();
    return Rows(session_->Query(sql, params));
}

std::unique_ptr<Recordset> Connection::QueryHandedIn(const QString& sql, const QStringList& tables,
                                                     const QVariantList& params) {
    CheckHandedIn(sql);
    CheckValues(params);
    BeforeStatement();
    return Rows(session_->QueryHandedIn(sql, tables, params));
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
    CheckValues(params);
    BeforeStatement();
    return session_->Execute(sql, params);
}

void Connection::ExecuteLater(const QString& sql, const QVariantList& params,
                              const FailureHandler& onFailure) {
    CheckValues(params);
    BeforeStatement();
    // Only work directly in the outermost transaction is deferred. Outside a transaction, or at
    // depth 2 and more, the statement runs at once and its failure is dealt with before this call
    // returns.
    if (transactionDepth_ == 1)
        session_->ExecuteLater(sql, params, onFailure);
    else
        HandingFailure([&] { session_->Execute(sql, params); }, onFailure);
}

void Connection::SetLockTimeout(int milliseconds) {
    BeforeStatement();
    session_->SetLockTimeout(milliseconds);
    lockTimeoutMs_ = milliseconds;
}

void Connection::SetHandedInTimeout(int milliseconds) {
    session_->SetHandedInTimeout(milliseconds);
}

void Connection::Transaction(const std::function<void()>& work) {
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        try {
            work();
        } catch (...) {
            --transactionDepth_;
            throw;
        }
        --transactionDepth_;
        return;
    }
    SettleStreams();
    session_->Begin();
    transactionDepth_ = 1;
    try {
        work();
    } catch (...) {
        transactionDepth_ = 0;
        SettleStreams();
        try {
            session_->Rollback();
        } catch (const ComponentError&) {
            // The work's own failure is the one the user must read; a rollback that fails
            // (a lost connection) has rolled back on its own.
        }
        throw;
    }
    transactionDepth_ = 0;
    SettleStreams();
    session_->Commit();
}

}  // namespace tessarin::db
