/*
 * Builds the SQL texts and conditions of the assignment window. The pick texts match a code by its
 * beginning and a name anywhere, through two helpers that trim the typed text, add the wildcards
 * and quote the result. Record rights go unquoted into an IN list, so each element is first
 * checked to be a whole number.
 */
#include "assign/AssignSql.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/Conditions.h"
#include "common/Helpers.h"

namespace tessarin::assign {

namespace {
// The wildcard is added before quoting and so ends up inside the literal: A1 becomes 'A1%'. A
// blank text becomes '%', which matches every value that is not null.
QString BeginsWith(const QString& typed) {
    return SqlLiteral(typed.trimmed() + u'%');
}
QString Contains(const QString& typed) {
    return SqlLiteral(u'%' + typed.trimmed() + u'%');
}
}  // namespace

QString RulePickSql(const QString& typed) {
    // One arg call fills both markers in a single pass, so a %2 inside the typed text is not taken
    // for a marker.
    return QStringLiteral(
               "SELECT ruleId, ruleName, barCodeType, length FROM BarCodeRule "
               "WHERE ruleId LIKE %1 OR ruleName LIKE %2 ORDER BY ruleId")
        .arg(BeginsWith(typed), Contains(typed));
}

QString InventoryPickSql(const QString& typed, const QString& recordRights) {
    QString sql = QStringLiteral(
                      "SELECT Inventory.cInvCode, Inventory.cInvAddCode, Inventory.cInvName, "
                      "Inventory.cInvStd, Inventory.cInvCCode, Inventory.iInvRCost, "
                      "ComputationUnit.cComUnitName, ComputationUnit.cGroupCode "
                      "FROM Inventory LEFT JOIN ComputationUnit "
                      "ON Inventory.cGroupCode = ComputationUnit.cGroupCode "
                      "AND Inventory.cComunitCode = ComputationUnit.cComunitCode "
                      "WHERE Inventory.bBarCode = 1 "
                      "AND (Inventory.cInvCode LIKE %1 OR Inventory.cInvName LIKE %2)")
                      .arg(BeginsWith(typed), Contains(typed));
    if (!recordRights.trimmed().isEmpty())
        sql += QStringLiteral(" AND Inventory.iid IN (%1)").arg(CheckedIidList(recordRights));
    return sql + QStringLiteral(" ORDER BY Inventory.cInvCode");
}

QString CheckedIidList(const QString& recordRights) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    QStringList iids;
    // An empty element fails the check too, so "12,,15" is refused, while "12, 15" comes out as
    // "12,15".
    for (const QString& element : recordRights.split(u',')) {
        const QString iid = element.trimmed();
        Assert(wholeNumber.match(iid).hasMatch(), QStringLiteral("存货数据权限'") + recordRights +
                                                      QStringLiteral("'不是有效的存货编号列表"));
        iids << iid;
    }
    return iids.join(u',');
}

QString ClassPickCondition(const QString& typed) {
    return QStringLiteral("cInvCCode LIKE %1 OR cInvCName LIKE %2")
        .arg(BeginsWith(typed), Contains(typed));
}

QString ClassCodeCondition(const QString& code) {
    return QStringLiteral("cInvCCode = ") + SqlLiteral(code.trimmed());
}

QString AssignFilterCondition(const QString& ruleCode, const QString& inventoryCode,
                              const QString& classCode) {
    const std::pair<QString, QString> items[] = {
        {QStringLiteral("RuleAssign.ruleId"), ruleCode},
        {QStringLiteral("RuleAssign.invId"), inventoryCode},
        {QStringLiteral("RuleAssign.classId"), classCode},
    };
    QString filter;
    // With only the stock item A1% given, the result is (RuleAssign.invId LIKE 'A1%'). With three
    // blank texts it stays empty, which is also the filter InitForm starts with.
    for (const auto& [column, text] : items)
        if (!text.trimmed().isEmpty())
            AddCondition(filter, column + QStringLiteral(" LIKE ") + SqlLiteral(text.trimmed()));
    return filter;
}

}  // namespace tessarin::assign
