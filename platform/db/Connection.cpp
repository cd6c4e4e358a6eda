#include "db/Connection.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QUuid>

#include "db/Location.h"
#include "db/StatementText.h"

namespace tessarin::db {

namespace {

const QString kReadOnlyQueryOnly = QStringLiteral("只能执行一条只读查询语句");
const QString kOneStatementOnly = QStringLiteral("一次只能执行一条语句");
constexpr int kDefaultLockTimeoutMs = 20000;  // a busy shared file: wait, then say so

int SqliteCode(const QSqlError& e) {
    return e.nativeErrorCode().toInt() & 0xff;
}

bool IsUniqueFailure(Backend backend, const QSqlError& e) {
    if (backend == Backend::PostgreSQL) return e.nativeErrorCode() == u"23505";
    return SqliteCode(e) == SQLITE_CONSTRAINT &&
           (e.databaseText().contains(u"UNIQUE") || e.databaseText().contains(u"PRIMARY KEY"));
}

bool IsLockFailure(Backend backend, const QSqlError& e) {
    if (backend == Backend::PostgreSQL) {
        const QString code = e.nativeErrorCode();
        return code == u"55P03" || code == u"40P01" || code == u"40001";
    }
    const int code = SqliteCode(e);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

QString DriverText(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    return text;
}

// True when the prepared SQLite statement would write.
bool SqliteStatementWrites(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return false;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    return stmt && !sqlite3_stmt_readonly(stmt);
}

}  // namespace

// ---- Recordset ----

Recordset::Recordset(QSqlQuery query, QString sqlForMessages, Connection* owner)
    : query_(std::move(query)), sql_(std::move(sqlForMessages)), owner_(owner) {
    record_ = query_.record();
    eof_ = !FetchFromQuery();
    if (!eof_ && owner_) owner_->streams_.insert(this);
}

Recordset::~Recordset() {
    if (owner_) owner_->streams_.erase(this);
}

bool Recordset::FetchFromQuery() {
    if (!query_.next()) {
        if (query_.lastError().isValid())
            throw ComponentError(kDatabaseErrorSource, QStringLiteral("读取查询结果失败：") +
                                                           DriverText(query_.lastError()));
        return false;
    }
    current_.clear();
    for (int i = 0; i < record_.count(); ++i) current_ << query_.value(i);
    return true;
}

void Recordset::KeepRemainingRows() {
    if (keeping_ || eof_) return;
    keeping_ = true;
    const QVariantList current = current_;
    while (FetchFromQuery()) kept_.push_back(current_);
    current_ = current;
    query_.finish();
}

void Recordset::MoveNext() {
    if (eof_) return;
    if (keeping_) {
        eof_ = kept_.empty();
        if (!eof_) {
            current_ = std::move(kept_.front());
            kept_.pop_front();
        }
    } else {
        eof_ = !FetchFromQuery();
    }
    if (eof_ && owner_) {
        owner_->streams_.erase(this);
        owner_ = nullptr;
    }
}

int Recordset::IndexOf(const QString& name) const {
    for (int i = 0; i < record_.count(); ++i)
        if (record_.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::Field(const QString& name) const {
    const int i = IndexOf(name);
    if (i < 0)
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("查询结果中没有字段'%1'").arg(name));
    return Value(i);
}

QVariant Recordset::Value(int i) const {
    if (i < 0 || i >= record_.count())
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("查询结果中没有第%1个字段").arg(i + 1));
    if (eof_)
        throw ComponentError(kDatabaseErrorSource, QStringLiteral("查询结果已经没有当前记录"));
    return current_.value(i);
}

// ---- Connection ----

Connection::Connection(Backend backend, QString connectionName, QString location, QString secret)
    : backend_(backend),
      connectionName_(std::move(connectionName)),
      location_(std::move(location)),
      secret_(std::move(secret)) {}

Connection::~Connection() {
    for (Recordset* rs : streams_) rs->owner_ = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) {
            if (transactionDepth_ > 0) db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<Connection> Connection::Open(const QString& location, OpenMode mode) {
    const QString name = QStringLiteral("tessarin-") + QUuid::createUuid().toString(QUuid::Id128);
    if (IsServerLocation(location)) {
        const ServerLocation loc = ParseServerLocation(location);
        std::unique_ptr<Connection> c(
            new Connection(Backend::PostgreSQL, name, loc.Display(), loc.password));
        c->OpenPostgreSQL(location, mode);
        return c;
    }
    std::unique_ptr<Connection> c(new Connection(Backend::SQLite, name, location, QString()));
    c->OpenSQLite(location, mode);
    return c;
}

QSqlDatabase Connection::Database() const {
    return QSqlDatabase::database(connectionName_, false);
}

namespace {

bool FileIsReadOnly(const QString& path) {
    // A file that nobody may write counts as read-only even for a user who could override it.
    const auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !QFileInfo(path).isWritable() || !(QFile::permissions(path) & writeBits);
}

void CheckAccountFile(const QString& path, const QString& what, OpenMode mode) {
    const QFileInfo info(path);
    if (!info.exists()) {
        if (mode == OpenMode::CreateIfMissing) return;
        throw ComponentError(kDatabaseErrorSource, what + u'\'' + path + QStringLiteral("'不存在"));
    }
    if (!info.isFile())
        throw ComponentError(kDatabaseErrorSource,
                             what + u'\'' + path + QStringLiteral("'不是文件"));
    if (FileIsReadOnly(path))
        throw ComponentError(kDatabaseErrorSource,
                             what + u'\'' + path + QStringLiteral("'是只读文件，不能打开"));
}

}  // namespace

void Connection::OpenSQLite(const QString& path, OpenMode mode) {
    const QString accountWhat = QStringLiteral("账套数据库");
    const QString systemWhat = QStringLiteral("系统数据库");
    const QString systemPath = SystemFileOf(path);
    CheckAccountFile(path, accountWhat, mode);
    CheckAccountFile(systemPath, systemWhat, mode);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kDefaultLockTimeoutMs));
    if (!db.open())
        throw ComponentError(
            kDatabaseErrorSource,
            QStringLiteral("不能打开账套数据库'%1'：%2").arg(path, DriverText(db.lastError())));

