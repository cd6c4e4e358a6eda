/*
 * Builds LIKE conditions as SQL text. The public functions only choose where the % signs go and
 * Like does the rest, so quoting through db::SqlLiteral happens in one place.
 */
#include "lookups/LikeConditions.h"

#include "db/StatementText.h"

namespace tessarin::lookups {

namespace {
constexpr QChar kLikeEscape = u'!';

// Puts ! before %, _ and ! itself, so 5%! becomes 5!%!!. The escape sign needs escaping too, or a
// typed ! would be read as escaping the character after it.
QString EscapedForLike(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == kLikeEscape || c == u'%' || c == u'_') escaped += kLikeEscape;
        escaped += c;
    }
    return escaped;
}

// "column LIKE 'before text after'", the text as the kind of typed text asks.
QString Like(const QString& column, const QString& before, const QString& text,
             const QString& after, TypedText typed) {
    const QString like = column + QStringLiteral(" LIKE ");
    // No ESCAPE clause here, so a typed ! is an ordinary character and a typed % stays a wildcard:
    // A%1 in StartsWithCondition gives 'A%1%'.
    if (typed == TypedText::Pattern) return like + db::SqlLiteral(before + text.trimmed() + after);
    return like + db::SqlLiteral(before + EscapedForLike(text) + after) +
           QStringLiteral(" ESCAPE '") + kLikeEscape + u'\'';
}
}  // namespace

QString StartsWithCondition(const QString& column, const QString& text, TypedText typed) {
    return Like(column, {}, text, QStringLiteral("%"), typed);
}

QString ContainsCondition(const QString& column, const QString& text, TypedText typed) {
    return Like(column, QStringLiteral("%"), text, QStringLiteral("%"), typed);
}

QString CodeOrNameCondition(const QString& codeColumn, const QString& nameColumn,
                            const QString& text, TypedText typed) {
    return StartsWithCondition(codeColumn, text, typed) + QStringLiteral(" OR ") +
           ContainsCondition(nameColumn, text, typed);
}

}  // namespace tessarin::lookups
