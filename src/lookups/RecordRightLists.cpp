/*
 * Takes comma-separated record rights apart, checks each element and joins them again for an IN
 * (...) condition.
 */
#include "lookups/RecordRightLists.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/Assert.h"
#include "db/StatementText.h"

namespace tessarin::lookups {

QString CheckedIidList(const QString& recordRights) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    QStringList iids;
    for (const QString& element : recordRights.split(u',')) {
        // Blanks around a number are dropped, so "12, 7" becomes "12,7"; an empty element, as in
        // "12,,7", does not pass the check.
        const QString iid = element.trimmed();
        Assert(wholeNumber.match(iid).hasMatch(), QStringLiteral("存货数据权限'") + recordRights +
                                                      QStringLiteral("'不是有效的存货编号列表"));
        iids << iid;
    }
    return iids.join(u',');
}

QString CheckedCodeList(const QString& warehouseRights) {
    static const QRegularExpression quoted(QStringLiteral("^'((?:[^']|'')*)'$"));
    static const QRegularExpression plain(QStringLiteral("^[^',;]+$"));
    QStringList literals;
    // Codes may come quoted or plain: '01', 03 gives '01','03'. The split is at every comma, so a
    // quoted code containing one fails the check.
    for (const QString& element : warehouseRights.split(u',')) {
        const QString code = element.trimmed();
        const auto m = quoted.match(code);
        if (m.hasMatch()) {
            // Doubled apostrophes are made single first because SqlLiteral doubles them again:
            // 'O''K' becomes O'K and then 'O''K'.
            literals << db::SqlLiteral(
                m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
            continue;
        }
        Assert(plain.match(code).hasMatch(), QStringLiteral("仓库数据权限'") + warehouseRights +
                                                 QStringLiteral("'不是有效的仓库编码列表"));
        literals << db::SqlLiteral(code);
    }
    return literals.join(u',');
}

}  // namespace tessarin::lookups
