#include "barcodes/BarCodeFilterSql.h"

#include <QDate>
#include <QLocale>
#include <cmath>

#include "common/Helpers.h"
#include "db/StatementText.h"

namespace tessarin::barcodes {

namespace {
constexpr QChar kLikeEscape = u'!';

QString EscapedForLike(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == kLikeEscape || c == u'%' || c == u'_') escaped += kLikeEscape;
        escaped += c;
    }
    return escaped;
}

QString Like(const QString& column, const QString& pattern) {
    return column + QStringLiteral(" LIKE ") + db::SqlLiteral(pattern) +
           QStringLiteral(" ESCAPE '") + kLikeEscape + u'\'';
}
}  // namespace

QString ContainsCondition(const QString& column, const QString& text) {
    return Like(column, u'%' + EscapedForLike(text) + u'%');
}

QString StartsWithCondition(const QString& column, const QString& text) {
    return Like(column, EscapedForLike(text) + u'%');
}

QString DateLiteral(const QString& text) {
    static const QString formats[] = {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"),
                                      QStringLiteral("yyyy.M.d"), QStringLiteral("yyyyMMdd")};
    const QString typed = text.trimmed();
    for (const QString& format : formats) {
        const QDate date = QDate::fromString(typed, format);
        if (date.isValid()) return db::SqlLiteral(date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    return db::SqlLiteral(typed);
}

QString DecimalLiteral(const QString& text) {
    double value = VarToDbl(text.trimmed());
    if (!std::isfinite(value)) value = 0;
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString WholeNumberLiteral(const QString& text) {
    return QString::number(VarToLng(text.trimmed()));
}

QString AbandonCondition(AbandonChoice choice) {
    switch (choice) {
        case AbandonChoice::Abandoned:
            return QStringLiteral("InventoryBarCodeSet.bAbandon=1");
        case AbandonChoice::NotAbandoned:
            return QStringLiteral(
                "(InventoryBarCodeSet.bAbandon is null or InventoryBarCodeSet.bAbandon <>1)");
        case AbandonChoice::All:
            break;
    }
    return {};
}

QString CodeOrNameCondition(const QString& codeColumn, const QString& nameColumn,
                            const QString& typed) {
    return StartsWithCondition(codeColumn, typed) + QStringLiteral(" OR ") +
           ContainsCondition(nameColumn, typed);
}

QString RulePickSql(const QString& typed) {
    return QStringLiteral(
               "SELECT ruleId, ruleName, barCodeType, length FROM BarCodeRule WHERE %1 ORDER BY "
               "ruleId")
        .arg(CodeOrNameCondition(QStringLiteral("ruleId"), QStringLiteral("ruleName"), typed));
}

}  // namespace tessarin::barcodes
