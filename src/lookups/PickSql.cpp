/*
 * Puts together the SQL text behind the pick lists: whole statements for the project's own queries
 * and bare conditions for the host's lists. Search text passes through the LIKE functions, single
 * values through SqlLiteral, and record rights through the checks of RecordRightLists before they
 * are joined in. For the stock list, InventoryPickSql and InventoryPickCaptions branch on the same
 * window and have to agree column by column.
 */
#include "lookups/PickSql.h"

#include "db/StatementText.h"
#include "lookups/RecordRightLists.h"

namespace tessarin::lookups {

using db::SqlLiteral;

namespace {
// "(code LIKE 'typed%' OR name LIKE '%typed%')".
QString CodeOrName(const QString& codeColumn, const QString& nameColumn, const QString& typed) {
    // AND binds tighter than OR, so without the parentheses a condition added behind would limit
    // only the name match, and rows whose code matches would get past it.
    return u'(' + CodeOrNameCondition(codeColumn, nameColumn, typed, TypedText::Pattern) + u')';
}
}  // namespace

QString RulePickSql(const QString& text, TypedText typed) {
    return QStringLiteral(
               "SELECT ruleId, ruleName, barCodeType, length FROM BarCodeRule WHERE %1 ORDER BY "
               "ruleId")
        .arg(
            CodeOrNameCondition(QStringLiteral("ruleId"), QStringLiteral("ruleName"), text, typed));
}

QString InventoryPickSql(const QString& typed, const QString& inventoryRights,
                         InventoryPickFor window) {
    // Governs both the class name column and the join that supplies it; the column without the
    // join would make the statement invalid.
    const bool withClass = window != InventoryPickFor::RuleAssignment;
    QString sql = QStringLiteral(
        "SELECT Inventory.cInvCode, Inventory.cInvAddCode, Inventory.cInvName, "
        "Inventory.cInvStd, Inventory.cInvCCode, ");
    if (withClass) sql += QStringLiteral("InventoryClass.cInvCName, ");
    sql += QStringLiteral("Inventory.iInvRCost, ");
    if (window == InventoryPickFor::BarCodeList)
        sql += QStringLiteral("ComputationUnit.cComUnitCode, ");
    // The LEFT JOIN keeps stock items that have no matching unit; their unit columns come back
    // null.
    sql += QStringLiteral(
        "ComputationUnit.cComUnitName, ComputationUnit.cGroupCode "
        "FROM Inventory LEFT JOIN ComputationUnit "
        "ON Inventory.cGroupCode = ComputationUnit.cGroupCode "
        "AND Inventory.cComunitCode = ComputationUnit.cComunitCode ");
    if (withClass)
        sql += QStringLiteral(
            "LEFT JOIN InventoryClass ON Inventory.cInvCCode = InventoryClass.cInvCCode ");
    sql += QStringLiteral("WHERE Inventory.bBarCode = 1 AND ") +
           CodeOrName(QStringLiteral("Inventory.cInvCode"), QStringLiteral("Inventory.cInvName"),
                      typed);
    // arg works on this short piece only, not on sql: a typed 1 has already put '%1%' there, which
    // arg would take for a place marker.
    if (!inventoryRights.trimmed().isEmpty())
        sql += QStringLiteral(" AND Inventory.iid IN (%1)").arg(CheckedIidList(inventoryRights));
    return sql + QStringLiteral(" ORDER BY Inventory.cInvCode");
}

// The number of captions follows the columns selected: 8 for RuleAssignment, 9 for EntryWindow, 10
// for BarCodeList.
QString InventoryPickCaptions(InventoryPickFor window) {
    switch (window) {
        case InventoryPickFor::RuleAssignment:
            return QStringLiteral(
                "存货编码,存货代码,存货名称,规格型号,存货分类,计划价,计量单位,单位组");
        case InventoryPickFor::EntryWindow:
            break;
        case InventoryPickFor::BarCodeList:
            return QStringLiteral(
                "存货编码,存货代码,存货名称,规格型号,存货分类编号,存货分类名称,计划价,计量单位代码,"
                "计量单位名称,单位组");
    }
    return QStringLiteral(
        "存货编码,存货代码,存货名称,规格型号,存货分类编号,存货分类名称,计划价,计量单位,单位组");
}

QString ClassPickCondition(const QString& typed) {
    // The OR is bare here, so anything joined to it with AND needs parentheses around this
    // condition first.
    return CodeOrNameCondition(QStringLiteral("cInvCCode"), QStringLiteral("cInvCName"), typed,
                               TypedText::Pattern);
}

QString ClassCodeCondition(const QString& code) {
    return QStringLiteral("cInvCCode = ") + SqlLiteral(code.trimmed());
}

QString VendorPickCondition(const QString& typed) {
    return CodeOrName(QStringLiteral("cVenCode"), QStringLiteral("cVenName"), typed);
}

QString WarehousePickCondition(const QString& typed, const QString& warehouseRights) {
    QString condition = CodeOrName(QStringLiteral("cWhCode"), QStringLiteral("cWhName"), typed);
    // Typed A with the rights '01','03' gives (cWhCode LIKE 'A%' OR cWhName LIKE '%A%') AND
    // cWhCode IN ('01','03').
    if (!warehouseRights.trimmed().isEmpty())
        condition += QStringLiteral(" AND cWhCode IN (%1)").arg(CheckedCodeList(warehouseRights));
    return condition;
}

QString PositionPickCondition(const QString& typed, const QString& warehouseCode) {
    QString condition = CodeOrName(QStringLiteral("cPosCode"), QStringLiteral("cPosName"), typed);
    if (!warehouseCode.trimmed().isEmpty())
        condition += QStringLiteral(" AND cWhCode = ") + SqlLiteral(warehouseCode.trimmed());
    return condition;
}

QString UnitPickCondition(const QString& typed, const QString& unitGroupCode) {
    return CodeOrName(QStringLiteral("cComunitCode"), QStringLiteral("cComunitName"), typed) +
           QStringLiteral(" AND cGroupCode = ") + SqlLiteral(unitGroupCode.trimmed());
}

QString UserDefinePickSql(const QString& listId, const QString& typed) {
    // Both values go in through one arg call, which does not search inserted text again; with two
    // chained calls a %2 inside listId would be replaced by the condition.
    return QStringLiteral(
               "SELECT cValue, cAlias, cBarCode FROM UserDefine WHERE cID = %1 AND %2 "
               "ORDER BY cValue")
        .arg(SqlLiteral(listId),
             ContainsCondition(QStringLiteral("cValue"), typed, TypedText::Pattern));
}

}  // namespace tessarin::lookups
