/*
 * Turns a server location into the two parallel, null-terminated lists of keywords and values that
 * libpq connects with; an empty setting is left out, so libpq's own default applies to it.
 */
#include "db/PgConnect.h"

#include <QByteArray>
#include <vector>

namespace tessarin::db::pg {

PGconn* ConnectTo(const ServerLocation& location) {
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    auto add = [&](const char* key, const QString& value) {
        if (value.isEmpty()) return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    add("host", location.host);
    if (location.port > 0) add("port", QString::number(location.port));
    add("dbname", location.database);
    add("user", location.user);
    add("password", location.password);
    add("client_encoding", QStringLiteral("UTF8"));
    add("application_name", QStringLiteral("tessarin"));
    bool hasTimeout = false;
    // Options follow the fixed settings because libpq takes the last value of a repeated keyword,
    // so an option overrides them.
    for (const QString& option : location.options) {
        const QString key = option.section(u'=', 0, 0);
        hasTimeout |= key == u"connect_timeout";
        keys.push_back(key.toUtf8());
        // Only the first = separates: "options=-c a=b" gives the key "options" and the value "-c
        // a=b".
        values.push_back(option.section(u'=', 1).toUtf8());
    }
    if (!hasTimeout) add("connect_timeout", QStringLiteral("5"));
    // These pointers borrow from keys and values, which must stay unchanged until the call
    // returns.
    std::vector<const char*> keyPointers;
    std::vector<const char*> valuePointers;
    for (size_t i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys[i].constData());
        valuePointers.push_back(values[i].constData());
    }
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);
    return PQconnectdbParams(keyPointers.data(), valuePointers.data(), 0);
}

}  // namespace tessarin::db::pg
