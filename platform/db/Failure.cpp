#include "db/Failure.h"

#include "db/Connection.h"

namespace tessarin::db {

namespace {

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
        case FailureKind::NoRight:
            return QStringLiteral("没有读取这些数据的权限");
        default:
            return QStringLiteral("数据库报告了错误");
    }
}

QString WithDetail(const QString& sentence, const QString& detail) {
    const QString d = detail.trimmed();
    return d.isEmpty() ? sentence : sentence + u'\n' + d;
}

}  // namespace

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
