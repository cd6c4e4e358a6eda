#pragma once

#include <QString>

namespace tessarin::barcodes {

// The texts that the entry window's pick lists hand to the host's pick-list dialog. A typed or
// stored value enters them only as a quoted literal with every apostrophe doubled.

// Barcode-managed stock items whose code begins with the typed text or whose name contains
// it; with a non-blank record-rights list only the items whose iid is in it.
QString InventoryPickSql(const QString& typed, const QString& inventoryRights);
inline const QString kInventoryPickCaptions = QStringLiteral(
    "存货编码,存货代码,存货名称,规格型号,存货分类编号,存货分类名称,计划价,计量单位,单位组");

QString VendorPickCondition(const QString& typed);
// With a non-blank record-rights list (quoted codes, "'01','03'") only those warehouses.
QString WarehousePickCondition(const QString& typed, const QString& warehouseRights);
// A non-blank warehouse code keeps only its positions.
QString PositionPickCondition(const QString& typed, const QString& warehouseCode);
QString UnitPickCondition(const QString& typed, const QString& unitGroupCode);
QString UserDefinePickSql(const QString& listId, const QString& typed);
inline const QString kUserDefinePickCaptionsAfterList = QStringLiteral(", 别名,条码");

// The host's record rights on warehouses as an IN-list body of literals written here again;
// an element that is not a quoted literal (or a plain code) is refused.
QString CheckedCodeList(const QString& warehouseRights);

}  // namespace tessarin::barcodes
