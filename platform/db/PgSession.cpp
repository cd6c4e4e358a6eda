/*
 * Runs statements on one libpq connection and streams their rows back one at a time. An operation
 * first makes sure that the connection stands, then sends its statement together with a BEGIN or
 * writes still held back, and takes the results in the order they were sent. The rows object reads
 * from the session's connection, so it has to be finished or destroyed before the next statement
 * goes out; finishing it also closes the pipeline or rolls back the read-only transaction. Server
 * errors are sorted into failure kinds by their SQLSTATE, and lost connections are reopened where
 * nothing is lost by it.
 */
#include "db/PgSession.h"

#include <poll.h>

#include <QDate>
#include <QLocale>
#include <utility>
#include <vector>

#include "db/HandedInReaders.h"
#include "db/PgConnect.h"
#include "db/PgResults.h"
#include "db/Placeholders.h"

namespace tessarin::db {

namespace {

using pg::kReadFailed;
using pg::kWriteFailed;
using pg::Parameters;
using pg::Result;

const QString kHandedInSavepoint = QStringLiteral("tessarin_handed_in");
// Counts the texts in prepared_: the 257th different text empties the set and starts it again.
constexpr qsizetype kMaxPrepared = 256;

// Type identifiers of the built-in types that read as numbers.
enum PgType : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700
};

// The rows of one statement sent in single-row mode. When the rows end, are left unread or
// fail, the rest of the results is drained and `end` runs (the end of a read-only
// transaction).
class PgRows final : public RowSource {
public:
    // A statement handed in brings its text, to show where it failed.
    PgRows(PgSession& session, std::function<void()> end, const QString* handedIn = nullptr)
        : session_(session),
          end_(std::move(end)),
          handedIn_(handedIn != nullptr),
          statement_(handedIn ? *handedIn : QString()) {
        // The first result is fetched here, so that a failing statement is reported before any row
        // is asked for and the names are known at once. A constructor that throws gets no
        // destructor call, which is why FailWith drains the results and runs `end` itself.
        Result first(PQgetResult(session_.Handle()));
        if (!first) {
            Finish();
            return;
        }
        const ExecStatusType status = PQresultStatus(first.get());
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            FailWith(first.get());
        // A query without rows still answers a result that carries its columns, so the names are
        // filled in that case too.
        for (int i = 0; i < PQnfields(first.get()); ++i)
            names_ << QString::fromUtf8(PQfname(first.get(), i));
        // The first row waits in pending_ for the first Next(). Any other status that gets here
        // means there are no rows to stream, and the connection is freed at once.
        if (status == PGRES_SINGLE_TUPLE)
            pending_ = std::move(first);
        else
            Finish();
    }
    ~PgRows() override {
        try {
            Finish();
        } catch (...) {
            // The statement's rows were left unread; the next operation reports a broken
            // connection itself.
        }
    }

    const QStringList& Names() const override { return names_; }

    // Moves to the next row and frees the one before it, so a view that Utf8 gave into the old row
    // must not be used after this call.
    bool Next() override {
        if (pending_) {
            row_ = std::move(pending_);
            return true;
        }
        row_.reset();
        // Once the results are drained the connection may already serve another statement, whose
        // results must not be taken here.
        if (done_) return false;
        Result next(PQgetResult(session_.Handle()));
        if (!next) {
            Finish();
            return false;
        }
        switch (PQresultStatus(next.get())) {
            case PGRES_SINGLE_TUPLE:
                row_ = std::move(next);
                return true;
            case PGRES_TUPLES_OK:
            case PGRES_COMMAND_OK:
                Finish();
                return false;
            default:
                FailWith(next.get());
        }
    }

