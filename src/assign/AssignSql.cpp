/*
 * Builds the condition that narrows the rule assignments by rule, stock item and stock class. With
 * all three texts blank it is empty.
 */
#include "assign/AssignSql.h"

#include <utility>

#include "common/Conditions.h"
#include "db/StatementText.h"

namespace tessarin::assign {

QString AssignFilterCondition(const QString& ruleCode, const QString& inventoryCode,
                              const QString& classCode) {
    const std::pair<QString, QString> items[] = {
        {QStringLiteral("RuleAssign.ruleId"), ruleCode},
        {QStringLiteral("RuleAssign.invId"), inventoryCode},
        {QStringLiteral("RuleAssign.classId"), classCode},
    };
    QString filter;
    // Rule " A01 " with the others blank gives just RuleAssign.ruleId LIKE 'A01', in parentheses.
    for (const auto& [column, text] : items)
        if (!text.trimmed().isEmpty())
            AddCondition(filter,
                         column + QStringLiteral(" LIKE ") + db::SqlLiteral(text.trimmed()));
    return filter;
}

}  // namespace tessarin::assign
