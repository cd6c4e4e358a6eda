/*
 * Checks the SQL text that the assignment windows build from typed input, without a database.
 * Filter items become LIKE conditions joined with "and", pick lists and class lookups become
 * quoted literals, and record rights become a list of numbers. The expectations compare exact
 * text, so a change in spacing, order or quoting shows up here.
 */
#include <gtest/gtest.h>

#include "assign/AssignSql.h"
#include "core/ComponentError.h"

using namespace tessarin;
using namespace tessarin::assign;

namespace {

struct FilterCase {
    const char* name;
    QString rule, inventory, stockClass;
    QString expected;
};

TEST(AssignFilterCondition, BuildsOneParenthesisedLikePerFilledItemInOrder) {
    // Each value is trimmed, and one left empty adds no condition, so three blanks give an empty
    // text. The wildcards % and _ are kept: " R% " becomes LIKE 'R%'.
    const FilterCase cases[] = {
        {"all blank", {}, {}, {}, {}},
        {"only the stock item",
         {},
         QStringLiteral("A001"),
         {},
         QStringLiteral("(RuleAssign.invId LIKE 'A001')")},
        {"rule and class",
         QStringLiteral("R01"),
         {},
         QStringLiteral("01"),
         QStringLiteral("(RuleAssign.ruleId LIKE 'R01') and (RuleAssign.classId LIKE '01')")},
        {"all three, trimmed", QStringLiteral(" R% "), QStringLiteral(" 0100_1"),
         QStringLiteral("01 "),
         QStringLiteral("(RuleAssign.ruleId LIKE 'R%') and (RuleAssign.invId LIKE '0100_1') and "
                        "(RuleAssign.classId LIKE '01')")},
        {"blanks only add nothing", QStringLiteral("   "), QStringLiteral("\t"),
         QStringLiteral("02"), QStringLiteral("(RuleAssign.classId LIKE '02')")},
        {"apostrophes doubled",
         QStringLiteral("x' OR '1'='1"),
         {},
         {},
         QStringLiteral("(RuleAssign.ruleId LIKE 'x'' OR ''1''=''1')")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssignFilterCondition(c.rule, c.inventory, c.stockClass), c.expected) << c.name;
}

TEST(AssignSql, TypedTextIsOnlyEverAQuotedLiteral) {
    // The text has outer spaces, which must be trimmed, and two apostrophes, which must be
    // doubled. If one stayed single, the literal would end there and the DELETE would become part
    // of the statement.
    const QString typed = QStringLiteral(" O'Brien'; DELETE FROM RuleAssign -- ");
    const QString literalPrefix = QStringLiteral("'O''Brien''; DELETE FROM RuleAssign --%'");
    const QString literalInside = QStringLiteral("'%O''Brien''; DELETE FROM RuleAssign --%'");
    EXPECT_TRUE(RulePickSql(typed).contains(QStringLiteral("ruleId LIKE ") + literalPrefix));
    EXPECT_TRUE(RulePickSql(typed).contains(QStringLiteral("ruleName LIKE ") + literalInside));
    EXPECT_TRUE(InventoryPickSql(typed, {}).contains(literalPrefix));
    // The code is matched from its start and the name anywhere, so just the second literal begins
    // with %.
    EXPECT_EQ(ClassPickCondition(typed), QStringLiteral("cInvCCode LIKE ") + literalPrefix +
                                             QStringLiteral(" OR cInvCName LIKE ") + literalInside);
    // This comparison is for equality, so no % is added.
    EXPECT_EQ(ClassCodeCondition(typed),
              QStringLiteral("cInvCCode = 'O''Brien''; DELETE FROM RuleAssign --'"));
}

TEST(AssignSql, RecordRightsEnterTheStockListOnlyAsWholeNumbers) {
    // Blank rights add no restriction at all, rather than an empty IN list, which would be invalid
    // SQL in PostgreSQL.
    EXPECT_FALSE(InventoryPickSql(QStringLiteral("01"), QStringLiteral("  ")).contains("iid"));
    // Spaces around the numbers are dropped: " 3, 17 ,250" becomes (3,17,250).
    EXPECT_TRUE(InventoryPickSql(QStringLiteral("01"), QStringLiteral(" 3, 17 ,250"))
                    .contains(QStringLiteral("AND Inventory.iid IN (3,17,250)")));
    // The list goes into the statement unquoted, so anything but whole numbers is refused,
    // including the empty entry in "1,,2". The message repeats the input unchanged.
    for (const QString& bad : {QStringLiteral("1,2) OR (1=1"), QStringLiteral("1,,2"),
                               QStringLiteral("'A01'"), QStringLiteral("1;DROP TABLE Inventory")}) {
        try {
            InventoryPickSql(QStringLiteral("01"), bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const ComponentError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("存货数据权限'") + bad +
                                           QStringLiteral("'不是有效的存货编号列表"));
        }
    }
}

}  // namespace