    // Reads a field of the current row, after Next() has answered true. In single-row mode each
    // result holds one row, hence the row number 0. Values arrive as text and are parsed by their
    // column type; a NULL becomes an invalid QVariant.
    QVariant Value(int field) const override {
        const PGresult* r = row_.get();
        if (PQgetisnull(r, 0, field)) return {};
        const char* text = PQgetvalue(r, 0, field);
        switch (PQftype(r, field)) {
            case kBool:
                return text[0] == 't';
            case kInt2:
            case kInt4:
                return QByteArray::fromRawData(text, PQgetlength(r, 0, field)).toInt();
            case kInt8:
            case kOid:
                // An oid is unsigned and reaches 4294967295, which does not fit an int, so it is
                // read as 64 bits like an int8.
                return QByteArray::fromRawData(text, PQgetlength(r, 0, field)).toLongLong();
            case kFloat4:
            case kFloat8:
            case kNumeric:
                // A numeric also becomes a double, which holds about 15 significant digits.
                return QByteArray::fromRawData(text, PQgetlength(r, 0, field)).toDouble();
            default:
                return QString::fromUtf8(text, PQgetlength(r, 0, field));
        }
    }

    // Gives the field as text, without a copy where the server's text already reads as wanted. A
    // NULL and an empty text both come out empty here; Value tells them apart.
    QByteArrayView Utf8(int field) const override {
        switch (PQftype(row_.get(), field)) {
            case kBool:
            case kFloat4:
            case kFloat8:
            case kNumeric:
                // As the value reads: 20 for 20.0, true for t.
                converted_.resize(names_.size());
                // Each field has its own buffer, so the views of two fields of one row do not
                // overwrite each other. A view lasts until the same field is converted again.
                converted_[field] = Value(field).toString().toUtf8();
                return converted_[field];
            default:
                return {PQgetvalue(row_.get(), 0, field), PQgetlength(row_.get(), 0, field)};
        }
    }

private:
    // PQgetResult answers null at the end of one statement's results. In a pipeline the sync is
    // still to be read after that, which is left to `end_`.
    void Drain() {
        while (PGresult* r = PQgetResult(session_.Handle())) PQclear(r);
    }
    // Runs its work once, however often it is called. done_ is set first, so that a failure in
    // `end_` does not make the destructor run it a second time.
    void Finish() {
        if (done_) return;
        done_ = true;
        Drain();
        if (end_) std::exchange(end_, nullptr)();
    }
    [[noreturn]] void FailWith(const PGresult* failed) {
        // Taken before Finish(), because the rollback there uses the connection again, and the
        // kind of failure depends on the connection's state.
        const Failure failure = session_.FailureOf(failed, handedIn_);
        row_.reset();
        pending_.reset();
        try {
            Finish();
        } catch (...) {
            // The statement's own failure is the one to report.
        }
        if (handedIn_) session_.FailHandedIn(failure, statement_);
        RaiseFailure(failure, kReadFailed, session_.Where());
    }

