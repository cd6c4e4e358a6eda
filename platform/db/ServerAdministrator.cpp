/*
 * Sets up and removes a PostgreSQL account over an administrator's connection. Roles and the
 * database belong to the whole server and are made over the object's own connection, while rights
 * on functions and on the schema public belong to one database, so CreateAccount opens a second
 * administrator inside the new database for them. SQL is put together as text, so names pass
 * through Identifier and values through Literal, or travel as parameters of HasRow. A failed step
 * raises ComponentError and stops the sequence; the steps before it stay done, as no transaction
 * encloses them.
 */
#include "db/ServerAdministrator.h"

#include <vector>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/HandedInReaders.h"
#include "db/PgConnect.h"
#include "db/PgResults.h"

namespace tessarin::db {

namespace {

// GRANT and REVOKE name a function with its argument types. The right matters because
// set_config('role', ...) does inside a SELECT what SET ROLE does as a statement.
const QString kSetConfig = QStringLiteral("FUNCTION pg_catalog.set_config(text, text, boolean)");

// The role that owns the account's barcode history: nobody logs in as it or is its member.
QString HistoryOwnerRole(const QString& database) {
    // PostgreSQL cuts names at 63 bytes, so a longer one would be created under a shortened name
    // and two accounts could meet in the same role. The suffix takes 14 bytes, which leaves 49 for
    // the database: 16 Chinese characters of 3 bytes each fit (48 + 14 = 62), 17 do not (65).
    const QString role = database + QStringLiteral("_history_owner");
    if (role.toUtf8().size() > 63)
        throw ComponentError(
            kDatabaseErrorSource,
            QStringLiteral("数据库名'%1'太长，不能为它建立条码历史的所有者角色").arg(database));
    return role;
}

// Hands the history (its table and the function of its trigger) to its owner, the login
// keeping SELECT and INSERT; the account's migration calls it, as it cannot do this itself.
// It runs as the administrator who made it, with a search path of its own.
QString KeepHistoryFunction(const QString& owner, const QString& login) {
    // The body is plpgsql, which looks up the tables and functions it names when it is called, so
    // this can be created before the migration has made the history. SECURITY DEFINER lends the
    // caller the administrator's rights, hence the fixed search path and the qualified names. Both
    // arguments must arrive already quoted as identifiers.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION public.tessarin_keep_history() RETURNS VOID\n"
               "LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS\n"
               "$tessarin_keep$\n"
               "BEGIN\n"
               "    ALTER TABLE public.barcodehistory OWNER TO %1;\n"
               "    ALTER FUNCTION public.tessarin_history_refused() OWNER TO %1;\n"
               "    REVOKE ALL ON public.barcodehistory FROM PUBLIC, %2;\n"
               "    GRANT SELECT, INSERT ON public.barcodehistory TO %2;\n"
               "END\n"
               "$tessarin_keep$")
        .arg(owner, login);
}

// Statements handed in run under roles that may not take advisory locks, which could hold up
// every store of the account: the functions are withdrawn from everybody but the login.
QString AdvisoryLocksOfLoginOnly(const QString& loginLiteral) {
    // The backslashes make the underscores literal in LIKE, so the pattern takes in
    // pg_advisory_lock as well as pg_try_advisory_lock. The regprocedure prints each function with
    // its argument types, which tells the overloads apart. The login comes as a string literal,
    // not as an identifier, because format quotes it itself through %I.
    return QStringLiteral(
               "DO $tessarin_locks$\n"
               "DECLARE\n"
               "    f regprocedure;\n"
               "BEGIN\n"
               "    FOR f IN SELECT oid::regprocedure FROM pg_catalog.pg_proc\n"
               "        WHERE pronamespace = 'pg_catalog'::regnamespace\n"
               "          AND proname LIKE 'pg\\_%advisory\\_%' LOOP\n"
               "        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);\n"
               "        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, %1);\n"
               "    END LOOP;\n"
               "END\n"
               "$tessarin_locks$")
        .arg(loginLiteral);
}

// Without a result, as after a failed connect or when libpq could not send the command, the text
// comes from the connection instead.
QString ServerText(PGconn* conn, const PGresult* result) {
    return QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn))
        .trimmed();
}

}  // namespace

ServerAdministrator::ServerAdministrator(const ServerLocation& administrator)
    : location_(administrator), conn_(pg::ConnectTo(administrator)) {
    // Notices are dropped, since libpq would otherwise print them to stderr; DROP ... IF EXISTS
    // sends one for each thing that is absent.
    if (PQstatus(conn_) == CONNECTION_OK) {
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        return;
    }
    // The text is copied before PQfinish frees the connection that holds it. The connection is
    // closed by hand because the destructor does not run for an object whose constructor throws.
    QString text = ServerText(conn_, nullptr);
    if (location_.password.size() >= 4) text.replace(location_.password, QStringLiteral("******"));
    PQfinish(conn_);
    conn_ = nullptr;
    throw ComponentError(
        kDatabaseErrorSource,
        QStringLiteral("不能以管理员'%1'连接数据库服务器'%2'的数据库'%3'\n"
                       "服务器的信息：%4")
            .arg(location_.user, location_.ServerName(), location_.database, text));
}

ServerAdministrator::~ServerAdministrator() {
    if (conn_) PQfinish(conn_);
}

// The result includes its double quotes, so it keeps upper case and odd characters and goes into a
// statement as it is. The quoted copy belongs to libpq and is released with PQfreemem.
QString ServerAdministrator::Identifier(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(conn_, utf8.constData(), size_t(utf8.size()));
    const QString text = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return text;
}