    auto probe = [&](const QString& sql, const QString& file, const QString& what) {
        QSqlQuery q(db);
        if (q.exec(sql)) return;
        const QSqlError e = q.lastError();
        const int code = SqliteCode(e);
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throw ComponentError(kDatabaseErrorSource,
                                 what + u'\'' + file + QStringLiteral("'不是有效的数据库"));
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw ComponentError(
                kDatabaseErrorSource,
                what + u'\'' + file + QStringLiteral("'正被其他用户锁定，请稍后再试"));
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("不能打开%1'%2'：%3").arg(what, file, DriverText(e)));
    };
    probe(QStringLiteral("SELECT count(*) FROM sqlite_master"), path, accountWhat);
    probe(QStringLiteral("PRAGMA foreign_keys = ON"), path, accountWhat);

    {
        QSqlQuery attach(db);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS HalvicSystem"));
        attach.addBindValue(systemPath);
        if (!attach.exec())
            throw ComponentError(kDatabaseErrorSource,
                                 QStringLiteral("不能打开系统数据库'%1'：%2")
                                     .arg(systemPath, DriverText(attach.lastError())));
    }
    probe(QStringLiteral("SELECT count(*) FROM HalvicSystem.sqlite_master"), systemPath,
          systemWhat);
}

namespace {

QSqlDatabase AddServerDatabase(const QString& name, const ServerLocation& loc) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setUserName(loc.user);
    db.setPassword(loc.password);
    if (!loc.host.isEmpty()) db.setHostName(loc.host);
    if (loc.port > 0) db.setPort(loc.port);
    db.setDatabaseName(loc.database);
    QStringList options = loc.options;
    bool hasTimeout = false;
    for (const QString& o : options) hasTimeout |= o.startsWith(u"connect_timeout=");
    if (!hasTimeout) options << QStringLiteral("connect_timeout=5");
    db.setConnectOptions(options.join(u';'));
    return db;
}

bool IsPlainDatabaseName(const QString& name) {
    if (name.isEmpty() || name.size() > 63 || name[0].isDigit()) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_') return false;
    return true;
}

}  // namespace

