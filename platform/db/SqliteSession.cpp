/*
 * Runs SQL over one SQLite connection that holds an account file and, attached as HalvicSystem,
 * its system file. The project's own statements are borrowed through Prepared, filled by Bind and
 * then stepped; SqliteRows takes charge of a statement before binding, so a failure on the way
 * still gives it back. A statement handed in is compiled apart under the ReadGuard authorizer, and
 * each of its steps is timed. Once the connection is open, SQLite's error codes become a Failure
 * kind in Classify. Rows refer to their session and its kept statements, so the session must
 * outlive them.
 */
#include "db/SqliteSession.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <utility>

#include "db/Failure.h"
#include "db/Location.h"

namespace tessarin::db {

namespace {

constexpr int kDefaultLockTimeoutMs = 20000;  // a busy shared file: wait, then say so
// Reaching this count makes Prepared drop every kept statement that is not lent. Lent ones stay,
// so the map can grow past the limit while many rows are open.
constexpr int kMaxKeptStatements = 256;
const QString kReadFailed = QStringLiteral("查询数据失败");
const QString kWriteFailed = QStringLiteral("写入数据失败");

// Two passes, the precise code first and then its low byte, which is the primary code.
// SQLITE_CONSTRAINT_UNIQUE is 2067 and matches at once; a trigger's RAISE(ABORT) gives 1811, which
// no case of the first switch takes, and 1811 & 0xff = 19 is SQLITE_CONSTRAINT, so it becomes
// RuleViolated. That is how the refusals of the BarCodeHistory triggers arrive here.
Failure Classify(int extended, const QString& detail) {
    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return {FailureKind::Duplicate, detail};
        case SQLITE_CONSTRAINT_NOTNULL:
            return {FailureKind::MissingValue, detail};
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return {FailureKind::BrokenReference, detail};
        default:
            break;
    }
    switch (extended & 0xff) {
        case SQLITE_CONSTRAINT:
            return {FailureKind::RuleViolated, detail};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {FailureKind::Locked, detail};
        case SQLITE_READONLY:
            return {FailureKind::ReadOnlyFile, detail};
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return {FailureKind::NotADatabase, detail};
        // The progress handler set in Step ends a statement with this code, so an interrupt is
        // reported as time running out.
        case SQLITE_INTERRUPT:
            return {FailureKind::TimedOut, detail};
        case SQLITE_AUTH:
            return {FailureKind::NoRight, detail};
        default:
            return {FailureKind::Other, detail};
    }
}

bool FileIsReadOnly(const QString& path) {
    // A file that nobody may write counts as read-only even for a user who could override it.
    const auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Either test is enough: the file is not writable for this user, or it carries no write bit
    // for owner, group or others.
    return !QFileInfo(path).isWritable() || !(QFile::permissions(path) & writeBits);
}

void CheckAccountFile(const QString& path, const QString& what, OpenMode mode) {
    const QFileInfo info(path);
    if (!info.exists()) {
        // A missing file is no error when it may be created, and the remaining checks need a file
        // to look at.
        if (mode == OpenMode::CreateIfMissing) return;
        throw ComponentError(kDatabaseErrorSource, what + u'\'' + path + QStringLiteral("'不存在"));
    }
    if (!info.isFile())
        throw ComponentError(kDatabaseErrorSource,
                             what + u'\'' + path + QStringLiteral("'不是文件"));
    // SQLite opens a write-protected file for reading even when asked for read and write, so
    // without this test the trouble would show up only at the first write.
    if (FileIsReadOnly(path))
        throw ComponentError(kDatabaseErrorSource,
                             what + u'\'' + path + QStringLiteral("'是只读文件，不能打开"));
}

// The rows of one prepared statement. A kept statement goes back to its session reset.
class SqliteRows final : public RowSource {
public:
    // The names are copied here because the statement is given up at the last row, while Names()
    // must still answer afterwards. The text buffers are sized once, one per column, for Utf8.
    SqliteRows(SqliteSession& session, sqlite3_stmt* statement, SqliteSession::Kept* kept,
               bool handedIn)
        : session_(session), statement_(statement), kept_(kept), handedIn_(handedIn) {
        const int n = sqlite3_column_count(statement);
        for (int i = 0; i < n; ++i) names_ << QString::fromUtf8(sqlite3_column_name(statement, i));
        numbers_.resize(n);
    }
    ~SqliteRows() override { Finish(); }

