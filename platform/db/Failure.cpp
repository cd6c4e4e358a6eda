/*
 * Turns a sorted database failure into the ComponentError that the user reads. RaiseFailure words
 * the failure and puts the driver's text below it; RaiseHandedInFailure, for statements from
 * outside, sends that text to the log and shows the place in the statement instead. Both take
 * their general reasons from ReasonOf, and neither returns. Kinds with a sentence of their own are
 * worded in RaiseFailure, to which the other function passes them on.
 */
#include "db/Failure.h"

#include <QLoggingCategory>
#include <algorithm>

#include "db/Connection.h"

namespace tessarin::db {

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "tessarin.db")

constexpr int kShownAround = 12;  // characters of the statement shown before and after a fault

// The reason that follows the context, for failures that depend on the operation.
QString ReasonOf(FailureKind kind) {
    switch (kind) {
        case FailureKind::MissingValue:
            return QStringLiteral("必须填写的数据没有填写");
        case FailureKind::BrokenReference:
            return QStringLiteral("引用的数据不存在，或者数据仍被其他记录引用");
        case FailureKind::RuleViolated:
            return QStringLiteral("数据不符合数据库的约束");
        case FailureKind::ConnectionLost:
            return QStringLiteral("与数据库服务器的连接已经断开，服务器可能已经重新启动");
        case FailureKind::TimedOut:
            return QStringLiteral("执行时间太长，已经取消");
        case FailureKind::BadStatement:
            return QStringLiteral("查询语句不正确");
        case FailureKind::BadSyntax:
            return QStringLiteral("查询语句不正确：语法错误");
        case FailureKind::UnknownName:
            return QStringLiteral("查询语句不正确：引用了不存在的表、列或函数");
        case FailureKind::BadValue:
            return QStringLiteral("查询语句不正确：数据不能转换为所需的类型");
        case FailureKind::NoRight:
            return QStringLiteral("没有读取这些数据的权限");
        default:
            return QStringLiteral("数据库报告了错误");
    }
}

QString WithDetail(const QString& sentence, const QString& detail) {
    // A blank detail leaves the sentence as it is, without an empty line below it.
    const QString d = detail.trimmed();
    return d.isEmpty() ? sentence : sentence + u'\n' + d;
}

// The statement around the character where the fault was found, on one line.
QString Around(const QString& statement, int position) {
    // position counts from 1 and at from 0; the clamp lets a position past the end still show the
    // tail of the statement. Position 30 of 100 characters gives at 29 and the span from 17 up to
    // 41, with an ellipsis on both sides.
    const qsizetype at = std::clamp<qsizetype>(position - 1, 0, statement.size());
    qsizetype from = std::max<qsizetype>(0, at - kShownAround);
    qsizetype to = std::min<qsizetype>(statement.size(), at + kShownAround);
    // Never half a character outside the basic plane.
    if (from > 0 && statement[from].isLowSurrogate()) --from;
    // A low surrogate at to means that its high half is the last character taken, so the span
    // grows by one to hold the pair.
    if (to < statement.size() && statement[to].isLowSurrogate()) ++to;
    // Line breaks and runs of blanks shrink to single spaces, so the text can be shorter than the
    // span. The ellipses therefore go by from and to, not by the length of the text.
    QString text = statement.mid(from, to - from).simplified();
    if (from > 0) text.prepend(QStringLiteral("…"));
    if (to < statement.size()) text.append(QStringLiteral("…"));
    return text;
}

}  // namespace

void RaiseHandedInFailure(const Failure& failure, const QString& context, const QString& where,
                          const QString& statement) {
    // Kinds such as Duplicate and Locked are worded by RaiseFailure. They are passed on with the
    // detail emptied, which keeps the driver's text from the user, and since that call does not
    // return, nothing runs on into the default.
    switch (failure.kind) {
        case FailureKind::Duplicate:
        case FailureKind::Locked:
        case FailureKind::ReadOnlyFile:
        case FailureKind::NotADatabase:
        case FailureKind::NotReadOnly:
        case FailureKind::BadText:
            RaiseFailure({failure.kind, {}}, context, where);
        default:
            break;
    }
    qCWarning(lcDatabase).noquote()
        << context << where << failure.detail << QStringLiteral("statement:") << statement;
    QString sentence = context + u'：' + ReasonOf(failure.kind);
    // The excerpt is filled in last, so a %1 within the statement, as in a LIKE pattern, is not
    // taken for a placeholder.
    if (failure.position > 0)
        sentence += QStringLiteral("\n出错位置：查询语句第%1个字符附近“%2”")
                        .arg(failure.position)
                        .arg(Around(statement, failure.position));
    sentence += QStringLiteral("\n数据库的详细信息已记入日志");
    throw ComponentError(kDatabaseErrorSource, sentence);
}

void RaiseFailure(const Failure& failure, const QString& context, const QString& where) {
    QString sentence;
    ErrorKind kind = ErrorKind::Failure;
    switch (failure.kind) {
        case FailureKind::Duplicate:
            sentence = QStringLiteral("数据已存在，不能重复");
            kind = ErrorKind::Unique;
            break;
        case FailureKind::Locked:
            kind = ErrorKind::Locked;
            sentence =
                context + QStringLiteral("：账套数据库'%1'正被其他用户锁定，请稍后再试").arg(where);
            break;
        case FailureKind::ReadOnlyFile:
            sentence = context + QStringLiteral("：账套数据库'%1'是只读的，不能写入").arg(where);
            break;
        case FailureKind::NotADatabase:
            sentence = context + QStringLiteral("：账套数据库'%1'不是有效的数据库").arg(where);
            break;
        // Thrown directly because this sentence is complete without context or detail.
        case FailureKind::NotReadOnly:
            throw ComponentError(kDatabaseErrorSource, kReadOnlyQueryOnly);
        case FailureKind::BadText:
            throw ComponentError(kDatabaseErrorSource, failure.detail);
        default:
            sentence = context + u'：' + ReasonOf(failure.kind);
    }
    throw ComponentError(kind, kDatabaseErrorSource, WithDetail(sentence, failure.detail));
}

}  // namespace tessarin::db