void Connection::OpenPostgreSQL(const QString& url, OpenMode mode) {
    const ServerLocation loc = ParseServerLocation(url);
    auto connectFailure = [&](const QSqlError& e, const QString& database) -> ComponentError {
        const QString text = Clean(DriverText(e));
        if (text.contains(u"password authentication failed") ||
            text.contains(u"no password supplied") || text.contains(u"password is required"))
            return ComponentError(kDatabaseErrorSource,
                                  QStringLiteral("用户'%1'的密码不正确，不能连接数据库服务器'%2'")
                                      .arg(loc.user, loc.ServerName()));
        if (text.contains(u"database \"") && text.contains(u"does not exist"))
            return ComponentError(kDatabaseErrorSource,
                                  QStringLiteral("账套数据库'%1'不存在").arg(Clean(location_)));
        if (text.contains(u"role \"") && text.contains(u"does not exist"))
            return ComponentError(
                kDatabaseErrorSource,
                QStringLiteral("数据库服务器'%1'上没有用户'%2'").arg(loc.ServerName(), loc.user));
        return ComponentError(kDatabaseErrorSource,
                              QStringLiteral("不能连接数据库服务器'%1'的数据库'%2'：%3")
                                  .arg(loc.ServerName(), database, text));
    };

    if (mode == OpenMode::CreateIfMissing) {
        if (!IsPlainDatabaseName(loc.database))
            throw ComponentError(
                kDatabaseErrorSource,
                QStringLiteral("数据库名'%1'只能由字母、数字和下划线组成").arg(loc.database));
        const QString adminName = connectionName_ + QStringLiteral("-admin");
        {
            QSqlDatabase admin =
                AddServerDatabase(adminName, loc.WithDatabase(QStringLiteral("postgres")));
            if (!admin.open()) {
                const ComponentError error =
                    connectFailure(admin.lastError(), QStringLiteral("postgres"));
                admin = QSqlDatabase();
                QSqlDatabase::removeDatabase(adminName);
                throw error;
            }
            QSqlQuery q(admin);
            q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
            q.addBindValue(loc.database);
            bool ok = q.exec();
            const bool exists = ok && q.next();
            QString failure;
            if (!ok) failure = DriverText(q.lastError());
            if (ok && !exists) {
                QSqlQuery create(admin);
                // The name is checked above to be a plain identifier.
                ok = create.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(loc.database));
                if (!ok && create.lastError().nativeErrorCode() == u"42P04") ok = true;
                if (!ok) failure = DriverText(create.lastError());
            }
            q = QSqlQuery();
            admin.close();
            admin = QSqlDatabase();
            QSqlDatabase::removeDatabase(adminName);
            if (!ok)
                throw ComponentError(
                    kDatabaseErrorSource,
                    QStringLiteral("不能创建数据库'%1'：%2").arg(loc.database, Clean(failure)));
        }
    }

    QSqlDatabase db = AddServerDatabase(connectionName_, loc);
    if (!db.open()) throw connectFailure(db.lastError(), loc.database);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET client_min_messages = warning")) ||
        !q.exec(QStringLiteral("SET lock_timeout = %1").arg(kDefaultLockTimeoutMs)))
        throw connectFailure(q.lastError(), loc.database);
}

void Connection::SettleStreams() {
    const std::set<Recordset*> streams = streams_;
    for (Recordset* rs : streams) rs->KeepRemainingRows();
}

void Connection::SetLockTimeout(int milliseconds) {
    SettleStreams();
    QSqlQuery q(Database());
    const QString sql = backend_ == Backend::PostgreSQL
                            ? QStringLiteral("SET lock_timeout = %1").arg(milliseconds)
                            : QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds);
    if (!q.exec(sql)) Fail(q.lastError(), QStringLiteral("设置锁等待时间失败"));
}

QString Connection::Clean(QString text) const {
    if (secret_.size() >= 4) text.replace(secret_, QStringLiteral("******"));
    return text;
}

