#pragma once

#include <QString>

namespace tessarin::assign {

// The assignment filter: one "column LIKE 'text'" per non-blank text, in the order rule,
// stock item, stock class, each in parentheses and joined by " and ". No wildcard is added.
// A typed text enters it only as a quoted literal with every apostrophe doubled.
QString AssignFilterCondition(const QString& ruleCode, const QString& inventoryCode,
                              const QString& classCode);

}  // namespace tessarin::assign
