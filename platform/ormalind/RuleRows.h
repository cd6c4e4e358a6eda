#pragma once

#include <memory>

#include "ormalind/BarCodeRule.h"
#include "ormalind/DataSourceTypes.h"

namespace tessarin::db {
class Recordset;
}

namespace tessarin::ormalind {

// The columns of a rule as RuleFieldsFromRow reads them, from BarCodeRule.
extern const QString kRuleColumns;
// The columns of a rule item as RuleItemFromRow reads them, from BarCodeRuleItem.
extern const QString kRuleItemColumns;

// Reads the fields of kRuleColumns from the current row, starting at field `first`.
void RuleFieldsFromRow(const db::Recordset& row, int first, BarCodeRule& rule);
// The item of kRuleItemColumns in the current row, starting at field `first`, named by types.
std::shared_ptr<RuleItem> RuleItemFromRow(const db::Recordset& row, int first,
                                          const DataSourceTypes& types);

}  // namespace tessarin::ormalind
