// A PostgreSQL session's transactions: the BEGIN goes out with the first statement, and a
// write held back goes out with the statement after it or with the COMMIT, each in one round
// trip (libpq's pipeline mode).
//
// A transaction that asks how far the data were written (VersionOfData) is watched: its BEGIN
// takes a snapshot and the transaction's id (given at once rather than at its first write).
// When every transaction that ended between two watched ones' snapshots is the earlier one
// itself, nobody else wrote in between.
// The answer is given before the snapshot arrives, as what the connection knew so far: a
// transaction that relies on it fails, to be run again, when its snapshot tells otherwise.
#include <utility>

#include "db/PgResults.h"
#include "db/PgSession.h"

namespace tessarin::db {

using pg::kWriteFailed;
using pg::Parameters;
using pg::Result;

namespace {
// What the pipelines of a transaction run besides its own statements, prepared once per
// connection.
constexpr const char* kBeginName = "tx_begin";
constexpr const char* kStartName = "tx_start";  // a watched transaction's snapshot and id
constexpr const char* kCommitName = "tx_commit";
}  // namespace

void PgSession::PrepareTransactionStatements(const QString& context) {
    if (ownPrepared_) return;
    const std::pair<const char*, const char*> statements[] = {
        {kBeginName, "BEGIN"},
        {kStartName, "SELECT pg_current_snapshot()::text, pg_current_xact_id()::text"},
        {kCommitName, "COMMIT"}};
    if (!PQenterPipelineMode(conn_)) FailPipeline(context);
    for (const auto& [name, sql] : statements)
        if (!PQsendPrepare(conn_, name, sql, 0, nullptr)) FailPipeline(context);
    if (!PQpipelineSync(conn_)) FailPipeline(context);
    for (size_t i = 0; i < std::size(statements); ++i) {
        Result prepared(PQgetResult(conn_));
        PQclear(PQgetResult(conn_));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            const Failure failure = FailureOf(prepared.get(), false);
            prepared.reset();
            EndPipeline();
            RaiseFailure(failure, context, location_.Display());
        }
    }
    EndPipeline();
    ownPrepared_ = true;
}

bool PgSession::QueueBegin(const QString& context) {
    if (!beginPending_) return false;
    PrepareTransactionStatements(context);
    if (!PQenterPipelineMode(conn_)) FailPipeline(context);
    if (!PQsendQueryPrepared(conn_, kBeginName, 0, nullptr, nullptr, nullptr, 0) ||
        (watched_ && !PQsendQueryPrepared(conn_, kStartName, 0, nullptr, nullptr, nullptr, 0)))
        FailPipeline(context);
    return true;
}

void PgSession::SendBegin(const QString& context) {
    if (!QueueBegin(context)) return;
    if (!PQpipelineSync(conn_)) FailPipeline(context);
    TakeBegin(context);
    EndPipeline();
}

void PgSession::TakeBegin(const QString& context) {
    Result begun(PQgetResult(conn_));
    if (begun && PQresultStatus(begun.get()) == PGRES_COMMAND_OK) {
        PQclear(PQgetResult(conn_));  // the end of the BEGIN's results
        beginPending_ = false;
        if (!watched_) return;
        Result snapshot(PQgetResult(conn_));
        PQclear(PQgetResult(conn_));
        if (PQresultStatus(snapshot.get()) == PGRES_TUPLES_OK) {
            TakeStart(snapshot.get());
            return;
        }
        begun = std::move(snapshot);
    }
    const Failure failure = FailureOf(begun.get(), false);
    begun.reset();
    EndPipeline();
    RaiseFailure(failure, context, location_.Display());
}

void PgSession::TakeStart(const PGresult* start) {
    std::optional<pg::Snapshot> now;
    std::optional<quint64> id;
    if (PQntuples(start) == 1) {
        now = pg::Snapshot::Parse(PQgetvalue(start, 0, 0));
        bool isId = false;
        const quint64 value = QByteArray(PQgetvalue(start, 0, 1)).toULongLong(&isId);
        if (isId) id = value;
    }
    quiet_ = lastStart_ && now && pg::OnlyOwnEndedBetween(*lastStart_, *now, lastId_);
    lastStart_ = now;
    lastId_ = id;
    if (quiet_) return;
    ++found_;
    if (!relied_) return;
    EndPipeline();
    throw ComponentError(ErrorKind::Stale, kDatabaseErrorSource,
                         QStringLiteral("读取的数据已经被其他连接修改，需要重新读取"));
}

