/*
 * Takes apart and rebuilds the addresses of account databases. IsServerLocation tells a server URL
 * from other text, ParseServerLocation splits it into a ServerLocation, and Display joins the
 * parts again without the password field. SystemFileOf serves accounts kept in files.
 */
#include "db/Location.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include "core/ComponentError.h"

namespace tessarin::db {

namespace {
const QString kSource = QStringLiteral("Database");

// A port given in the query; a mistyped one is refused rather than read as the default.
int PortOf(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    // Both ends are allowed: 1 and 65535 pass, while 0, 65536 and 5432x are refused.
    if (!ok || port < 1 || port > 65535)
        throw ComponentError(
            kSource,
            QStringLiteral("数据库地址中的端口'%1'不正确，应为1到65535之间的整数").arg(text));
    return port;
}
}  // namespace

bool IsServerLocation(const QString& location) {
    // Looks at the scheme alone. ParseServerLocation does not check it, so this test belongs
    // before that call.
    return location.startsWith(u"postgresql://", Qt::CaseInsensitive) ||
           location.startsWith(u"postgres://", Qt::CaseInsensitive);
}

ServerLocation ParseServerLocation(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    ServerLocation loc;
    if (parsed.isValid()) {
        loc.user = parsed.userName(QUrl::FullyDecoded);
        loc.password = parsed.password(QUrl::FullyDecoded);
        loc.host = parsed.host(QUrl::FullyDecoded);
        loc.port = parsed.port(-1);
        // The path comes with its leading slash: /acc becomes acc.
        loc.database = parsed.path(QUrl::FullyDecoded).mid(1);
        const QUrlQuery query(parsed);
        // Read after the URL's own parts, so a host, password or port given here replaces the one
        // before it. Keys are matched in exact case, and the others go to options.
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (key == u"host")
                loc.host = value;
            else if (key == u"password")
                loc.password = value;
            else if (key == u"port")
                loc.port = PortOf(value);
            else
                loc.options << key + u'=' + value;
        }
    }
    // A slash still in the name means that the path had more than one part, such as /a/b.
    if (!parsed.isValid() || loc.database.isEmpty() || loc.database.contains(u'/') ||
        loc.user.isEmpty()) {
        // The text itself may carry a password: show only its scheme.
        throw ComponentError(kSource,
                             QStringLiteral("数据库地址格式不正确，应为 "
                                            "postgresql://用户@主机:端口/数据库名 或 "
                                            "postgresql://用户@/数据库名?host=套接字目录"));
    }
    return loc;
}

ServerLocation ServerLocation::WithDatabase(const QString& name) const {
    ServerLocation other = *this;
    other.database = name;
    return other;
}

QString ServerLocation::Display() const {
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    // A folder such as /run/pg cannot stand as a URL's host, so it goes into the query with its
    // port, where ParseServerLocation reads both back.
    const bool socket = host.startsWith(u'/');
    if (!socket) url.setHost(host);
    if (port > 0 && !socket) url.setPort(port);
    url.setPath(u'/' + database);
    QUrlQuery query;
    if (socket) query.addQueryItem(QStringLiteral("host"), host);
    if (socket && port > 0) query.addQueryItem(QStringLiteral("port"), QString::number(port));
    for (const QString& option : options) {
        const auto key = option.section(u'=', 0, 0);
        // Parsing takes out only the lower-case key, so a spelling such as Password lands in
        // options and is dropped here.
        if (key.compare(u"password", Qt::CaseInsensitive) == 0) continue;
        // Takes all that follows the first equals sign: options=-c a=b keeps the value -c a=b.
        query.addQueryItem(key, option.section(u'=', 1));
    }
    if (!query.isEmpty()) url.setQuery(query);
    return url.toString();
}

QString ServerLocation::ServerName() const {
    // Host db1 with port 5432 reads db1:5432; with neither set, the name is localhost.
    const QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    return port > 0 ? where + u':' + QString::number(port) : where;
}

QString SystemFileOf(const QString& accountFile) {
    const QFileInfo info(accountFile);
    // Only the last extension is cut off: acc.2024.sqlite gives acc.2024.system.sqlite in the same
    // folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".system.sqlite"));
}

}  // namespace tessarin::db
