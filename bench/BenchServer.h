#pragma once

// The PostgreSQL server of a benchmark run: scripts/run-bench.sh starts a throw-away cluster
// and names its socket folder in TESSARIN_PG_SOCKET_DIR. Header-only: each bench_*.cpp is
// its own program. Accounts are made as the server's administrator makes them: a login role of
// their own that owns the account's database (the component refuses a superuser).

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include "db/Location.h"
#include "db/ServerAdministrator.h"

namespace tessarin::bench {

inline QString ServerUrl(const QString& user, const QString& database) {
    return QStringLiteral("postgresql://%1@/%2?host=%3")
        .arg(user, database, qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR"));
}

inline db::ServerLocation ServerAdministratorLocation() {
    return db::ParseServerLocation(
        ServerUrl(QStringLiteral("postgres"), QStringLiteral("postgres")));
}

// Makes the account `name` (its role and database) and answers its location.
inline QString MakeServerAccount(const QString& name) {
    const QString location = ServerUrl(name, name);
    db::ServerAdministrator(ServerAdministratorLocation())
        .CreateAccount(db::ParseServerLocation(location));
    return location;
}

inline void DropServerAccount(const QString& location) {
    db::ServerAdministrator(ServerAdministratorLocation())
        .DropAccount(db::ParseServerLocation(location));
}

// A new account on the run's server, or empty when the run has no server.
inline QString FreshServerDatabase(const QString& purpose) {
    if (qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR").isEmpty()) return {};
    return MakeServerAccount(
        QStringLiteral("%1_%2").arg(purpose).arg(QDateTime::currentMSecsSinceEpoch()));
}

}  // namespace tessarin::bench