    const QStringList& Names() const override { return names_; }

    bool Next() override {
        // After the end or a failure the statement is gone, and further calls keep answering
        // false.
        if (!statement_) return false;
        const int rc = session_.Step(statement_, handedIn_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            // Giving the statement back at the last row, not in the destructor, ends its read on
            // the file and lets the next query of the same text borrow it even while this object
            // lives on.
            Finish();
            return false;
        }
        // The code and the statement's text are fetched before Finish, because Finish finalizes a
        // statement handed in and its text goes with it. Both failure calls throw, so no value is
        // returned past this point.
        const int code = sqlite3_extended_errcode(session_.Handle());
        const QString sql = handedIn_ ? QString::fromUtf8(sqlite3_sql(statement_)) : QString();
        Finish();
        if (handedIn_) session_.FailHandedIn(code, sql);
        session_.Fail(code, kReadFailed);
    }

    // The QVariant's type follows what SQLite stored in this row, not the column's declaration: a
    // flag comes back as a qlonglong 0 or 1, and a NULL as an invalid QVariant. Valid only after
    // Next has returned true.
    QVariant Value(int field) const override {
        switch (sqlite3_column_type(statement_, field)) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER:
                return QVariant::fromValue<qlonglong>(sqlite3_column_int64(statement_, field));
            case SQLITE_FLOAT:
                return sqlite3_column_double(statement_, field);
            case SQLITE_BLOB:
                return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, field)),
                                  sqlite3_column_bytes(statement_, field));
            default:
                return QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement_, field)),
                    sqlite3_column_bytes(statement_, field));
        }
    }

    // Gives the text without building a QString. The view points into SQLite's memory or into
    // numbers_, so it must be used before the next call of Next. A NULL gives an empty view.
    QByteArrayView Utf8(int field) const override {
        if (sqlite3_column_type(statement_, field) == SQLITE_FLOAT) {
            // A floating-point value is written with the fewest digits that read back to the same
            // number: 0.1 gives "0.1" and 2.0 gives "2", where SQLite's own text would be "2.0".
            // Each column has its own buffer, so views of several columns of one row hold side by
            // side.
            numbers_[field] = QString::number(sqlite3_column_double(statement_, field), 'g',
                                              QLocale::FloatingPointShortest)
                                  .toUtf8();
            return numbers_[field];
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, field));
        return {text, sqlite3_column_bytes(statement_, field)};
    }

private:
    void Finish() {
        if (!statement_) return;
        if (kept_) {
            // The reset ends the read and makes the statement ready to run again; clearing the
            // bindings frees the copied values. The lent mark falls last, when the statement is
            // fit for the next borrower.
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
            kept_->lent = false;
        } else {
            sqlite3_finalize(statement_);
        }
        statement_ = nullptr;
    }

    SqliteSession& session_;
    sqlite3_stmt* statement_;
    // Null when the statement belongs to these rows alone; Finish then finalizes it instead of
    // handing it back.
    SqliteSession::Kept* kept_;
    bool handedIn_;
    QStringList names_;
    mutable std::vector<QByteArray> numbers_;
};

// Lets a statement handed in read only the tables named, and nothing else happen.
struct ReadGuard {
    QSet<QString> allowed;  // "main.table" or "halvicsystem.table", lower case
    QString refusedTable;
    bool refusedAction = false;
    // Tables read without a column (count(*), EXISTS) and named without their database: SQLite
    // tells no database for them, and the name may be the statement's own common table
    // expression. They are looked up once the statement is prepared.
    QStringList unplaced;