    // Held by reference, so the session must outlive its rows.
    PgSession& session_;
    // Closes the pipeline or the read-only transaction; empty when there is nothing to close.
    std::function<void()> end_;
    bool handedIn_;
    QString statement_;
    bool done_ = false;
    QStringList names_;
    // The row that the constructor fetched and Next() has not handed out yet.
    Result pending_;
    // The current row; Value and Utf8 read from it.
    Result row_;
    // Texts made by Utf8, one per field; mutable because Utf8 is const.
    mutable std::vector<QByteArray> converted_;
};

// An identifier cannot travel as a parameter, so the name is limited to ASCII letters, digits and
// underscores, does not start with a digit and keeps to PostgreSQL's 63 characters. "acct_2"
// passes, "2_acct" does not; the test below 128 keeps out Chinese characters, which count as
// letters for Qt.
bool IsPlainDatabaseName(const QString& name) {
    if (name.isEmpty() || name.size() > 63 || name[0].isDigit()) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_') return false;
    return true;
}

// What the user reads when a connection cannot be made.
ComponentError ConnectFailure(const ServerLocation& loc, const QString& text) {
    // A failed connection leaves only a message text and no result with an SQLSTATE, so the cause
    // is recognised by its English wording. A text that matches nothing gets the general message
    // at the end, with the server's words below it.
    if (text.contains(u"password authentication failed") ||
        text.contains(u"no password supplied") || text.contains(u"password is required"))
        return ComponentError(kDatabaseErrorSource,
                              QStringLiteral("用户'%1'的密码不正确，不能连接数据库服务器'%2'")
                                  .arg(loc.user, loc.ServerName()));
    if (text.contains(u"database \"") && text.contains(u"does not exist"))
        return ComponentError(kDatabaseErrorSource,
                              QStringLiteral("账套数据库'%1'不存在").arg(loc.Display()));
    if (text.contains(u"role \"") && text.contains(u"does not exist"))
        return ComponentError(
            kDatabaseErrorSource,
            QStringLiteral("数据库服务器'%1'上没有用户'%2'").arg(loc.ServerName(), loc.user));
    // What failed in Chinese; the server's own words below it.
    const bool unreachable =
        text.contains(u"could not connect") || text.contains(u"Connection refused") ||
        text.contains(u"No such file or directory") || text.contains(u"timeout expired") ||
        text.contains(u"could not translate host name") || text.contains(u"No route to host");
    const QString what =
        unreachable
            ? QStringLiteral(
                  "不能连接数据库服务器'%1'：服务器没有运行、地址或端口不对，或者网络不通。")
                  .arg(loc.ServerName())
            : QStringLiteral("不能连接数据库服务器'%1'的数据库'%2'。")
                  .arg(loc.ServerName(), loc.database);
    // The server's words, which may run over lines, as one detail line.
    return ComponentError(kDatabaseErrorSource,
                          what + QStringLiteral("\n服务器的信息：") + text.simplified());
}

// Whether the server sent something, or closed the connection, while the session waited.
bool HasInput(PGconn* conn) {
    // With a timeout of 0 poll answers at once. A hang-up is reported even though only POLLIN is
    // asked for, and an error of poll itself (-1) counts as input too, so that the caller's read
    // finds out the state.
    pollfd socket{PQsocket(conn), POLLIN, 0};
    return poll(&socket, 1, 0) != 0;
}

}  // namespace

PgSession::PgSession(ServerLocation location) : location_(std::move(location)) {
    Connect();
}

PgSession::~PgSession() {
    Disconnect();
}

// Prepared statements live in the server's session and end with it, so their names are forgotten
// along with the connection. beginPending_ is not touched here; MakeReady carries it over to the
// new connection.
void PgSession::Disconnect() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
    ownPrepared_ = false;
    inTransaction_ = false;
    later_.clear();
}

QString PgSession::Clean(QString text) const {
    // Only a password of four or more characters is masked: replacing an empty or very short one
    // would put stars all through the ordinary words of the message.
    if (location_.password.size() >= 4) text.replace(location_.password, QStringLiteral("******"));
    return text.trimmed();
}

// Opens a fresh connection and gives it the session's settings. beginPending_ must be false by
// now: otherwise the first Run would send the transaction's BEGIN ahead of the settings.
void PgSession::Connect() {
    Disconnect();
    conn_ = pg::ConnectTo(location_);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // Copied before Disconnect, because PQerrorMessage points into the connection that
        // PQfinish frees. A failed connection also has to be finished.
        const QString text = Clean(QString::fromUtf8(conn_ ? PQerrorMessage(conn_) : ""));
        Disconnect();
        throw ConnectFailure(location_, text);
    }
    // Without a processor of its own libpq prints the server's notices to stderr.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    RefuseSuperuser();
    const QString context = QStringLiteral("不能设置数据库连接");
    PQclear(Run(QStringLiteral("SET client_min_messages = warning"), {}, context));
    PQclear(Run(QStringLiteral("SET standard_conforming_strings = on"), {}, context));
    // Uses the stored value, so that a reopened connection keeps what SetLockTimeout last set;
    // until then it is 20000 ms.
    PQclear(Run(QStringLiteral("SET lock_timeout = %1").arg(lockTimeoutMs_), {}, context));
    CheckSettings();
}

