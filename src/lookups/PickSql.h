#pragma once

#include <QString>

#include "lookups/LikeConditions.h"

namespace tessarin::lookups {

// The statements and conditions that the pick lists hand to the host's pick-list dialog. A
// typed or stored value enters them only as a quoted literal with every apostrophe doubled.

// Rules whose ruleId starts with the text or whose ruleName contains it.
QString RulePickSql(const QString& text, TypedText typed);
inline const QString kRulePickCaptions = QStringLiteral("规则编号,规则名称,条码类型,条码长度");

// The windows whose stock pick lists differ in their columns: the assignment window's shows
// no class name, the barcode list's shows the unit code too. The barcode filter's is the entry
// window's.
enum class InventoryPickFor { RuleAssignment, EntryWindow, BarCodeList };

// Barcode-managed stock items whose code starts with the typed text or whose name contains
// it (TypedText::Pattern); with a non-blank record-rights list only the items whose iid is
// in it.
QString InventoryPickSql(const QString& typed, const QString& inventoryRights,
                         InventoryPickFor window);
QString InventoryPickCaptions(InventoryPickFor window);

// The conditions of the host's lists (TypedText::Pattern).
// Stock classes, without parentheses.
QString ClassPickCondition(const QString& typed);
// The stock class with exactly this code.
QString ClassCodeCondition(const QString& code);
QString VendorPickCondition(const QString& typed);
// With a non-blank record-rights list (quoted codes, "'01','03'") only those warehouses.
QString WarehousePickCondition(const QString& typed, const QString& warehouseRights);
// A non-blank warehouse code keeps only its positions.
QString PositionPickCondition(const QString& typed, const QString& warehouseCode);
QString UnitPickCondition(const QString& typed, const QString& unitGroupCode);

// The values of a user-defined source (its id in UserDefine) that contain the typed text.
QString UserDefinePickSql(const QString& listId, const QString& typed);
// The captions after the source's own caption.
inline const QString kUserDefinePickCaptionsAfterList = QStringLiteral(", 别名,条码");

}  // namespace tessarin::lookups
