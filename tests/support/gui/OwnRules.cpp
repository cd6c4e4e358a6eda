/*
 * Finds stock items that no rule assignment names and stores test-made rules for them. Each
 * assignment goes through a service root that lives for that one call, on the session's own
 * connection. Free items are queried afresh every time, so no list of them is kept between calls.
 */
#include "OwnRules.h"

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "host/StandInLogin.h"
#include "ormalind/RuleAssignment.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::test {

QStringList FreeStockItems(DemoSession& session, int count) {
    QStringList codes;
    // The inner IS NOT NULL matters: a single NULL in the list would make NOT IN true for no row,
    // and no item would ever count as free.
    for (auto rs = session.Connection().Query(
             QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND (dEDate IS "
                            "NULL OR dEDate = '' OR dEDate > '2024-06-15') AND cInvCode NOT IN "
                            "(SELECT invId FROM RuleAssign WHERE invId IS NOT NULL) ORDER BY "
                            "cInvCode LIMIT ?"),
             {count});
         !rs->Eof(); rs->MoveNext())
        codes << rs->Value(0).toString();
    // A shortfall fails the test without stopping it: with count 3 and two free items, both codes
    // are still returned.
    EXPECT_EQ(codes.size(), count) << "the demo account has too few stock items without a rule";
    return codes;
}

void AssignOwnRule(DemoSession& session, const OwnRule& own, const QString& stockCode) {
    ormalind::ServiceRoot root;
    root.Init(session.Login().AccountInfo().LoginDate(), session.Connection());
    auto& rules = *root.GetRuleManager();
    auto rule = rules.NewRule();
    rule->ruleId = own.ruleId;
    rule->ruleName = own.ruleName;
    rule->barCodeType = own.barCodeType;
    rule->AddItems(own.items);
    // The rule is stored before the assignment that refers to it by ruleId.
    rules.CreateRule(*rule);
    auto assignment = ormalind::NewAssignment(ormalind::RuleAssignment::kItem);
    assignment->ruleId = own.ruleId;
    assignment->code = stockCode;
    rules.InsertAssignment(*assignment);
    root.Terminate();
}

QString AssignOwnRuleToFreeItem(DemoSession& session, const OwnRule& rule) {
    const QStringList free = FreeStockItems(session);
    // front() needs a non-empty list; the failure is already recorded, so the caller just gets an
    // empty code.
    if (free.isEmpty()) return {};
    AssignOwnRule(session, rule, free.front());
    return free.front();
}

}  // namespace tessarin::test
