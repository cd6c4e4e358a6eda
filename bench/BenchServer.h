#pragma once

// The PostgreSQL server of a benchmark run: scripts/run-bench.sh starts a throw-away cluster
// and names its socket folder in TESSARIN_PG_SOCKET_DIR. Header-only: each bench_*.cpp is
// its own program.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace tessarin::bench {

// A new database on the run's server, or empty when the run has no server.
inline QString FreshServerDatabase(const QString& purpose) {
    const QString socket = qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR");
    if (socket.isEmpty()) return {};
    return QStringLiteral("postgresql://postgres@/%1_%2?host=%3")
        .arg(purpose)
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(socket);
}

}  // namespace tessarin::bench
