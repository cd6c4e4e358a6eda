#pragma once

#include <QString>
#include <QStringList>

namespace tessarin::db {

// Reads a statement text the way the database does, skipping quoted literals, quoted names
// and comments, so that checks see only what the database would run.
struct StatementShape {
    QStringList words;          // keywords and names outside literals, upper case, in order
    int statementCount = 0;     // statements separated by ';' outside literals
    bool unterminated = false;  // a literal, quoted name or comment that never ends
};

StatementShape ShapeOf(const QString& sql);

// The statements of a script, split on ';' outside literals and comments, each trimmed.
QStringList SplitStatements(const QString& script);

// True for exactly one statement that only reads (SELECT, WITH or VALUES, and no keyword that
// writes, changes the schema, the session or the transaction).
bool IsSingleReadOnlyStatement(const QString& sql);

// True for at most one statement.
bool IsSingleStatement(const QString& sql);

// A text as a quoted SQL string literal, every apostrophe doubled: the only form in which a
// typed or stored value may enter a statement's text.
QString SqlLiteral(const QString& text);

}  // namespace tessarin::db