void Connection::Fail(const QSqlError& error, const QString& context) const {
    const QString text = Clean(DriverText(error));
    if (IsUniqueFailure(backend_, error))
        throw ComponentError(kUniqueViolationSource,
                             QStringLiteral("数据已存在，不能重复：") + text);
    if (IsLockFailure(backend_, error))
        throw ComponentError(
            kLockFailureSource,
            QStringLiteral("账套数据库'%1'正被其他用户锁定，请稍后再试：%2").arg(location_, text));
    if (backend_ == Backend::SQLite) {
        const int code = SqliteCode(error);
        if (code == SQLITE_READONLY)
            throw ComponentError(kDatabaseErrorSource,
                                 QStringLiteral("账套数据库'%1'是只读的，不能写入").arg(location_));
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throw ComponentError(kDatabaseErrorSource,
                                 QStringLiteral("账套数据库'%1'不是有效的数据库").arg(location_));
    }
    throw ComponentError(kDatabaseErrorSource, context + u'：' + text);
}

QSqlQuery Connection::Run(const QString& sql, const QVariantList& params, bool readOnly) {
    QSqlDatabase db = Database();
    if (!db.isOpen())
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("账套数据库'%1'没有打开").arg(location_));
    SettleStreams();
    const QString context =
        readOnly ? QStringLiteral("查询数据失败") : QStringLiteral("写入数据失败");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // PostgreSQL prepares only queries and data changes: a statement without values that
    // changes the schema runs unprepared (it is known to be one statement).
    if (!readOnly && params.isEmpty() && backend_ == Backend::PostgreSQL) {
        if (!q.exec(sql)) Fail(q.lastError(), context);
        return q;
    }
    if (!q.prepare(sql)) Fail(q.lastError(), context);
    if (readOnly && backend_ == Backend::SQLite && SqliteStatementWrites(q))
        throw ComponentError(kDatabaseErrorSource, kReadOnlyQueryOnly);
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) Fail(q.lastError(), context);
    return q;
}

std::unique_ptr<Recordset> Connection::Query(const QString& sql, const QVariantList& params) {
    if (!IsSingleReadOnlyStatement(sql))
        throw ComponentError(kDatabaseErrorSource, kReadOnlyQueryOnly);
    return std::make_unique<Recordset>(Run(sql, params, true), sql,
                                       backend_ == Backend::PostgreSQL ? this : nullptr);
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
    if (!IsSingleStatement(sql)) throw ComponentError(kDatabaseErrorSource, kOneStatementOnly);
    QSqlQuery q = Run(sql, params, false);
    return q.numRowsAffected();
}

std::unique_ptr<Recordset> Connection::ExecuteReturning(const QString& sql,
                                                        const QVariantList& params) {
    if (!IsSingleStatement(sql)) throw ComponentError(kDatabaseErrorSource, kOneStatementOnly);
    return std::make_unique<Recordset>(Run(sql, params, false), sql,
                                       backend_ == Backend::PostgreSQL ? this : nullptr);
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
    // SQLite takes the write lock at the start, so that two writers wait for each other
    // instead of failing when one upgrades its read lock.
    SettleStreams();
    QSqlDatabase db = Database();
    QSqlQuery control(db);
    const bool begun = backend_ == Backend::SQLite ? control.exec(QStringLiteral("BEGIN IMMEDIATE"))
                                                   : db.transaction();
    if (!begun)
        Fail(backend_ == Backend::SQLite ? control.lastError() : db.lastError(),
             QStringLiteral("不能开始事务"));
    auto rollback = [&] {
        if (backend_ == Backend::SQLite)
            control.exec(QStringLiteral("ROLLBACK"));
        else
            db.rollback();
    };
    transactionDepth_ = 1;
    try {
        work();
    } catch (...) {
        transactionDepth_ = 0;
        SettleStreams();
        rollback();
        throw;
    }
    transactionDepth_ = 0;
    SettleStreams();
    const bool committed =
        backend_ == Backend::SQLite ? control.exec(QStringLiteral("COMMIT")) : db.commit();
    if (!committed) {
        const QSqlError e = backend_ == Backend::SQLite ? control.lastError() : db.lastError();
        rollback();
        Fail(e, QStringLiteral("提交事务失败"));
    }
}

}  // namespace tessarin::db
