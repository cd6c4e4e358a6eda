#pragma once

#include <libpq-fe.h>

#include <QString>

#include "core/Export.h"
#include "db/Location.h"

namespace tessarin::db {

// A connection of the server's administrator (a superuser) to one PostgreSQL database, for
// what the account's own login may not do: making the account's roles and database. The
// component's connections (Connection) refuse a superuser; only this class takes one.
class TESSARIN_EXPORT ServerAdministrator {
public:
    explicit ServerAdministrator(const ServerLocation& administrator);
    ~ServerAdministrator();
    ServerAdministrator(const ServerAdministrator&) = delete;
    ServerAdministrator& operator=(const ServerAdministrator&) = delete;

    // Runs one statement; raises ComponentError with the server's text when it fails.
    void Execute(const QString& sql);
    // Answers whether the query answers a row; values travel as parameters.
    bool HasRow(const QString& sql, const QStringList& params);

    // Makes what the account at `account` needs and keeps what exists: its login role (no
    // superuser, no right to make roles or databases; with the location's password), its
    // database owned by that role and closed to others, the roles that statements handed in
    // read under (HandedInReaders.h), granted to the login, and in the database the function
    // set_config and the advisory locks withdrawn from everybody but the login, so that such a
    // statement can neither change its role back nor hold up the account's stores; and the
    // owner of the barcode history, a role nobody logs in as, which owns the schema public (the
    // login making its tables there) and is handed the history by the account's migration.
    void CreateAccount(const ServerLocation& account);
    // Removes the account's database and its roles.
    void DropAccount(const ServerLocation& account);

private:
    QString Identifier(const QString& name) const;
    QString Literal(const QString& text) const;

    ServerLocation location_;
    PGconn* conn_ = nullptr;
};

}  // namespace tessarin::db