void PgSession::RefuseSuperuser() {
    // A superuser passes every right: a statement handed in could read the server's files.
    const char* super = PQparameterStatus(conn_, "is_superuser");
    if (!super || qstrcmp(super, "off") == 0) return;
    // The names are qualified with pg_catalog, so that the search path cannot lead them to other
    // tables or functions.
    Result owner(PQexec(conn_,
                        "SELECT pg_catalog.pg_get_userbyid(d.datdba), r.rolsuper "
                        "FROM pg_catalog.pg_database d JOIN pg_catalog.pg_roles r ON r.oid = "
                        "d.datdba WHERE d.datname = pg_catalog.current_database()"));
    // The owner is suggested only when it is no superuser itself ('f'), since otherwise that login
    // would be refused in the same way.
    const bool ownerUsable = PQresultStatus(owner.get()) == PGRES_TUPLES_OK &&
                             PQntuples(owner.get()) == 1 && PQgetvalue(owner.get(), 0, 1)[0] == 'f';
    const QString ownerName =
        ownerUsable ? QString::fromUtf8(PQgetvalue(owner.get(), 0, 0)) : QString();
    owner.reset();
    Disconnect();
    const QString refused =
        QStringLiteral("'%1'是数据库服务器'%2'的超级用户，账套不能用超级用户连接：")
            .arg(location_.user, location_.ServerName());
    throw ComponentError(
        kDatabaseErrorSource,
        ownerUsable ? refused + QStringLiteral("请用账套数据库的所有者'%1'登录").arg(ownerName)
                    : refused + QStringLiteral("请用账套自己的登录角色（不是超级用户）登录，"
                                               "可以用 tessarin-admin create-demo --admin 建立"));
}

// The server reports each change of this setting and libpq keeps the last value, so the check
// costs no round trip and can run before every operation. A value that was not reported is refused
// like "off".
void PgSession::CheckSettings() {
    // A backslash in a literal must stay a character: with the setting off, a typed \' would
    // end the literal.
    const char* conforming = PQparameterStatus(conn_, "standard_conforming_strings");
    if (conforming && qstrcmp(conforming, "on") == 0) return;
    // With the connection gone, the next operation outside a transaction opens a new one instead
    // of going on with the changed setting.
    Disconnect();
    throw ComponentError(
        kDatabaseErrorSource,
        QStringLiteral("数据库连接的standard_conforming_strings设置不是on，不能使用账套数据库'%1'")
            .arg(location_.Display()));
}

void PgSession::MakeReady() {
    // While the BEGIN is still held back the server knows of no transaction, so the connection can
    // be replaced without losing work done in one.
    const bool nothingSent = !inTransaction_ || beginPending_;
    if (conn_ && nothingSent && PQstatus(conn_) == CONNECTION_OK && HasInput(conn_)) {
        // A server that restarted has closed the socket (after a last message): reading it
        // tells.
        PQconsumeInput(conn_);
        // The first read may bring only the server's last message; the second can then meet the
        // end of the stream, which makes PQstatus report the connection as bad.
        PQconsumeInput(conn_);
    }
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
        CheckSettings();
        return;
    }
    if (!nothingSent) return;  // the running transaction reports the loss itself
    // The new connection's own settings go out before the transaction's BEGIN.
    const bool pending = std::exchange(beginPending_, false);
    try {
        Connect();
        // Connect went through Disconnect, which cleared inTransaction_. A transaction whose BEGIN
        // was not sent goes on with the new connection.
        beginPending_ = inTransaction_ = pending;
    } catch (const ComponentError& e) {
        beginPending_ = pending;
        throw ComponentError(
            kDatabaseErrorSource,
            QStringLiteral("数据库服务器'%1'已经重新启动或者停止，不能重新连接\n%2")
                .arg(location_.ServerName(), e.Description()));
    }
}

// Whether a repeat is allowed is settled before work runs, because work itself sends the BEGIN and
// empties later_. Work may run twice, so it has to build everything it needs anew each time; a
// failure of the second run goes to the caller.
template <class Work>
auto PgSession::Retrying(bool mayRepeat, Work work) -> decltype(work()) {
    MakeReady();
    // A write held back goes out with this work: lost with the connection, it is not repeated.
    const bool outside = (!inTransaction_ || beginPending_) && later_.empty();
    try {
        return work();
    } catch (const ComponentError&) {
        // An error on a connection that still stands is the statement's own and would only come
        // again.
        if (!mayRepeat || !outside || (conn_ && PQstatus(conn_) == CONNECTION_OK)) throw;
    }
    MakeReady();
    return work();
}

