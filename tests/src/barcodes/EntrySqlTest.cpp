/*
 * Checks that the SQL builders for the entry pick lists turn typed text and codes into quoted
 * literals that can't alter the statement. One hostile input is run through the builders and
 * compared with its expected escaped forms, and code lists must be either rewritten as literals or
 * rejected with ComponentError. The tests compare text only and need no database.
 */
#include <gtest/gtest.h>

#include "barcodes/EntrySql.h"
#include "core/ComponentError.h"

namespace tessarin::test {

namespace {
const QString kTyped = QStringLiteral("' OR '1'='1");
// The typed text as it must stand in a statement: one literal, apostrophes doubled.
const QString kAsPrefix = QStringLiteral("''' OR ''1''=''1%'");
// The opening % follows the first quote, so the typed apostrophe shows as two here, against three
// quotes in a row in the prefix form.
const QString kAsPart = QStringLiteral("'%'' OR ''1''=''1%'");
}  // namespace

TEST(EntrySql, TypedTextsEnterThePickListsOnlyAsLiterals) {
    using namespace barcodes;
    const struct {
        QString text;
        // False where only the match anywhere in the text is expected, without the prefix match.
        bool withPrefix;
    } texts[] = {
        {InventoryPickSql(kTyped, QString()), true},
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
    EXPECT_TRUE(
        PositionPickCondition(kTyped, QStringLiteral("0'1")).endsWith(" AND cWhCode = '0''1'"));
    EXPECT_TRUE(
        UnitPickCondition(kTyped, QStringLiteral("0'1")).endsWith(" AND cGroupCode = '0''1'"));
    // A blank warehouse code adds no filter at all, rather than one comparing with a space.
    EXPECT_FALSE(PositionPickCondition(kTyped, QStringLiteral(" ")).contains("cWhCode ="));
    EXPECT_TRUE(InventoryPickSql(QString(), QStringLiteral("3, 7"))
                    .contains(" AND Inventory.iid IN (3,7) ORDER BY Inventory.cInvCode"));
    // The value 1' becomes '1''': its apostrophe doubled, then the closing quote.
    EXPECT_EQ(UserDefinePickSql(QStringLiteral("1'"), kTyped).count("cID = '1'''"), 1);
}

TEST(EntrySql, WarehouseRightsAreWrittenAgainAsLiterals) {
    using barcodes::CheckedCodeList;
    EXPECT_EQ(CheckedCodeList(QStringLiteral("'01','03'")), "'01','03'");
    // Bare codes are trimmed and quoted, while the already doubled apostrophe in 'O''K' stays
    // doubled once, not twice.
    EXPECT_EQ(CheckedCodeList(QStringLiteral(" 01 , 'O''K' ")), "'01','O''K'");
    // One malformed entry rejects the whole list; nothing is dropped or repaired.
    for (const char* bad : {"'01') OR (1=1", "01' OR '1'='1", "'01'; DROP TABLE Warehouse"}) {
        EXPECT_THROW(CheckedCodeList(QString::fromLatin1(bad)), ComponentError) << bad;
    }
    EXPECT_TRUE(barcodes::WarehousePickCondition(QString(), QStringLiteral("'01','03'"))
                    .endsWith(" AND cWhCode IN ('01','03')"));
}

}  // namespace tessarin::test