    // Keeps the first refused table for the message and ignores later ones. A table of main is
    // named without its database, as callers name it; others keep the prefix.
    void Read(const QString& db, const QString& table) {
        if (allowed.contains((db + u'.' + table).toLower()) || !refusedTable.isEmpty()) return;
        refusedTable = db.compare(u"main", Qt::CaseInsensitive) == 0 ? table : db + u'.' + table;
    }

    // SQLite calls this while it compiles the statement, once for each action it finds. For
    // SQLITE_READ, first is the table and database the schema it was resolved in. Whatever is not
    // a select, a function call, a recursive query or a column read is denied, which makes the
    // compilation fail.
    static int Check(void* self, int action, const char* first, const char* second,
                     const char* database, const char*) {
        auto& guard = *static_cast<ReadGuard*>(self);
        switch (action) {
            case SQLITE_SELECT:
            case SQLITE_FUNCTION:
            case SQLITE_RECURSIVE:
                return SQLITE_OK;
            case SQLITE_READ: {
                const QString table = QString::fromUtf8(first ? first : "");
                if (!database) {
                    guard.unplaced << table;
                    return SQLITE_OK;
                }
                guard.Read(QString::fromUtf8(database), table);
                // Once one table has been refused, every later read that names its database is
                // denied too.
                return guard.refusedTable.isEmpty() ? SQLITE_OK : SQLITE_DENY;
            }
            default:
                guard.refusedAction = true;
                return SQLITE_DENY;
        }
    }

    // Places each table read without its database where SQLite finds a name without one:
    // temp, main, then the attached files. A name found nowhere is a common table expression.
    void PlaceUnplaced(sqlite3* db) {
        // SQLite lists main as 0 and temp as 1, hence the swap. With "Inventory" allowed, SELECT
        // count(*) FROM Inventory leaves "Inventory" unplaced; temp has no such table, main has,
        // and "main.inventory" passes. A common table expression that shares its name with a
        // stored table is checked as that table.
        QStringList schemas;
        for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) schemas << name;
        if (schemas.size() > 1) schemas.swapItemsAt(0, 1);  // temp before main
        for (const QString& table : std::exchange(unplaced, {})) {
            for (const QString& schema : schemas) {
                // Without a column name this call just tells whether the table exists in that
                // schema.
                if (sqlite3_table_column_metadata(
                        db, schema.toUtf8().constData(), table.toUtf8().constData(), nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK) {
                    Read(schema, table);
                    break;
                }
            }
        }
    }
};

}  // namespace

// The order matters: the file checks give clear messages before SQLite touches anything, the lock
// timeout is set before the first read, and the system file is attached only after the account
// file has proved readable.
SqliteSession::SqliteSession(const QString& path, OpenMode mode) : path_(path) {
    const QString accountWhat = QStringLiteral("账套数据库");
    const QString systemWhat = QStringLiteral("系统数据库");
    const QString systemPath = SystemFileOf(path);
    CheckAccountFile(path, accountWhat, mode);
    CheckAccountFile(systemPath, systemWhat, mode);

    int flags = SQLITE_OPEN_READWRITE;
    // Without the create flag SQLite reports a missing file instead of making an empty one.
    if (mode == OpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle that holds the error text, so the text is
        // read first and the handle closed after it.
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("不能打开账套数据库'%1'\n%2").arg(path, detail));
    }
    try {
        // Calls then return the extended codes themselves, which Classify needs when Bind passes
        // it a return value directly.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kDefaultLockTimeoutMs);
        // Opening reads nothing from the file. This query makes SQLite read the header, so that a
        // file of another kind or a locked one is found here.
        Probe("SELECT count(*) FROM sqlite_master", path, accountWhat);
        Probe("PRAGMA foreign_keys = ON", path, accountWhat);
        // The path is bound as a value, so an apostrophe in it needs no quoting.
        ExecuteIn(QStringLiteral("ATTACH DATABASE ? AS HalvicSystem"), {systemPath},
                  QStringLiteral("不能打开系统数据库'%1'").arg(systemPath));
        Probe("SELECT count(*) FROM HalvicSystem.sqlite_master", systemPath, systemWhat);
        // A write-ahead log makes a transaction that writes only the account file one commit
        // to one file; the system file keeps its rollback journal.
        Probe("PRAGMA main.journal_mode = WAL", path, accountWhat);
    } catch (...) {
        // The destructor does not run for a constructor that throws. The ATTACH statement may
        // already be kept, and sqlite3_close refuses to close while a statement remains.
        for (auto& [text, kept] : kept_) sqlite3_finalize(kept.statement);
        kept_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteSession::~SqliteSession() {
    for (auto& [text, kept] : kept_) sqlite3_finalize(kept.statement);
    if (db_) {
        // Autocommit is off while a transaction is open; whatever was not committed is rolled back
        // before closing.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
}

// Runs a fixed statement to its end and ignores its rows; a failure is told in terms of the file,
// since the user is opening it.
void SqliteSession::Probe(const char* sql, const QString& file, const QString& what) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Code and text are read before the finalize, which may replace them.
    const int code = sqlite3_extended_errcode(db_);
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK) return;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            throw ComponentError(kDatabaseErrorSource,
                                 what + u'\'' + file + QStringLiteral("'不是有效的数据库"));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw ComponentError(
                kDatabaseErrorSource,
                what + u'\'' + file + QStringLiteral("'正被其他用户锁定，请稍后再试"));
        default:
            throw ComponentError(kDatabaseErrorSource,
                                 QStringLiteral("不能打开%1'%2'\n%3").arg(what, file, detail));
    }
}