// Sorts a failure by its SQLSTATE. The order counts: exact codes come before the class they belong
// to, so 23505 is a Duplicate while another code such as 23514 falls through to RuleViolated.
Failure PgSession::FailureOf(const PGresult* result, bool handedIn) const {
    const QString detail =
        Clean(QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_)));
    // Looked at first, since a failure that libpq itself reports for a lost connection has no
    // SQLSTATE.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return {FailureKind::ConnectionLost, detail};
    const QString state =
        QString::fromLatin1(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    if (state == u"23505") return {FailureKind::Duplicate, detail};
    if (state == u"23502") return {FailureKind::MissingValue, detail};
    if (state == u"23503") return {FailureKind::BrokenReference, detail};
    if (state.startsWith(u"23")) return {FailureKind::RuleViolated, detail};
    // Lock timeout, deadlock and serialization failure: in all three another transaction was in
    // the way.
    if (state == u"55P03" || state == u"40P01" || state == u"40001")
        return {FailureKind::Locked, detail};
    // A statement cancelled by statement_timeout ends with this code.
    if (state == u"57014") return {FailureKind::TimedOut, detail};
    if (state == u"25006") return {FailureKind::NotReadOnly, detail};
    if (state == u"42501") return {FailureKind::NoRight, detail};
    if (state.startsWith(u"08") || state.startsWith(u"57P"))
        return {FailureKind::ConnectionLost, detail};
    // The finer kinds below, and the position in the text, are told only for statements handed in.
    if (!handedIn) return {FailureKind::Other, detail};
    // The server gives several commands in one text the code of a syntax error, so "SELECT 1;
    // DELETE FROM x" is told apart by the message, before the general case of 42601.
    if (state == u"42601" && detail.contains(u"multiple commands"))
        return {FailureKind::NotReadOnly, detail};
    // Counted in characters from 1; 0 when the server named no position.
    const int position = QByteArray(PQresultErrorField(result, PG_DIAG_STATEMENT_POSITION)).toInt();
    if (state == u"42601") return {FailureKind::BadSyntax, detail, position};
    // An unknown table, column, function or schema. Has to stand before the test for the whole
    // class 42.
    if (state == u"42P01" || state == u"42703" || state == u"42883" || state == u"3F000")
        return {FailureKind::UnknownName, detail, position};
    if (state.startsWith(u"22")) return {FailureKind::BadValue, detail, position};
    if (state.startsWith(u"42")) return {FailureKind::BadStatement, detail, position};
    return {FailureKind::Other, detail, position};
}

void PgSession::Fail(const PGresult* result, const QString& context, bool handedIn) {
    RaiseFailure(FailureOf(result, handedIn), context, location_.Display());
}

void PgSession::FailHandedIn(const Failure& failure, const QString& sql) const {
    RaiseHandedInFailure(failure, kReadFailed, location_.Display(), sql);
}

// Answers the name under which the statement is prepared on this connection, preparing it on first
// use. The key is the text as the caller wrote it, before its placeholders are numbered. A name
// taken earlier may be void after this call, because a full set is dropped as a whole.
QString PgSession::PreparedName(const QString& sql, const QString& context) {
    const auto found = prepared_.constFind(sql);
    if (found != prepared_.constEnd()) return *found;
    if (prepared_.size() >= kMaxPrepared) {
        // Texts that vary without end: start the set afresh rather than let it grow.
        PQclear(Run(QStringLiteral("DEALLOCATE ALL"), {}, context));
        prepared_.clear();
        // DEALLOCATE ALL also dropped the statements that the transactions use, so they have to be
        // prepared again.
        ownPrepared_ = false;
    }
    // The set only grows between two clearings, so the size gives a free name: t1 for an empty
    // set, t256 for the last one before it is full.
    const QString name = QStringLiteral("t%1").arg(prepared_.size() + 1);
    Result prepared(PQprepare(conn_, name.toUtf8().constData(),
                              NumberedPlaceholders(sql).toUtf8().constData(), 0, nullptr));
    // Raised before the insert, so a statement that failed to prepare is not taken for a prepared
    // one the next time.
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) Fail(prepared.get(), context);
    prepared_.insert(sql, name);
    return name;
}

