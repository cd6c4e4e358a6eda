#include "ormalind/RuleRows.h"

#include "db/Connection.h"
#include "ormalind/Rows.h"

namespace tessarin::ormalind {

const QString kRuleColumns = QStringLiteral(
    "BarCodeRule.ruleId, BarCodeRule.ruleName, BarCodeRule.barCodeType, BarCodeRule.length,"
    " BarCodeRule.remark");
const QString kRuleItemColumns = QStringLiteral(
    "BarCodeRuleItem.itemNo, BarCodeRuleItem.sourceType, BarCodeRuleItem.start,"
    " BarCodeRuleItem.length, BarCodeRuleItem.relatedValue, BarCodeRuleItem.applicationId");

void RuleFieldsFromRow(const db::Recordset& row, int first, BarCodeRule& rule) {
    rule.ruleId = TextOf(row.Value(first));
    rule.ruleName = TextOf(row.Value(first + 1));
    rule.barCodeType = TextOf(row.Value(first + 2));
    rule.length = row.Value(first + 3).toInt();
    rule.remark = TextOf(row.Value(first + 4));
}

std::shared_ptr<RuleItem> RuleItemFromRow(const db::Recordset& row, int first,
                                          const DataSourceTypes& types) {
    auto item = std::make_shared<RuleItem>();
    item->itemNo = row.Value(first).toInt();
    item->sourceType = row.Value(first + 1).toInt();
    item->sourceName = types.NameOf(item->sourceType);
    item->start = row.Value(first + 2).toInt();
    item->length = row.Value(first + 3).toInt();
    item->relatedValue = TextOf(row.Value(first + 4));
    item->applicationId = TextOf(row.Value(first + 5)).trimmed();
    return item;
}

}  // namespace tessarin::ormalind
