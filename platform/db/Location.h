#pragma once

#include <QString>
#include <QStringList>

#include "core/Export.h"

namespace tessarin::db {

// A PostgreSQL location: postgresql://user[:password]@[host][:port]/dbname[?host=/socket/dir&...]
struct TESSARIN_EXPORT ServerLocation {
    QString user;
    QString password;
    QString host;  // a host name, an address or a unix-socket folder
    int port = -1;
    QString database;
    QStringList options;  // further libpq settings, "key=value"

    // The same location naming another database (the password kept).
    ServerLocation WithDatabase(const QString& name) const;
    // The location as a URL without the password.
    QString Display() const;
    // The server as a user reads it: "host:port" or the socket folder.
    QString ServerName() const;
};

TESSARIN_EXPORT bool IsServerLocation(const QString& location);
// Raises ComponentError for a URL that names no database or user.
TESSARIN_EXPORT ServerLocation ParseServerLocation(const QString& url);

// The host's system database file beside an account file: "<name without extension>.system.sqlite".
TESSARIN_EXPORT QString SystemFileOf(const QString& accountFile);

}  // namespace tessarin::db
