#include "db/StatementText.h"

#include <QSet>

namespace tessarin::db {

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Walks the text; calls onCode for each character outside literals and comments (with its
// position), and onStatementEnd for each ';' outside them.
struct Walker {
    const QString& text;
    StatementShape shape;
    QStringList pieces;
    QString current;
    bool sawCodeInCurrent = false;

    void EndStatement() {
        const QString piece = current.trimmed();
        if (!piece.isEmpty()) pieces << piece;
        if (sawCodeInCurrent) ++shape.statementCount;
        current.clear();
        sawCodeInCurrent = false;
    }

    void Run() {
        const qsizetype n = text.size();
        qsizetype i = 0;
        QString word;
        auto flushWord = [&] {
            if (!word.isEmpty()) shape.words << word.toUpper();
            word.clear();
        };
        while (i < n) {
            const QChar c = text[i];
            if (c == u'\'') {
                // E'...' takes backslash escapes on PostgreSQL.
                const bool backslashEscapes = word.compare(u"E", Qt::CaseInsensitive) == 0;
                flushWord();
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (backslashEscapes && text[j] == u'\\') {
                        j += 2;
                        continue;
                    }
                    if (text[j] == u'\'') {
                        if (j + 1 < n && text[j + 1] == u'\'') {
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    ++j;
                }
                if (!closed) shape.unterminated = true;
                const qsizetype end = closed ? j + 1 : n;
                current += text.mid(i, end - i);
                sawCodeInCurrent = true;
                i = end;
                continue;
            }
            if (c == u'$' && word.isEmpty()) {
                // A PostgreSQL dollar-quoted literal: $$...$$ or $tag$...$tag$.
                qsizetype t = i + 1;
                while (t < n && (text[t].isLetterOrNumber() || text[t] == u'_')) ++t;
                const bool tagOk =
                    t < n && text[t] == u'$' && !(t > i + 1 && text[i + 1].isDigit());
                if (tagOk) {
                    const QString tag = text.mid(i, t - i + 1);
                    const qsizetype j = text.indexOf(tag, t + 1);
                    if (j < 0) shape.unterminated = true;
                    const qsizetype end = j < 0 ? n : j + tag.size();
                    current += text.mid(i, end - i);
                    sawCodeInCurrent = true;
                    i = end;
                    continue;
                }
            }
            if (c == u'"') {
                flushWord();
                const QChar close = c;
                qsizetype j = text.indexOf(close, i + 1);
                if (j < 0) shape.unterminated = true;
                const qsizetype end = j < 0 ? n : j + 1;
                current += text.mid(i, end - i);
                sawCodeInCurrent = true;
                i = end;
                continue;
            }
            if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
                flushWord();
                qsizetype j = text.indexOf(u'\n', i);
                i = j < 0 ? n : j;
                current += u' ';
                continue;
            }
            if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
                flushWord();
                qsizetype j = text.indexOf(u"*/", i + 2);
                if (j < 0) shape.unterminated = true;
                i = j < 0 ? n : j + 2;
                current += u' ';
                continue;
            }
            if (c == u';') {
                flushWord();
                EndStatement();
                ++i;
                continue;
            }
            if (IsWordChar(c)) {
                word += c;
            } else {
                flushWord();
            }
            if (!c.isSpace()) sawCodeInCurrent = true;
            current += c;
            ++i;
        }
        flushWord();
        EndStatement();
    }
};

const QSet<QString>& WritingKeywords() {
    static const QSet<QString> words = {
        QStringLiteral("INSERT"),     QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),      QStringLiteral("UPSERT"),   QStringLiteral("DROP"),
        QStringLiteral("CREATE"),     QStringLiteral("ALTER"),    QStringLiteral("TRUNCATE"),
        QStringLiteral("GRANT"),      QStringLiteral("REVOKE"),   QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),    QStringLiteral("ATTACH"),   QStringLiteral("DETACH"),
        QStringLiteral("PRAGMA"),     QStringLiteral("COPY"),     QStringLiteral("VACUUM"),
        QStringLiteral("CALL"),       QStringLiteral("DO"),       QStringLiteral("SET"),
        QStringLiteral("INTO"),       QStringLiteral("LOCK"),     QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"),     QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"),
        QStringLiteral("RELEASE"),    QStringLiteral("REINDEX"),  QStringLiteral("REFRESH"),
        QStringLiteral("LISTEN"),     QStringLiteral("NOTIFY"),   QStringLiteral("PREPARE"),
        QStringLiteral("DEALLOCATE"), QStringLiteral("LOAD"),     QStringLiteral("IMPORT"),
        QStringLiteral("RESET"),      QStringLiteral("DISCARD"),  QStringLiteral("CLUSTER"),
        QStringLiteral("SECURITY"),
    };
    return words;
}

StatementShape Walk(const QString& sql, QStringList* pieces) {
    Walker w{sql, {}, {}, {}, false};
    w.Run();
    if (pieces) *pieces = w.pieces;
    return w.shape;
}

}  // namespace

StatementShape ShapeOf(const QString& sql) {
    return Walk(sql, nullptr);
}

QStringList SplitStatements(const QString& script) {
    QStringList pieces;
    Walk(script, &pieces);
    return pieces;
}

bool IsSingleStatement(const QString& sql) {
    const StatementShape shape = ShapeOf(sql);
    return !shape.unterminated && shape.statementCount <= 1;
}

bool IsSingleReadOnlyStatement(const QString& sql) {
    const StatementShape shape = ShapeOf(sql);
    if (shape.unterminated || shape.statementCount != 1 || shape.words.isEmpty()) return false;
    const QString& first = shape.words.first();
    if (first != u"SELECT" && first != u"WITH" && first != u"VALUES") return false;
    for (const QString& word : shape.words)
        if (WritingKeywords().contains(word)) return false;
    return true;
}

QString SqlLiteral(const QString& text) {
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

}  // namespace tessarin::db
