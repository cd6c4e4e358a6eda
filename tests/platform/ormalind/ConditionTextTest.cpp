/*
 * Checks how WhereClause treats a condition text. Blank text gives no clause, and a well-formed
 * condition comes back unchanged inside one pair of parentheses after WHERE. A text that could
 * close that pair early, start a second statement or leave a literal or comment open is refused
 * with a message quoting it in full.
 */
#include <gtest/gtest.h>

#include "RefusalOf.h"
#include "ormalind/ConditionText.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind {
namespace {

TEST(OrmalindCondition, WindowConditionsAreWrappedInOneWhere) {
    EXPECT_EQ(WhereClause(QStringLiteral("  ")), QString());
    // Quotes, semicolons, dashes and parentheses inside a string literal are plain data: the
    // parenthesis in 'A(1' does not count as open, and ;-- in the first text ends nothing.
    const QString conditions[] = {
        QStringLiteral("(InventoryBarCodeSet.cBarCode LIKE '%O''Brien;--%') and "
                       "(InventoryBarCodeSet.bAbandon=1)"),
        QStringLiteral("InventoryBarCodeSet.dMDate >= '2024-01-01' and (Inventory.dEDate is null "
                       "or Inventory.dEDate = '' or Inventory.dEDate > '2024-06-15')"),
        QStringLiteral("(RuleAssign.invId LIKE 'A(1')"),
    };
    for (const QString& c : conditions)
        EXPECT_EQ(WhereClause(c), QStringLiteral(" WHERE (") + c + u')') << c.toStdString();
}

TEST(OrmalindCondition, TextsThatReachOutsideTheConditionAreRefused) {
    // Counting parentheses is not enough: 1=1) OR (1=1 has one of each, yet its first one would
    // close the wrapping pair.
    const QString refused[] = {
        QStringLiteral("1=1; DELETE FROM InventoryBarCodeSet"),
        QStringLiteral("1=1) OR (1=1"),
        QStringLiteral("cBarCode = 'open"),
        QStringLiteral("1=1 -- rest"),
        QStringLiteral("1=1 /* rest */"),
        QStringLiteral("cBarCode = $$x$$"),
        QStringLiteral("cBarCode = E'\\' OR 1=1 --'"),
        QStringLiteral("((1=1)"),
        // SQLite reads [']  as a name, so the apostrophe opens no literal.
        QStringLiteral("cBarCode IN (SELECT 1 AS [']) ) UNION SELECT cUser_Id FROM"
                       " HalvicSystem.UA_User -- '])"),
        QStringLiteral("cBarCode IN (SELECT 1 AS `'`) ) UNION SELECT 1 -- '`)"),
    };
    for (const QString& c : refused)
        EXPECT_EQ(test::RefusalOf([&] { WhereClause(c); }),
                  QStringLiteral("查询条件'") + c + QStringLiteral("'不正确"))
            << c.toStdString();
}

}  // namespace
}  // namespace tessarin::ormalind
