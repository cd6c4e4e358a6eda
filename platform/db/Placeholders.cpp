/*
 * Copies a statement while replacing each '?' by the next number, in one pass. Quoted text and
 * comments are found whole and copied unchanged; one that is never closed runs to the end of the
 * text.
 */
#include "db/Placeholders.h"

namespace tessarin::db {

QString NumberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    int number = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = sql.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;  // a doubled quote reopens at once and is copied the same way
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype end = i;
            while (end < n && sql[end] != u'\n' && sql[end] != u'\r') ++end;
            out += QStringView(sql).mid(i, end - i);
            // The loop's ++i then lands on the line break, which is copied as an ordinary
            // character.
            i = end - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int depth = 0;
            qsizetype end = i;
            while (end < n) {
                if (sql[end] == u'/' && end + 1 < n && sql[end + 1] == u'*') {
                    ++depth;
                    end += 2;
                } else if (sql[end] == u'*' && end + 1 < n && sql[end + 1] == u'/') {
                    end += 2;
                    if (--depth == 0) break;
                } else {
                    ++end;
                }
            }
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == u'?') {
            // "a = ? AND b = ?" becomes "a = $1 AND b = $2".
            out += u'$' + QString::number(++number);
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace tessarin::db
