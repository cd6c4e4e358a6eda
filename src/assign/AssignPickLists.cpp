/*
 * Lets the user pick a rule, a stock item or a stock class in the host's reference dialog and
 * hands back its code and name. Rules and stock items are set up from a SQL text with captions,
 * classes from a kind name and a condition, and both ways end in the same show-and-read step. A
 * failed set-up and a dialog left without a choice give the same empty result.
 */
#include "assign/AssignPickLists.h"

#include "assign/AssignSql.h"
#include "common/Conditions.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"

namespace tessarin::assign {

namespace {
std::optional<PickedRow> ShowAndRead(ReferenceSelector& selector, const QString& codeField,
                                     const QString& nameField) {
    selector.Show();
    // Both fields are copied into the result before the caller's selector is destroyed, so the row
    // stays valid without it.
    const Record* chosen = selector.Selection();
    if (chosen == nullptr) return std::nullopt;
    return PickedRow{VarToStr(chosen->Field(codeField)).trimmed(),
                     VarToStr(chosen->Field(nameField)).trimmed()};
}

std::optional<PickedRow> PickBySql(LoginSession& login, const QString& sql, const QString& captions,
                                   const QString& codeField, const QString& nameField) {
    auto selector = NewReferenceSelector(login);
    if (!selector->Prepare(1, 0)) return std::nullopt;
    if (!selector->SetupBySql(sql, captions)) return std::nullopt;
    return ShowAndRead(*selector, codeField, nameField);
}
}  // namespace

std::optional<PickedRow> PickRule(LoginSession& login, const QString& typed) {
    return PickBySql(login, RulePickSql(typed), kRulePickCaptions, QStringLiteral("ruleId"),
                     QStringLiteral("ruleName"));
}

std::optional<PickedRow> PickInventory(LoginSession& login, const QString& typed,
                                       bool restrictToRecordRights) {
    // An empty rights text makes InventoryPickSql leave out its iid condition.
    const QString rights =
        restrictToRecordRights
            ? login.RecordRights(QStringLiteral("inventory"), QString(), QStringLiteral("W"))
            : QString();
    return PickBySql(login, InventoryPickSql(typed, rights), kInventoryPickCaptions,
                     QStringLiteral("cInvCode"), QStringLiteral("cInvName"));
}

std::optional<PickedRow> PickInventoryClass(LoginSession& login, const QString& typed) {
    auto selector = NewReferenceSelector(login);
    if (!selector->SetupByKind(QStringLiteral("inventoryclass"), ClassPickCondition(typed)))
        return std::nullopt;
    return ShowAndRead(*selector, QStringLiteral("cInvCCode"), QStringLiteral("cInvCName"));
}

}  // namespace tessarin::assign