QString ServerAdministrator::Literal(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    char* quoted = PQescapeLiteral(conn_, utf8.constData(), size_t(utf8.size()));
    const QString literal = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return literal;
}

void ServerAdministrator::Execute(const QString& sql) {
    // PQexec may return null; PQresultStatus reads that as a fatal error, so it takes the failure
    // path too.
    pg::Result result(PQexec(conn_, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    QString text = ServerText(conn_, result.get());
    // A statement that sets a password must not show it.
    if (location_.password.size() >= 4) text.replace(location_.password, QStringLiteral("******"));
    throw ComponentError(kDatabaseErrorSource,
                         QStringLiteral("数据库服务器'%1'上的管理操作失败\n服务器的信息：%2")
                             .arg(location_.ServerName(), text));
}

bool ServerAdministrator::HasRow(const QString& sql, const QStringList& params) {
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    for (const QString& p : params) texts.push_back(p.toUtf8());
    // The pointers refer to the bytes held in texts, which must therefore stay alive and unchanged
    // until the query has run. The values are sent as zero-terminated text, and the server infers
    // their types.
    for (const QByteArray& t : texts) values.push_back(t.constData());
    pg::Result result(PQexecParams(conn_, sql.toUtf8().constData(), int(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("数据库服务器'%1'上的管理操作失败\n服务器的信息：%2")
                                 .arg(location_.ServerName(), ServerText(conn_, result.get())));
    return PQntuples(result.get()) > 0;
}

void ServerAdministrator::CreateAccount(const ServerLocation& account) {
    const QString login = Identifier(account.user);
    const QString database = Identifier(account.database);
    const auto roleExists = [&](const QString& role) {
        return HasRow(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1"),
                      {role});
    };
    // The login comes before the database, which names it as owner. A role that already exists is
    // left untouched, so a different password in the location does not change it.
    if (!roleExists(account.user)) {
        QString create = QStringLiteral(
                             "CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE "
                             "NOREPLICATION NOBYPASSRLS")
                             .arg(login);
        // The password is appended after arg has filled in the login, so a password containing
        // something like %1 is not taken for a place marker.
        if (!account.password.isEmpty())
            create += QStringLiteral(" PASSWORD ") + Literal(account.password);
        Execute(create);
    }
    if (!HasRow(QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = $1"),
                {account.database})) {
        Execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, login));
        // PUBLIC may connect to a new database by default. The login keeps its access as the
        // owner; a database that was already there keeps the rights it has.
        Execute(
            QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(database));
    }
    for (const HandedInReader& reader : HandedInReaders()) {
        const QString role = ReaderRole(account.database, reader);
        if (!roleExists(role))
            Execute(QStringLiteral("CREATE ROLE %1 NOLOGIN NOINHERIT").arg(Identifier(role)));
        // Membership lets the login switch to the reader role with SET ROLE. The grant is repeated
        // on each run, which changes nothing when it is already in place.
        Execute(QStringLiteral("GRANT %1 TO %2").arg(Identifier(role), login));
    }
    // This connection needs the database to exist, so it follows the creation above. It closes
    // when the method ends, also by an exception.
    ServerAdministrator inAccount(location_.WithDatabase(account.database));
    inAccount.Execute(QStringLiteral("REVOKE EXECUTE ON %1 FROM PUBLIC").arg(kSetConfig));
    inAccount.Execute(QStringLiteral("GRANT EXECUTE ON %1 TO %2").arg(kSetConfig, login));
    inAccount.Execute(AdvisoryLocksOfLoginOnly(Literal(account.user)));
    // The history's owner owns the schema too, so that the login, no owner of it, cannot drop
    // the history; it keeps making its own tables there.
    const QString historyOwner = HistoryOwnerRole(account.database);
    // Roles are shared by the whole server, so this one goes over the administrator's own
    // connection, and it must exist before the schema can be given to it.
    if (!roleExists(historyOwner))
        Execute(QStringLiteral("CREATE ROLE %1 NOLOGIN NOINHERIT").arg(Identifier(historyOwner)));
    inAccount.Execute(
        QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(Identifier(historyOwner)));
    inAccount.Execute(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(login));
    inAccount.Execute(KeepHistoryFunction(Identifier(historyOwner), login));
    // A new function may be executed by PUBLIC, and this one runs with the administrator's rights,
    // so the default is withdrawn before the login gets its own grant.
    inAccount.Execute(
        QStringLiteral("REVOKE ALL ON FUNCTION public.tessarin_keep_history() FROM PUBLIC"));
    inAccount.Execute(
        QStringLiteral("GRANT EXECUTE ON FUNCTION public.tessarin_keep_history() TO %1")
            .arg(login));
}

void ServerAdministrator::DropAccount(const ServerLocation& account) {
    // The database goes first, because PostgreSQL refuses to drop a role that still owns objects
    // or holds rights in it. FORCE ends the sessions still connected, which would otherwise make
    // the drop fail.
    Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                .arg(Identifier(account.database)));
    for (const HandedInReader& reader : HandedInReaders())
        Execute(QStringLiteral("DROP ROLE IF EXISTS %1")
                    .arg(Identifier(ReaderRole(account.database, reader))));
    Execute(QStringLiteral("DROP ROLE IF EXISTS %1")
                .arg(Identifier(HistoryOwnerRole(account.database))));
    Execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(Identifier(account.user)));
}

}  // namespace tessarin::db