// An empty name means a statement without parameters: its text is sent and `values` is ignored.
// PQsendQueryParams is used even then, because PQsendQuery is not allowed in pipeline mode.
bool PgSession::SendStatement(const QString& sql, const pg::Parameters& values,
                              const QString& name) {
    return name.isEmpty() ? PQsendQueryParams(conn_, sql.toUtf8().constData(), 0, nullptr, nullptr,
                                              nullptr, nullptr, 0)
                          : PQsendQueryPrepared(conn_, name.toUtf8().constData(), values.Count(),
                                                values.Values(), nullptr, nullptr, 0);
}

// Sends the BEGIN, the writes held back and then this statement, and takes the results of all but
// the last. The caller reads the statement's own results and, when the answer is true, must call
// EndPipeline after them.
bool PgSession::Send(const QString& sql, const QVariantList& params, const QString& context,
                     bool rowByRow) {
    const Parameters p(params);
    // Prepared before a pipeline opens: preparing waits for its answer. Preparing one may
    // start the prepared set afresh, so the statement is looked up again after the writes.
    PrepareLater(context);
    // Example with 256 texts in the set, the held-back writes among them: a new sql drops them all
    // and becomes t1, the second PrepareLater prepares the writes again as t2 and on, and the last
    // lookup gives the name that is valid then.
    QString name = params.isEmpty() ? QString() : PreparedName(sql, context);
    PrepareLater(context);
    if (!name.isEmpty()) name = PreparedName(sql, context);
    // Moved out of later_ before anything is sent, so that a failure on the way does not leave
    // them to go out again with another statement.
    std::vector<LaterWrite> writes = std::exchange(later_, {});
    const bool begin = QueueBegin(context);
    const bool pipelined = QueueLater(writes, begin, context);
    const bool sent = SendStatement(sql, p, name);
    // The sync ends the batch and makes the server answer it; without it the results below would
    // be waited for in vain.
    if (pipelined && (!sent || !PQpipelineSync(conn_))) FailPipeline(context);
    if (!sent) Fail(nullptr, context);
    // Results come in the order of sending, so those of the BEGIN and the writes must be taken
    // before the statement's own.
    if (begin) TakeBegin(context);
    TakeLater(writes);
    // Applies to the statement whose results come next, so it has to follow TakeLater and precede
    // the first PQgetResult for this statement.
    if (rowByRow) PQsetSingleRowMode(conn_);
    return pipelined;
}

// Runs one statement to its end and hands its result to the caller, who must clear it. Anything
// but success is raised, so a returned result is never null.
PGresult* PgSession::Run(const QString& sql, const QVariantList& params, const QString& context) {
    Result result;
    if (beginPending_ || !later_.empty()) {
        Send(sql, params, context, false);
        result.reset(PQgetResult(conn_));
        // Closed before the status is looked at, so that a failure is raised with the connection
        // out of pipeline mode.
        EndPipeline();
    } else {
        const Parameters p(params);
        result.reset(params.isEmpty()
                         ? PQexecParams(conn_, sql.toUtf8().constData(), 0, nullptr, nullptr,
                                        nullptr, nullptr, 0)
                         : PQexecPrepared(conn_, PreparedName(sql, context).toUtf8().constData(),
                                          p.Count(), p.Values(), nullptr, nullptr, 0));
    }
    // For a null result PQresultStatus answers a fatal error, and Fail then takes the connection's
    // own message.
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result.get(), context);
    return result.release();
}

