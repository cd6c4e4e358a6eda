/*
 * Joins the host's filter and the fixed pick-mode restriction into one condition text through
 * AddCondition.
 */
#include "barcodes/PickCondition.h"

#include "common/Conditions.h"
#include "db/StatementText.h"

namespace tessarin::barcodes {

QString PickCondition(const QString& hostFilter, const QDate& loginDate) {
    // A null flag counts as not retired. With a login date of 2024-03-05, an item ending that same
    // day is already left out.
    const QString restriction =
        QStringLiteral(
            "(InventoryBarCodeSet.bAbandon IS NULL OR InventoryBarCodeSet.bAbandon <> 1) AND "
            "(Inventory.dEDate IS NULL OR Inventory.dEDate = '' OR Inventory.dEDate > %1)")
            .arg(db::SqlLiteral(loginDate.toString(QStringLiteral("yyyy-MM-dd"))));
    QString condition;
    AddCondition(condition, hostFilter.trimmed());
    AddCondition(condition, restriction);
    return condition;
}

}  // namespace tessarin::barcodes