void SqliteSession::Fail(int code, const QString& context) const {
    RaiseFailure(Classify(code, QString::fromUtf8(sqlite3_errmsg(db_))), context, path_);
}

// Refines the kind Other by the start of SQLite's message or a phrase in it, and adds the place of
// the error when SQLite knows it.
void SqliteSession::FailHandedIn(int code, const QString& sql) const {
    Failure failure = Classify(code, QString::fromUtf8(sqlite3_errmsg(db_)));
    if (failure.kind == FailureKind::Other) {
        // SQLite tells a statement it cannot take only in its English text.
        if (failure.detail.startsWith(u"near ") || failure.detail.contains(u"syntax error") ||
            failure.detail.startsWith(u"incomplete input"))
            failure.kind = FailureKind::BadSyntax;
        else if (failure.detail.startsWith(u"no such "))
            failure.kind = FailureKind::UnknownName;
        else
            failure.kind = FailureKind::BadStatement;
    }
    const int offset = sqlite3_error_offset(db_);  // in bytes of the UTF-8 text
    // The user counts characters from 1, SQLite bytes from 0. After "SELECT ", one Chinese
    // character of three bytes and a blank, the offset is 7 + 3 + 1 = 11; those bytes decode to 9
    // characters, so the position is 10.
    if (offset >= 0)
        failure.position = int(QString::fromUtf8(sql.toUtf8().left(offset)).size()) + 1;
    RaiseHandedInFailure(failure, kReadFailed, path_, sql);
}

int SqliteSession::Step(sqlite3_stmt* statement, bool handedIn) {
    // The project's own statements run without a time limit.
    if (!handedIn) return sqlite3_step(statement);
    // A statement handed in gets its time for each step; SQLite stops it when that is over.
    handedInClock_.start();
    // The callback runs about every 1000 instructions of SQLite's virtual machine, and a result
    // other than 0 interrupts the step. The clock starts anew with each step, so time the caller
    // spends between rows is not counted.
    sqlite3_progress_handler(
        db_, 1000,
        [](void* self) -> int {
            auto& s = *static_cast<SqliteSession*>(self);
            return s.handedInClock_.elapsed() > s.handedInTimeoutMs_ ? 1 : 0;
        },
        this);
    const int rc = sqlite3_step(statement);
    // The handler belongs to the connection, so it is taken off again; otherwise it would also
    // stop the project's own statements.
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    return rc;
}