// The rows object fetches its first result inside Retrying, so a connection found lost at that
// point is still opened again. Once rows are being read, a loss is reported through Next().
std::unique_ptr<RowSource> PgSession::Query(const QString& sql, const QVariantList& params) {
    return Retrying(true, [&]() -> std::unique_ptr<RowSource> {
        if (!Send(sql, params, kReadFailed)) return std::make_unique<PgRows>(*this, nullptr);
        return std::make_unique<PgRows>(*this, [this] { EndPipeline(); });
    });
}

std::unique_ptr<RowSource> PgSession::QueryHandedIn(const QString& sql, const QStringList& tables,
                                                    const QVariantList& params) {
    // The statement runs under the role that may read exactly its tables; being no member of
    // the login's role, it can neither read the login's other tables nor signal its sessions,
    // and without set_config it cannot change its role back.
    const HandedInReader* reader = ReaderOf(tables);
    if (!reader)
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("查询数据失败：没有只读取%1的查询角色")
                                 .arg(tables.join(QStringLiteral("、"))));
    const QString role = ReaderRole(location_.database, *reader);
    // The writes held back must go out before the savepoint and the change of role: otherwise the
    // rollback at the end would undo them.
    SendLater();
    return Retrying(true, [&]() -> std::unique_ptr<RowSource> {
        const bool nested = inTransaction_;
        if (nested) {
            PQclear(Run(QStringLiteral("SAVEPOINT ") + kHandedInSavepoint, {}, kReadFailed));
            // Holds from the savepoint on; rolling back to it lets the outer transaction write
            // again.
            PQclear(Run(QStringLiteral("SET TRANSACTION READ ONLY"), {}, kReadFailed));
        } else {
            PQclear(Run(QStringLiteral("BEGIN READ ONLY"), {}, kReadFailed));
        }
        // What the statement changed in the session goes with the rollback; a session lock
        // would outlive it and is let go.
        auto end = [this, nested] {
            // A lost connection has taken its transaction with it, so there is nothing to roll
            // back.
            if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
            if (nested) {
                PQclear(Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kHandedInSavepoint, {},
                            kReadFailed));
                // Rolling back to a savepoint keeps it defined; without the release, each further
                // statement handed in would leave one more behind.
                PQclear(Run(QStringLiteral("RELEASE SAVEPOINT ") + kHandedInSavepoint, {},
                            kReadFailed));
            } else {
                PQclear(Run(QStringLiteral("ROLLBACK"), {}, kReadFailed));
            }
            // Lets go of every session-level advisory lock of this connection, so no other code
            // may count on holding one across a statement handed in.
            PQclear(Run(QStringLiteral("SELECT pg_advisory_unlock_all()"), {}, kReadFailed));
            CheckSettings();
        };
        try {
            // SET LOCAL, here and for the role, ends with the rollback. The timeout is 30000 ms
            // unless SetHandedInTimeout changed it.
            PQclear(Run(QStringLiteral("SET LOCAL statement_timeout = %1").arg(handedInTimeoutMs_),
                        {}, kReadFailed));
            // Set before the text is prepared, so that the server parses, describes and runs it
            // under the reader role.
            SetReaderRole(role);
            // Prepared first: a statement that answers no rows is no query and never runs.
            const QByteArray text = (params.isEmpty() ? sql : NumberedPlaceholders(sql)).toUtf8();
            // The empty name is the server's unnamed statement, which the next one replaces; it
            // takes no place in prepared_.
            Result prepared(PQprepare(conn_, "", text.constData(), 0, nullptr));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
                FailHandedIn(FailureOf(prepared.get(), true), sql);
            Result described(PQdescribePrepared(conn_, ""));
            if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
                FailHandedIn(FailureOf(described.get(), true), sql);
            // An INSERT without RETURNING describes no columns and is turned away here. So is a
            // text whose parameters do not match the values: two placeholders with one value, for
            // example.
            if (PQnfields(described.get()) == 0 || PQnparams(described.get()) != int(params.size()))
                RaiseFailure({FailureKind::NotReadOnly, {}}, kReadFailed, location_.Display());
            const Parameters p(params);
            if (!PQsendQueryPrepared(conn_, "", p.Count(), p.Values(), nullptr, nullptr, 0))
                Fail(nullptr, kReadFailed, true);
            PQsetSingleRowMode(conn_);
        } catch (...) {
            // No rows object exists yet to run `end`, so a failure up to here has to roll back
            // itself before it is passed on.
            try {
                end();
            } catch (...) {
                // The statement's own failure is the one to report.
            }
            throw;
        }
        // From here the rows object runs `end`, even when its constructor fails. It copies the
        // text, so sql need not outlive this call.
        return std::make_unique<PgRows>(*this, end, &sql);
    });
}

