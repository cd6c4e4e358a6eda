/*
 * Builds the search conditions and SELECT texts of the pick lists from typed text, codes and
 * record rights. CodeOrName supplies the search part shared by the code lists, and their builders
 * append further restrictions to it with AND. Typed text passes through SqlLiteral, and warehouse
 * rights are rebuilt by CheckedCodeList, before they become part of a statement.
 */
#include "barcodes/EntrySql.h"

#include <QRegularExpression>
#include <QStringList>

#include "assign/AssignSql.h"
#include "core/Assert.h"
#include "db/StatementText.h"

namespace tessarin::barcodes {

using db::SqlLiteral;

namespace {
// " 01 " becomes '01%'; blank text becomes '%', which matches every code that is not null.
QString BeginsWith(const QString& typed) {
    return SqlLiteral(typed.trimmed() + u'%');
}
QString Contains(const QString& typed) {
    return SqlLiteral(u'%' + typed.trimmed() + u'%');
}
// The parentheses keep a following AND from binding to the name half alone. All four parts go into
// one arg call, so a typed %1 is not taken for a placeholder.
QString CodeOrName(const QString& codeColumn, const QString& nameColumn, const QString& typed) {
    return QStringLiteral("(%1 LIKE %2 OR %3 LIKE %4)")
        .arg(codeColumn, BeginsWith(typed), nameColumn, Contains(typed));
}
}  // namespace

// The nine selected columns stand in the order of kInventoryPickCaptions, so the two have to
// change together. The left joins keep items that have no unit or class.
QString InventoryPickSql(const QString& typed, const QString& inventoryRights) {
    QString sql =
        QStringLiteral(
            "SELECT Inventory.cInvCode, Inventory.cInvAddCode, Inventory.cInvName, "
            "Inventory.cInvStd, Inventory.cInvCCode, InventoryClass.cInvCName, "
            "Inventory.iInvRCost, ComputationUnit.cComUnitName, ComputationUnit.cGroupCode "
            "FROM Inventory LEFT JOIN ComputationUnit "
            "ON Inventory.cGroupCode = ComputationUnit.cGroupCode "
            "AND Inventory.cComunitCode = ComputationUnit.cComunitCode "
            "LEFT JOIN InventoryClass ON Inventory.cInvCCode = InventoryClass.cInvCCode "
            "WHERE Inventory.bBarCode = 1 AND ") +
        CodeOrName(QStringLiteral("Inventory.cInvCode"), QStringLiteral("Inventory.cInvName"),
                   typed);
    // Blank rights mean no restriction here, not an empty result.
    if (!inventoryRights.trimmed().isEmpty())
        sql += QStringLiteral(" AND Inventory.iid IN (%1)")
                   .arg(assign::CheckedIidList(inventoryRights));
    return sql + QStringLiteral(" ORDER BY Inventory.cInvCode");
}

QString VendorPickCondition(const QString& typed) {
    return CodeOrName(QStringLiteral("cVenCode"), QStringLiteral("cVenName"), typed);
}

QString WarehousePickCondition(const QString& typed, const QString& warehouseRights) {
    QString condition = CodeOrName(QStringLiteral("cWhCode"), QStringLiteral("cWhName"), typed);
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

// Unlike the warehouse of a position, the group is compared even when its code is blank.
QString UnitPickCondition(const QString& typed, const QString& unitGroupCode) {
    return CodeOrName(QStringLiteral("cComunitCode"), QStringLiteral("cComunitName"), typed) +
           QStringLiteral(" AND cGroupCode = ") + SqlLiteral(unitGroupCode.trimmed());
}

QString UserDefinePickSql(const QString& listId, const QString& typed) {
    return QStringLiteral(
               "SELECT cValue, cAlias, cBarCode FROM UserDefine WHERE cID = %1 AND cValue LIKE "
               "%2 ORDER BY cValue")
        .arg(SqlLiteral(listId), Contains(typed));
}

QString CheckedCodeList(const QString& warehouseRights) {
    static const QRegularExpression quoted(QStringLiteral("^'((?:[^']|'')*)'$"));
    static const QRegularExpression plain(QStringLiteral("^[^',;]+$"));
    QStringList literals;
    // The split comes first, so a comma within quotes breaks an element in two and neither half
    // passes: 'a,b' is refused. An empty element, as after a trailing comma, is refused as well.
    for (const QString& element : warehouseRights.split(u',')) {
        const QString code = element.trimmed();
        const auto m = quoted.match(code);
        if (m.hasMatch()) {
            // Doubled apostrophes are undone before SqlLiteral doubles them again: 'O''B' is read
            // as O'B and written back as 'O''B'.
            literals << SqlLiteral(
                m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
            continue;
        }
        Assert(plain.match(code).hasMatch(), QStringLiteral("仓库数据权限'") + warehouseRights +
                                                 QStringLiteral("'不是有效的仓库编码列表"));
        literals << SqlLiteral(code);
    }
    return literals.join(u',');
}

}  // namespace tessarin::barcodes