sqlite3_stmt* SqliteSession::Prepared(const QString& sql, Kept*& kept, const QString& context) {
    kept = nullptr;
    auto found = kept_.find(sql);
    // Two open results of the same text cannot share one statement, since each needs its own
    // position and values. The second caller falls through and gets a private one.
    if (found != kept_.end() && !found->second.lent) {
        kept = &found->second;
        kept->lent = true;
        return kept->statement;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, &tail) != SQLITE_OK)
        Fail(sqlite3_extended_errcode(db_), context);
    // No statement means the text was blank or a comment. A tail that is more than white space
    // means something follows the first statement, and it is refused rather than silently left
    // out.
    if (!statement ||
        !QByteArrayView(tail, utf8.constData() + utf8.size() - tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        throw ComponentError(kDatabaseErrorSource, QStringLiteral("一次只能执行一条语句"));
    }
    if (found != kept_.end()) return statement;  // the kept one is lent: this one is finalized
    if (kept_.size() >= kMaxKeptStatements) {
        // Lent entries are skipped because open rows hold pointers to them.
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (it->second.lent) {
                ++it;
                continue;
            }
            sqlite3_finalize(it->second.statement);
            it = kept_.erase(it);
        }
    }
    // The entry is born lent, as its first borrower takes it at once.
    kept = &kept_.emplace(sql, Kept{statement, true}).first->second;
    return statement;
}

