#pragma once

#include <libpq-fe.h>

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

#include "db/Connection.h"
#include "db/Failure.h"
#include "db/Location.h"
#include "db/Session.h"

namespace tessarin::db {

namespace pg {
struct Parameters;
}

// A PostgreSQL database through libpq's extended protocol: every value travels as a
// parameter, one call runs one statement, the project's statements are prepared once per
// connection. standard_conforming_strings is on, or the connection is refused. A statement
// handed in runs alone in a READ ONLY transaction (a savepoint inside a running transaction)
// that is rolled back afterwards, with a statement timeout. A connection that the server
// closed is opened again once before the next operation. A transaction's BEGIN goes out with
// its first statement, in one round trip (libpq's pipeline mode), and the writes held back
// (ExecuteLater) go out with the statement after them or with the COMMIT (PgTransaction.cpp).
class PgSession final : public Session {
public:
    explicit PgSession(ServerLocation location);
    ~PgSession() override;

    // Creates the database of the location when it does not exist (a plain name only).
    static void CreateDatabaseIfMissing(const ServerLocation& location);

    std::unique_ptr<RowSource> Query(const QString& sql, const QVariantList& params) override;
    std::unique_ptr<RowSource> QueryHandedIn(const QString& sql, const QStringList& tables,
                                             const QVariantList& params) override;
    int Execute(const QString& sql, const QVariantList& params) override;
    void ExecuteLater(const QString& sql, const QVariantList& params,
                      const FailureHandler& onFailure) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void SetLockTimeout(int milliseconds) override;
    void SetHandedInTimeout(int milliseconds) override { handedInTimeoutMs_ = milliseconds; }
    bool OneStreamAtATime() const override { return true; }

    PGconn* Handle() const { return conn_; }
    QString Where() const { return location_.Display(); }
    // The failure of a result (or of the connection when result is null).
    Failure FailureOf(const PGresult* result, bool handedIn) const;
    [[noreturn]] void Fail(const PGresult* result, const QString& context, bool handedIn = false);
    // The failure of a statement handed in: what and where for the user, the server's text
    // (which may quote the data) to the log.
    [[noreturn]] void FailHandedIn(const Failure& failure, const QString& sql) const;

private:
    void Connect();
    void Disconnect();
    // Before an operation outside a transaction: a connection the server closed is opened
    // again, and a connection whose settings were changed is refused.
    void MakeReady();
    void CheckSettings();
    // A superuser is refused with the role to use instead.
    void RefuseSuperuser();
    // Runs work; when the connection was lost on the way and nothing is lost by it (outside a
    // transaction, a statement that only reads or starts one), opens it again and runs it once
    // more.
    template <class Work>
    auto Retrying(bool mayRepeat, Work work) -> decltype(work());
    // Sends one statement; its rows stream one at a time unless not rowByRow. Answers whether
    // it went out after the transaction's BEGIN, in a pipeline that the end of its rows must
    // close.
    bool Send(const QString& sql, const QVariantList& params, const QString& context,
              bool rowByRow = true);
    // With the transaction's BEGIN still to send: opens a pipeline and queues it there, so that
    // the statement sent next goes out with it. Answers whether it did.
    bool QueueBegin(const QString& context);
    // After the statement and the pipeline's sync went out: takes the BEGIN's result.
    void TakeBegin(const QString& context);
    // Prepares what a transaction's pipelines run besides its own statements, unless it is.
    void PrepareTransactionStatements(const QString& context);
    // Reads what is left of the pipeline up to its sync and leaves pipeline mode.
    void EndPipeline();
    // A pipeline that could not be sent whole: the connection starts afresh (the server rolls
    // back what it got of it).
    [[noreturn]] void FailPipeline(const QString& context);
    // A write held back until the next statement or the commit.
    struct LaterWrite {
        QString sql;
        QVariantList params;
        FailureHandler onFailure;
    };
    // Prepares the writes held back, before a pipeline opens.
    void PrepareLater(const QString& context);
    // Queues the writes in the pipeline, opening it unless the BEGIN did (`begin`). Answers
    // whether a pipeline is open.
    bool QueueLater(const std::vector<LaterWrite>& writes, bool begin, const QString& context);
    // After the writes went out in a pipeline: takes their results in order; the first failure
    // ends the pipeline and is raised through its handler.
    void TakeLater(const std::vector<LaterWrite>& writes);
    // Runs the writes held back on their own (before a statement that cannot take them along,
    // or when too many are held).
    void SendLater();
    // Sends one statement without waiting for it; name is its prepared name, or empty.
    bool SendStatement(const QString& sql, const pg::Parameters& values, const QString& name);
    // Sends the writes held back and the COMMIT in one round trip (with the BEGIN when it is
    // still to send).
    void CommitWithLater(const QString& context);
    // Runs one statement of the project without rows.
    PGresult* Run(const QString& sql, const QVariantList& params, const QString& context);
    QString PreparedName(const QString& sql, const QString& context);
    // Inside a statement handed in's transaction: sets the role it reads under.
    void SetReaderRole(const QString& role);
    QString Clean(QString text) const;

    ServerLocation location_;
    PGconn* conn_ = nullptr;
    QHash<QString, QString> prepared_;
    bool ownPrepared_ = false;  // PrepareTransactionStatements' statements
    bool inTransaction_ = false;
    bool beginPending_ = false;  // a transaction has begun whose BEGIN is not sent yet
    std::vector<LaterWrite> later_;
    int lockTimeoutMs_ = 20000;
    int handedInTimeoutMs_ = 30000;
};

}  // namespace tessarin::db
