// The statements and conditions of the pick lists: what is typed or stored enters them only
// as a literal, and record rights only as checked lists.
#include <gtest/gtest.h>

#include "core/ComponentError.h"
#include "lookups/PickSql.h"
#include "lookups/RecordRightLists.h"

namespace tessarin::test {

using namespace lookups;

namespace {
// Holds four apostrophes; pasted raw between quotes, the first would end the literal and the rest
// would run as SQL.
const QString kTyped = QStringLiteral("' OR '1'='1");
// The typed text as it must stand in a statement: one literal, apostrophes doubled.
const QString kAsPrefix = QStringLiteral("''' OR ''1''=''1%'");
// The extra % right after the opening quote lets the text match anywhere in a column; kAsPrefix
// matches at its start.
const QString kAsPart = QStringLiteral("'%'' OR ''1''=''1%'");
constexpr auto kAssignment = InventoryPickFor::RuleAssignment;
constexpr auto kEntry = InventoryPickFor::EntryWindow;
}  // namespace

TEST(PickSql, TypedTextIsOnlyEverAQuotedLiteral) {
    // The outer blanks are missing from both expected literals, so the text must be trimmed before
    // it is quoted. The semicolon and the comment dashes stay inside the literal.
    const QString typed = QStringLiteral(" O'Brien'; DELETE FROM RuleAssign -- ");
    const QString literalPrefix = QStringLiteral("'O''Brien''; DELETE FROM RuleAssign --%'");
    const QString literalInside = QStringLiteral("'%O''Brien''; DELETE FROM RuleAssign --%'");
    EXPECT_TRUE(RulePickSql(typed, TypedText::Pattern)
                    .contains(QStringLiteral("ruleId LIKE ") + literalPrefix));
    EXPECT_TRUE(RulePickSql(typed, TypedText::Pattern)
                    .contains(QStringLiteral("ruleName LIKE ") + literalInside));
    EXPECT_TRUE(InventoryPickSql(typed, {}, kAssignment).contains(literalPrefix));
    // The condition comes back without brackets around its OR, so a caller that joins it to
    // something with AND has to bracket it first.
    EXPECT_EQ(ClassPickCondition(typed), QStringLiteral("cInvCCode LIKE ") + literalPrefix +
                                             QStringLiteral(" OR cInvCName LIKE ") + literalInside);
    // Equality without a %: a class code is looked up whole, not as a pattern.
    EXPECT_EQ(ClassCodeCondition(typed),
              QStringLiteral("cInvCCode = 'O''Brien''; DELETE FROM RuleAssign --'"));
}

TEST(PickSql, RecordRightsEnterTheStockListOnlyAsWholeNumbers) {
    // A list of blanks means no restriction. The check fails if iid appears anywhere, so the rule
    // assignment statement must not select that column either.
    EXPECT_FALSE(
        InventoryPickSql(QStringLiteral("01"), QStringLiteral("  "), kAssignment).contains("iid"));
    EXPECT_TRUE(InventoryPickSql(QStringLiteral("01"), QStringLiteral(" 3, 17 ,250"), kAssignment)
                    .contains(QStringLiteral("AND Inventory.iid IN (3,17,250)")));
    // A closing bracket, an empty element, a quoted code and a second statement. One bad element
    // refuses the whole list instead of being dropped.
    for (const QString& bad : {QStringLiteral("1,2) OR (1=1"), QStringLiteral("1,,2"),
                               QStringLiteral("'A01'"), QStringLiteral("1;DROP TABLE Inventory")}) {
        try {
            InventoryPickSql(QStringLiteral("01"), bad, kAssignment);
            ADD_FAILURE() << bad.toStdString();
        } catch (const ComponentError& e) {
            // The message must quote the list exactly as given, which EXPECT_THROW could not
            // check.
            EXPECT_EQ(e.Description(), QStringLiteral("存货数据权限'") + bad +
                                           QStringLiteral("'不是有效的存货编号列表"));
        }
    }
}

TEST(PickSql, TypedTextsEnterThePickListsOnlyAsLiterals) {
    const struct {
        QString text;
        bool withPrefix;
    } texts[] = {
        {InventoryPickSql(kTyped, QString(), kEntry), true},
        {VendorPickCondition(kTyped), true},
        {WarehousePickCondition(kTyped, QString()), true},
        {PositionPickCondition(kTyped, QStringLiteral("0'1")), true},
        {UnitPickCondition(kTyped, QStringLiteral("0'1")), true},
        {UserDefinePickSql(QStringLiteral("1'"), kTyped), false},
    };
    for (const auto& t : texts) {
        EXPECT_TRUE(t.text.contains(kAsPart)) << t.text.toStdString();
        if (t.withPrefix) EXPECT_TRUE(t.text.contains(kAsPrefix)) << t.text.toStdString();
    }
    // The code 0'1 has to end up as '0''1'. With endsWith, the filter must also be the last part
    // of the condition.
    EXPECT_TRUE(
        PositionPickCondition(kTyped, QStringLiteral("0'1")).endsWith(" AND cWhCode = '0''1'"));
    EXPECT_TRUE(
        UnitPickCondition(kTyped, QStringLiteral("0'1")).endsWith(" AND cGroupCode = '0''1'"));
    EXPECT_FALSE(PositionPickCondition(kTyped, QStringLiteral(" ")).contains("cWhCode ="));
    EXPECT_TRUE(InventoryPickSql(QString(), QStringLiteral("3, 7"), kEntry)
                    .contains(" AND Inventory.iid IN (3,7) ORDER BY Inventory.cInvCode"));
    // The value 1' becomes '1''': opening quote, 1, the doubled apostrophe, closing quote.
    EXPECT_EQ(UserDefinePickSql(QStringLiteral("1'"), kTyped).count("cID = '1'''"), 1);
}

TEST(PickSql, WarehouseRightsAreWrittenAgainAsLiterals) {
    EXPECT_EQ(CheckedCodeList(QStringLiteral("'01','03'")), "'01','03'");
    // Bare and quoted codes may be mixed. 'O''K' is read as O'K and its apostrophe doubled again
    // on writing, so the result is rebuilt and not passed through.
    EXPECT_EQ(CheckedCodeList(QStringLiteral(" 01 , 'O''K' ")), "'01','O''K'");
    for (const char* bad : {"'01') OR (1=1", "01' OR '1'='1", "'01'; DROP TABLE Warehouse"}) {
        EXPECT_THROW(CheckedCodeList(QString::fromLatin1(bad)), ComponentError) << bad;
    }
    EXPECT_TRUE(WarehousePickCondition(QString(), QStringLiteral("'01','03'"))
                    .endsWith(" AND cWhCode IN ('01','03')"));
}

}  // namespace tessarin::test
