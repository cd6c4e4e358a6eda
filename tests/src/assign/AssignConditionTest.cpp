/*
 * Compares the SQL condition AssignFilterCondition builds from three optional filter texts with a
 * table of expected strings, without a database.
 */
#include <gtest/gtest.h>

#include "assign/AssignSql.h"

using namespace tessarin;
using namespace tessarin::assign;

namespace {

struct FilterCase {
    const char* name;
    QString rule, inventory, stockClass;
    QString expected;
};

TEST(AssignFilterCondition, BuildsOneParenthesisedLikePerFilledItemInOrder) {
    // A % or _ goes into the pattern as typed, so both keep their meaning as LIKE wildcards.
    // Apostrophes are doubled: x' OR '1'='1 must come out as x'' OR ''1''=''1 and so stay inside
    // one literal.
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
    // Where a case expects {}, that null QString compares equal to an empty one, so either passes.
    for (const auto& c : cases)
        EXPECT_EQ(AssignFilterCondition(c.rule, c.inventory, c.stockClass), c.expected) << c.name;
}

}  // namespace