void SqliteSession::Bind(sqlite3_stmt* statement, const QVariantList& params,
                         const QString& context) {
    const int expected = sqlite3_bind_parameter_count(statement);
    // SQLite would read a value left unbound as NULL, so a wrong count is stopped before anything
    // runs.
    if (expected != params.size())
        throw ComponentError(kDatabaseErrorSource, QStringLiteral("%1：语句需要%2个值，给出了%3个")
                                                       .arg(context)
                                                       .arg(expected)
                                                       .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // SQLite numbers its parameters from 1.
        const int at = i + 1;
        int rc;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(statement, at);
        } else {
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Long:
                case QMetaType::ULong:
                    // A bool goes in as 0 or 1, the form the account's flag columns use.
                    rc = sqlite3_bind_int64(statement, at, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(statement, at, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = v.toByteArray();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must, as the local
                    // array is gone before the statement runs. The text cases below rely on the
                    // same.
                    rc = sqlite3_bind_blob(statement, at, bytes.constData(),
                                           static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                    break;
                }
                // Dates are stored as text like 2024-03-05, which sorts and compares in date
                // order.
                case QMetaType::QDate:
                    rc = sqlite3_bind_text(
                        statement, at,
                        v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(), -1,
                        SQLITE_TRANSIENT);
                    break;
                default: {
                    const QByteArray text = v.toString().toUtf8();
                    rc = sqlite3_bind_text(statement, at, text.constData(),
                                           static_cast<int>(text.size()), SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) Fail(rc, context);
    }
}

std::unique_ptr<RowSource> SqliteSession::Query(const QString& sql, const QVariantList& params) {
    Kept* kept = nullptr;
    sqlite3_stmt* statement = Prepared(sql, kept, kReadFailed);
    // The rows take the statement before Bind, so that a failed Bind returns it through their
    // destructor.
    auto rows = std::make_unique<SqliteRows>(*this, statement, kept, false);
    Bind(statement, params, kReadFailed);
    return rows;
}

std::unique_ptr<RowSource> SqliteSession::QueryHandedIn(const QString& sql,
                                                        const QStringList& tables,
                                                        const QVariantList& params) {
    ReadGuard guard;
    // A bare name means the account file: "Inventory" becomes "main.inventory", while a name with
    // a dot keeps its own database.
    for (const QString& table : tables)
        guard.allowed.insert(
            (table.contains(u'.') ? table : QStringLiteral("main.") + table).toLower());
    const QByteArray utf8 = sql.toUtf8();
    const char* end = utf8.constData() + utf8.size();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    sqlite3_set_authorizer(db_, &ReadGuard::Check, &guard);
    const int rc =
        sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &statement, &tail);
    // The guard lives on this stack frame and must not stay registered beyond it; the project's
    // own statements are compiled without it.
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    // Unplaced tables are looked up only after a successful compilation, so after a failed one the
    // connection still holds that error for FailHandedIn.
    if (rc == SQLITE_OK) guard.PlaceUnplaced(db_);
    // The guard's findings come before the return code: a denied read also fails the compilation,
    // and the table's name tells the user more than the bare refusal.
    if (!guard.refusedTable.isEmpty())
        throw ComponentError(kDatabaseErrorSource,
                             tables.isEmpty()
                                 ? QStringLiteral("这条查询不能读取%1").arg(guard.refusedTable)
                                 : QStringLiteral("这条查询只能读取%1，不能读取%2")
                                       .arg(tables.join(QStringLiteral("、")), guard.refusedTable));
    if (guard.refusedAction) RaiseFailure({FailureKind::NotReadOnly, {}}, kReadFailed, path_);
    if (rc != SQLITE_OK) FailHandedIn(sqlite3_extended_errcode(db_), sql);
    if (!statement || !sqlite3_stmt_readonly(statement))
        RaiseFailure({FailureKind::NotReadOnly, {}}, kReadFailed, path_);
    // What follows the statement may be blanks and comments only: SQLite finds no statement in it.
    if (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const int nextRc =
            sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &next, nullptr);
        sqlite3_finalize(next);
        if (nextRc != SQLITE_OK || next)
            RaiseFailure({FailureKind::NotReadOnly, {}}, kReadFailed, path_);
    }
    if (sqlite3_bind_parameter_count(statement) != int(params.size()))
        RaiseFailure({FailureKind::NotReadOnly, {}}, kReadFailed, path_);
    // From here on the rows finalize the statement; a null kept marks it as their own.
    auto rows = std::make_unique<SqliteRows>(*this, owned.release(), nullptr, true);
    Bind(statement, params, kReadFailed);
    return rows;
}

int SqliteSession::Execute(const QString& sql, const QVariantList& params) {
    return ExecuteIn(sql, params, kWriteFailed);
}

int SqliteSession::ExecuteIn(const QString& sql, const QVariantList& params,
                             const QString& context) {
    Kept* kept = nullptr;
    sqlite3_stmt* statement = Prepared(sql, kept, context);
    // On the stack, so the statement is given back on every way out, a failed Bind or step
    // included.
    SqliteRows rows(*this, statement, kept, false);
    Bind(statement, params, context);
    const int rc = sqlite3_step(statement);
    // A first row counts as success too, since some statements answer with one.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(sqlite3_extended_errcode(db_), context);
    // The count covers rows the statement itself inserted, updated or deleted, not those changed
    // by its triggers, such as the update of ReferenceVersion. BEGIN, COMMIT or ATTACH leave an
    // earlier count standing, and their callers here ignore it.
    return sqlite3_changes(db_);
}

void SqliteSession::Begin() {
    // The write lock is taken at the start, so that two writers wait for each other instead
    // of failing when one upgrades its read lock.
    ExecuteIn(QStringLiteral("BEGIN IMMEDIATE"), {}, QStringLiteral("不能开始事务"));
}

void SqliteSession::Commit() {
    try {
        ExecuteIn(QStringLiteral("COMMIT"), {}, QStringLiteral("提交事务失败"));
    } catch (const ComponentError&) {
        // A commit that fails, for instance on a lock, can leave the transaction open, and the
        // next Begin would then fail. The commit's error is passed on after the rollback.
        Rollback();
        throw;
    }
}

void SqliteSession::Rollback() {
    // SQLite may have rolled back already (a full disk, an interrupt).
    if (!sqlite3_get_autocommit(db_))
        ExecuteIn(QStringLiteral("ROLLBACK"), {}, QStringLiteral("回滚事务失败"));
}

void SqliteSession::SetLockTimeout(int milliseconds) {
    // Replaces the default wait set at opening; zero or less makes a locked file fail at once.
    sqlite3_busy_timeout(db_, milliseconds);
}

}  // namespace tessarin::db
