#pragma once

#include <QString>

namespace tessarin::db {

// What went wrong in the database, as far as the user needs to know it. Each backend sorts its
// own error codes into these; the driver's own text travels along as the detail.
enum class FailureKind {
    Other,
    Duplicate,        // a unique key already holds the value
    MissingValue,     // a column that must hold a value was left empty
    BrokenReference,  // a reference names no row, or a row still referenced was removed
    RuleViolated,     // another constraint of the table
    Locked,           // another connection holds the lock past the wait
    ReadOnlyFile,
    NotADatabase,
    ConnectionLost,  // the server closed the connection (a restart, a stop)
    TimedOut,        // the statement ran past its time and was cancelled
    NotReadOnly,     // a statement handed in is not exactly one read-only query
    BadStatement,    // a statement handed in that the database does not take
    BadSyntax,       // ... that does not parse
    UnknownName,     // ... that names a table, column or function that does not exist
    BadValue,        // ... whose value cannot be turned into the type it must have
    NoRight,         // the database refused the reading
    BadText,         // a value holds characters that no statement may carry
};

struct Failure {
    FailureKind kind = FailureKind::Other;
    QString detail;  // the driver's text, in its own language
    // Where the driver found the fault, as the 1-based character of the statement; 0 unknown.
    int position = 0;
};

// The refusal of a statement handed in that is not exactly one read-only query.
inline const QString kReadOnlyQueryOnly = QStringLiteral("只能执行一条只读查询语句");

// Raises the failure as ComponentError: a Chinese sentence saying what failed (context names
// the operation, such as "写入数据失败"; where names the database), the detail on the line
// below. A duplicate is ErrorKind::Unique, a lock held too long ErrorKind::Locked.
[[noreturn]] void RaiseFailure(const Failure& failure, const QString& context,
                               const QString& where);

// The same for a statement handed in from outside, whose driver text may quote the data it
// read: the user reads what failed and where in the statement, the driver's text goes to the
// log (category "tessarin.db") for the administrator.
[[noreturn]] void RaiseHandedInFailure(const Failure& failure, const QString& context,
                                       const QString& where, const QString& statement);

}  // namespace tessarin::db
