// A PostgreSQL session's transactions: the BEGIN goes out with the first statement, and the
// writes held back go out with the statement after them or with the COMMIT, each time in one
// round trip (libpq's pipeline mode).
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
constexpr const char* kCommitName = "tx_commit";
// Writes held back beyond this many go out at once, so that a long run of them neither grows
// without end nor fills the server's answers while none is read.
constexpr size_t kMaxLater = 500;
}  // namespace

void PgSession::PrepareTransactionStatements(const QString& context) {
    if (ownPrepared_) return;
    const std::pair<const char*, const char*> statements[] = {{kBeginName, "BEGIN"},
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
    if (!PQsendQueryPrepared(conn_, kBeginName, 0, nullptr, nullptr, nullptr, 0))
        FailPipeline(context);
    return true;
}

void PgSession::TakeBegin(const QString& context) {
    Result begun(PQgetResult(conn_));
    if (begun && PQresultStatus(begun.get()) == PGRES_COMMAND_OK) {
        PQclear(PQgetResult(conn_));  // the end of the BEGIN's results
        beginPending_ = false;
        return;
    }
    const Failure failure = FailureOf(begun.get(), false);
    begun.reset();
    EndPipeline();
    RaiseFailure(failure, context, location_.Display());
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
    later_.push_back(LaterWrite{sql, params, onFailure});
    if (later_.size() >= kMaxLater) SendLater();
}

void PgSession::PrepareLater(const QString& context) {
    // Preparing one may start the prepared set afresh, so every name is looked up again.
    for (int pass = 0; pass < 2; ++pass) {
        bool all = true;
        for (const LaterWrite& write : later_)
            if (!write.params.isEmpty() && !prepared_.contains(write.sql)) {
                PreparedName(write.sql, context);
                all = false;
            }
        if (all) return;
    }
}

bool PgSession::QueueLater(const std::vector<LaterWrite>& writes, bool begin,
                           const QString& context) {
    if (writes.empty()) return begin;
    if (!begin && !PQenterPipelineMode(conn_)) FailPipeline(context);
    for (const LaterWrite& write : writes) {
        const Parameters values(write.params);
        const QString name = write.params.isEmpty() ? QString() : prepared_.value(write.sql);
        if (!SendStatement(write.sql, values, name)) FailPipeline(context);
    }
    return true;
}

void PgSession::TakeLater(const std::vector<LaterWrite>& writes) {
    for (const LaterWrite& write : writes) {
        Result written(PQgetResult(conn_));
        // A query's rows may come one at a time (libpq keeps single-row mode for it).
        while (written && PQresultStatus(written.get()) == PGRES_SINGLE_TUPLE)
            written.reset(PQgetResult(conn_));
        PQclear(PQgetResult(conn_));  // the end of the write's results
        const ExecStatusType status = PQresultStatus(written.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) continue;
        const Failure failure = FailureOf(written.get(), false);
        written.reset();
        EndPipeline();
        HandingFailure([&] { RaiseFailure(failure, kWriteFailed, location_.Display()); },
                       write.onFailure);
    }
}

void PgSession::SendLater() {
    if (later_.empty()) return;
    PrepareLater(kWriteFailed);
    std::vector<LaterWrite> writes = std::exchange(later_, {});
    const bool begin = QueueBegin(kWriteFailed);
    QueueLater(writes, begin, kWriteFailed);
    if (!PQpipelineSync(conn_)) FailPipeline(kWriteFailed);
    if (begin) TakeBegin(kWriteFailed);
    TakeLater(writes);
    EndPipeline();
}

void PgSession::Begin() {
    // The BEGIN goes out with the first statement (a connection lost meanwhile is opened again
    // then, since nothing of the transaction was sent).
    MakeReady();
    inTransaction_ = true;
    beginPending_ = true;
}

void PgSession::Commit() {
    const QString context = QStringLiteral("提交事务失败");
    // A COMMIT that fails ends the transaction as well: the server rolls it back.
    inTransaction_ = false;
    if (!later_.empty()) {
        CommitWithLater(context);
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
    later_.clear();
    if (std::exchange(beginPending_, false)) return;  // nothing was sent
    // A lost connection has rolled back on the server already.
    if (connected) PQclear(Run(QStringLiteral("ROLLBACK"), {}, QStringLiteral("回滚事务失败")));
}

void PgSession::CommitWithLater(const QString& context) {
    // The COMMIT did not run: the transaction stays open, failed, until it is rolled back.
    const auto rollBack = [this] {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
    };
    PrepareLater(context);
    PrepareTransactionStatements(context);
    std::vector<LaterWrite> writes = std::exchange(later_, {});
    const bool begin = QueueBegin(context);
    QueueLater(writes, begin, context);
    const bool sent = PQsendQueryPrepared(conn_, kCommitName, 0, nullptr, nullptr, nullptr, 0) &&
                      PQpipelineSync(conn_);
    if (!sent) FailPipeline(context);
    if (begin) TakeBegin(context);
    try {
        TakeLater(writes);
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