// A role name cannot be a parameter, so libpq quotes it as an identifier; the quoted text is
// libpq's memory and is freed with PQfreemem.
void PgSession::SetReaderRole(const QString& role) {
    const QByteArray name = role.toUtf8();
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(
        PQescapeIdentifier(conn_, name.constData(), size_t(name.size())), PQfreemem);
    if (!quoted) Fail(nullptr, kReadFailed);
    Result set(PQexec(conn_, (QByteArray("SET LOCAL ROLE ") + quoted.get()).constData()));
    if (PQresultStatus(set.get()) == PGRES_COMMAND_OK) return;
    const Failure failure = FailureOf(set.get(), false);
    // A lost connection is reported as such and not as a missing role.
    if (failure.kind == FailureKind::ConnectionLost) RaiseFailure(failure, kReadFailed, Where());
    throw ComponentError(
        kDatabaseErrorSource,
        QStringLiteral("查询数据失败：账套数据库'%1'缺少查询角色'%2'，或者登录角色'%3'不能使用它；"
                       "请管理员建立账套的数据库角色（tessarin-admin create-demo --admin）\n%4")
            .arg(location_.database, role, location_.user, failure.detail));
}

int PgSession::Execute(const QString& sql, const QVariantList& params) {
    // A write that met a closed connection is not sent again: it may have been done.
    return Retrying(false, [&] {
        Result result(Run(sql, params, kWriteFailed));
        // PQcmdTuples answers the count as text: "3" gives 3, and the empty text of a statement
        // that counts no rows gives 0.
        return QByteArray(PQcmdTuples(result.get())).toInt();
    });
}

void PgSession::SetLockTimeout(int milliseconds) {
    // The writes held back still run under the old lock timeout.
    SendLater();
    Retrying(true, [&] {
        PQclear(Run(QStringLiteral("SET lock_timeout = %1").arg(milliseconds), {},
                    QStringLiteral("设置锁等待时间失败")));
    });
    // Kept only after the server took it, so that a refused value is not used for the next
    // connection.
    lockTimeoutMs_ = milliseconds;
}

void PgSession::CreateDatabaseIfMissing(const ServerLocation& location) {
    if (!IsPlainDatabaseName(location.database))
        throw ComponentError(
            kDatabaseErrorSource,
            QStringLiteral("数据库名'%1'只能由字母、数字和下划线组成").arg(location.database));
    // Connects to the server's "postgres" database, since the wanted one may not exist yet. This
    // login passes the same checks as any other, so a superuser is refused here too.
    PgSession admin(location.WithDatabase(QStringLiteral("postgres")));
    const QString context = QStringLiteral("不能创建数据库'%1'").arg(location.database);
    Result found(admin.Run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                           {location.database}, context));
    if (PQntuples(found.get()) > 0) return;
    // The name is checked above to be a plain identifier.
    Result created(PQexecParams(
        admin.conn_,
        QStringLiteral("CREATE DATABASE \"%1\"").arg(location.database).toUtf8().constData(), 0,
        nullptr, nullptr, nullptr, nullptr, 0));
    if (PQresultStatus(created.get()) == PGRES_COMMAND_OK) return;
    // The statement went past Run, which would have raised the failure at once, so that the code
    // for an existing database can be let through.
    const char* state = PQresultErrorField(created.get(), PG_DIAG_SQLSTATE);
    if (state && qstrcmp(state, "42P04") == 0) return;  // created by another at the same moment
    admin.Fail(created.get(), context);
}

}  // namespace tessarin::db