std::optional<DataVersion> PgSession::VersionOfData(bool mayRunAgain) {
    if (!inTransaction_) return std::nullopt;
    if (beginPending_ && !later_) {
        if (!mayRunAgain) return std::nullopt;
        watched_ = true;
        // After somebody else was found writing, what is read now is kept only once the
        // snapshot of this transaction is known.
        if (!quiet_) return std::nullopt;
    } else if (!watched_) {
        return std::nullopt;  // it began on a snapshot nobody took
    }
    return DataVersion{found_, 0};
}

void PgSession::FailPipeline(const QString& context) {
    const Failure failure = FailureOf(nullptr, false);
    Disconnect();
    RaiseFailure(failure, context, location_.Display());
}

void PgSession::EndPipeline() {
    // A null result ends each statement's results; two in a row mean the connection broke.
    for (int nulls = 0; nulls < 2;) {
        Result r(PQgetResult(conn_));
        if (!r) {
            ++nulls;
            continue;
        }
        nulls = 0;
        if (PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) break;
    }
    PQexitPipelineMode(conn_);
}

void PgSession::ExecuteLater(const QString& sql, const QVariantList& params,
                             const FailureHandler& onFailure) {
    SendLater();
    later_ = LaterWrite{sql, params, onFailure};
}

void PgSession::TakeLater(const LaterWrite& write) {
    Result written(PQgetResult(conn_));
    PQclear(PQgetResult(conn_));  // the end of the write's results
    const ExecStatusType status = PQresultStatus(written.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const Failure failure = FailureOf(written.get(), false);
    written.reset();
    EndPipeline();
    HandingFailure([&] { RaiseFailure(failure, kWriteFailed, location_.Display()); },
                   write.onFailure);
}

void PgSession::SendLater() {
    if (!later_) return;
    const LaterWrite write = std::move(*later_);
    later_.reset();
    HandingFailure([&] { Execute(write.sql, write.params); }, write.onFailure);
}

void PgSession::Begin() {
    // The BEGIN goes out with the first statement (a connection lost meanwhile is opened again
    // then, since nothing of the transaction was sent).
    MakeReady();
    inTransaction_ = true;
    beginPending_ = true;
    watched_ = relied_ = false;
}

void PgSession::Commit() {
    const QString context = QStringLiteral("提交事务失败");
    // A COMMIT that fails ends the transaction as well: the server rolls it back.
    inTransaction_ = false;
    if (later_) {
        const LaterWrite write = std::move(*later_);
        later_.reset();
        CommitWith(write, context);
        return;
    }
    if (std::exchange(beginPending_, false)) return;  // nothing was sent
    Result result(Run(QStringLiteral("COMMIT"), {}, context));
    // A transaction in which a statement failed ends in a rollback, not in a commit.
    if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
        throw ComponentError(kDatabaseErrorSource,
                             context + QStringLiteral("：事务中有语句失败，事务已经回滚"));
}

void PgSession::Rollback() {
    const bool connected = conn_ && PQstatus(conn_) == CONNECTION_OK;
    inTransaction_ = false;
    later_.reset();
    if (std::exchange(beginPending_, false)) return;  // nothing was sent
    // A lost connection has rolled back on the server already.
    if (connected) PQclear(Run(QStringLiteral("ROLLBACK"), {}, QStringLiteral("回滚事务失败")));
}

void PgSession::CommitWith(const LaterWrite& write, const QString& context) {
    // The COMMIT did not run: the transaction stays open, failed, until it is rolled back.
    const auto rollBack = [this] {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
    };
    if (relied_) {
        // What the transaction relies on is confirmed before anything is committed.
        try {
            SendBegin(context);
        } catch (const ComponentError&) {
            rollBack();
            throw;
        }
    }
    const Parameters p(write.params);
    const QString name = write.params.isEmpty() ? QString() : PreparedName(write.sql, context);
    PrepareTransactionStatements(context);
    const bool begin = QueueBegin(context);
    if (!begin && !PQenterPipelineMode(conn_)) FailPipeline(context);
    const bool sent = SendStatement(write.sql, p, name) &&
                      PQsendQueryPrepared(conn_, kCommitName, 0, nullptr, nullptr, nullptr, 0) &&
                      PQpipelineSync(conn_);
    if (!sent) FailPipeline(context);
    if (begin) TakeBegin(context);
    try {
        TakeLater(write);
    } catch (const ComponentError&) {
        rollBack();
        throw;
    }
    Result committed(PQgetResult(conn_));
    EndPipeline();
    if (PQresultStatus(committed.get()) != PGRES_COMMAND_OK) Fail(committed.get(), context);
    if (qstrcmp(PQcmdStatus(committed.get()), "COMMIT") != 0)
        throw ComponentError(kDatabaseErrorSource,
                             context + QStringLiteral("：事务中有语句失败，事务已经回滚"));
}

}  // namespace tessarin::db
