#include "ormalind/ConditionText.h"

#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

namespace {

bool StaysInside(const QString& text) {
    int depth = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // Skip a literal or quoted name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n) return false;
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
                // PostgreSQL reads a backslash in E'...' as an escape: refuse it outright.
                if (c == u'\'' && text[j] == u'\\' && i > 0 &&
                    (text[i - 1] == u'E' || text[i - 1] == u'e'))
                    return false;
            }
            i = j;
            continue;
        }
        if (c == u'(') ++depth;
        if (c == u')' && --depth < 0) return false;
        // SQLite also quotes names in [...] and `...`, PostgreSQL subscripts with [...]: the
        // two read them differently, so neither may stand outside a literal.
        if (c == u';' || c == u'$' || c == u'[' || c == u']' || c == u'`') return false;
        if (i + 1 < n && ((c == u'-' && text[i + 1] == u'-') || (c == u'/' && text[i + 1] == u'*')))
            return false;
    }
    return depth == 0;
}

}  // namespace

QString WhereClause(const QString& condition) {
    const QString trimmed = condition.trimmed();
    if (trimmed.isEmpty()) return {};
    if (!StaysInside(trimmed))
        Refuse(QStringLiteral("查询条件") + Quoted(trimmed) + QStringLiteral("不正确"));
    return QStringLiteral(" WHERE (") + trimmed + u')';
}

}  // namespace tessarin::ormalind
