#pragma once

#include <QString>

#include "db/StatementText.h"

namespace tessarin::assign {

// The texts that the assignment pick lists and checks hand to the host and the server
// library. A typed text enters them only as a quoted literal with every apostrophe doubled.

using db::SqlLiteral;

// Rules whose ruleId begins with the typed text or whose ruleName contains it.
QString RulePickSql(const QString& typed);
inline const QString kRulePickCaptions = QStringLiteral("规则编号,规则名称,条码类型,条码长度");

// Barcode-managed stock items whose code begins with the typed text or whose name contains it;
// with a non-blank record-rights list only the items whose iid is in it.
QString InventoryPickSql(const QString& typed, const QString& recordRights);
inline const QString kInventoryPickCaptions =
    QStringLiteral("存货编码,存货代码,存货名称,规格型号,存货分类,计划价,计量单位,单位组");

// The host's record rights on stock items as an IN-list body ("12,15,20"). Every element must
// be a whole number, since the list becomes part of a statement; anything else is refused.
QString CheckedIidList(const QString& recordRights);

// Stock classes whose code begins with the typed text or whose name contains it.
QString ClassPickCondition(const QString& typed);
// The stock class with exactly this code.
QString ClassCodeCondition(const QString& code);

// The assignment filter: one "column LIKE 'text'" per non-blank text, in the order rule,
// stock item, stock class, each in parentheses and joined by " and ". No wildcard is added.
QString AssignFilterCondition(const QString& ruleCode, const QString& inventoryCode,
                              const QString& classCode);

}  // namespace tessarin::assign
