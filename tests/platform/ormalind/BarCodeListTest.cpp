/*
 * Checks how stored barcodes are listed, on each backend the suite is instantiated for. SetUp
 * stores four barcodes under one rule through two class assignments and retires one of them. The
 * tests then pass SQL conditions to List and ListTable and compare the codes, fields and refusals
 * that come back. Expected results depend on that fixed set of rows, so changing SetUp changes
 * nearly every expectation below.
 */
#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

// Barcodes of one rule (stock code, batch, price with two implied decimals): A001 twice (one
// retired), B001 once, O'B once (an apostrophe in the code and the batch; its leading blank
// sorts it first).
class OrmalindList : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        // The widths are 4, 4 and 5, so a full barcode has 13 characters. Values are padded with
        // blanks on the left, prices with zeros: A001, L1 and 1.5 give "A001", "  L1" and "00150".
        CreateRule(QStringLiteral("RB"), {{1, 4, {}}, {5, 4, {}}, {7, 5, QStringLiteral("2")}});
        const auto a = Assign(QStringLiteral("RB"), RuleAssignment::kClass, QStringLiteral("01"));
        const auto b = Assign(QStringLiteral("RB"), RuleAssignment::kClass, QStringLiteral("02"));
        Add(*a, QStringLiteral("A001"), QStringLiteral("L1"), QStringLiteral("1.5"), {});
        Add(*a, QStringLiteral("A001"), QStringLiteral("L2"), QStringLiteral("20"),
            QStringLiteral("2024-01-10"));
        Add(*b, QStringLiteral("B001"), QStringLiteral("L1"), {}, QStringLiteral("2024-03-01"));
        Add(*b, QStringLiteral("O'B"), QStringLiteral("X'1"), {}, {});
        // Abandon needs the composed text, not the stock code: L2 padded to four places, then 20
        // with two implied decimals as 02000.
        BarCodes().Abandon(QStringLiteral("A001  L202000"));
    }

    void Add(const RuleAssignment& a, const QString& code, const QString& batch,
             const QString& price, const QString& made) {
        BarCodeData d;
        d.cInvCode = code;
        d.cBatch = batch;
        d.fUnitCost = price;
        d.dMDate = made;
        Create(a, d);
    }

    // Walks the recordset to its end and trims the codes, because a barcode without a price ends
    // in five blanks. Row order is kept, so comparing the result also checks the sorting.
    QStringList ListedCodes(const QString& condition) {
        QStringList codes;
        for (auto rs = BarCodes().List(condition); !rs->Eof(); rs->MoveNext())
            codes << rs->Field(QStringLiteral("cbarcode")).toString().trimmed();
        return codes;
    }
};
TESSARIN_INSTANTIATE_BACKENDS(OrmalindList);

TEST_P(OrmalindList, GivesTheListFieldsOrderedByBarcode) {
    auto rs = BarCodes().List();
    const QStringList expected = {"cbarcode",    "cInvCode", "cInvName", "cInvCCode", "cInvCName",
                                  "cInvStd",     "cAssUnit", "cBatch",   "dMDate",    "dVDate",
                                  "iMassDate",   "cVenCode", "cWhCode",  "cPostion",  "fUnitCost",
                                  "cFree1",      "cFree2",   "cFree3",   "cFree4",    "cFree5",
                                  "cFree6",      "cFree7",   "cFree8",   "cFree9",    "cFree10",
                                  "dCreateDate", "bAbandon", "cRuleId",  "cAssignId"};
    // Asserted rather than expected: the loop indexes the expected names by the recordset's field
    // count and would run past their end if there were more fields.
    ASSERT_EQ(rs->FieldCount(), expected.size());
    for (int i = 0; i < rs->FieldCount(); ++i)
        EXPECT_EQ(rs->FieldName(i).toLower(), expected[i].toLower());
    ASSERT_FALSE(rs->Eof());
    // The first row is O'B, stored without a price, so its cost must come back as null and not as
    // zero. The next row is A001 with L1, whose cost is the plain 1.5 and not the 150 written in
    // the barcode.
    EXPECT_EQ(rs->Field(QStringLiteral("cInvName")).toString(), QStringLiteral("奥布莱恩"));
    EXPECT_TRUE(rs->Field(QStringLiteral("fUnitCost")).isNull());
    rs->MoveNext();
    EXPECT_EQ(rs->Field(QStringLiteral("cInvCName")).toString(), QStringLiteral("原材料"));
    EXPECT_DOUBLE_EQ(rs->Field(QStringLiteral("fUnitCost")).toDouble(), 1.5);
    EXPECT_EQ(ListedCodes({}),
              (QStringList{"O'B X'1", "A001  L100150", "A001  L202000", "B001  L1"}));
}

TEST_P(OrmalindList, AcceptsTheConditionShapesOfTheWindows) {
    struct Case {
        QString condition;
        QStringList codes;
    };
    // Rows with a null in the compared column drop out of a plain comparison: the date range finds
    // only B001, since O'B and the first A001 have no date and the second was made on 2024-01-10.
    const Case cases[] = {
        {"(InventoryBarCodeSet.cBarCode LIKE '%L1%')", {"A001  L100150", "B001  L1"}},
        {"(InventoryBarCodeSet.cInvCode LIKE '%O''B%' or Inventory.cInvName LIKE '%O''B%')",
         {"O'B X'1"}},
        {"(InventoryBarCodeSet.cBatch LIKE '%X''1%')", {"O'B X'1"}},
        {"(InventoryBarCodeSet.dMDate >= '2024-02-01') and (InventoryBarCodeSet.dMDate <= "
         "'2024-12-31')",
         {"B001  L1"}},
        {"(InventoryBarCodeSet.fUnitCost >= 2)", {"A001  L202000"}},
        {"(InventoryBarCodeSet.bAbandon=1)", {"A001  L202000"}},
        {"(InventoryBarCodeSet.bAbandon is null or InventoryBarCodeSet.bAbandon <>1)",
         {"O'B X'1", "A001  L100150", "B001  L1"}},
        // The pick restriction: not retired, stock item not ended by the login date.
        {"(InventoryBarCodeSet.bAbandon is null or InventoryBarCodeSet.bAbandon <> 1) and "
         "(Inventory.dEDate is null or Inventory.dEDate = '' or Inventory.dEDate > '2024-06-15')",
         {"O'B X'1", "A001  L100150", "B001  L1"}},
        {"RuleAssign.classId = '02'", {"O'B X'1", "B001  L1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListedCodes(c.condition), c.codes) << c.condition.toStdString();
}

TEST_P(OrmalindList, RefusesASecondStatementOrAWrite) {
    // The second text has as many closing as opening parentheses but closes one before opening
    // any, so counting them is not enough to refuse it. The third hides its DELETE inside a nested
    // SELECT.
    const QString attempts[] = {
        QStringLiteral("1=1; DELETE FROM InventoryBarCodeSet"),
        QStringLiteral("1=1) OR (1=1"),
        QStringLiteral("InventoryBarCodeSet.cBarCode IN (SELECT cBarCode FROM InventoryBarCodeSet) "
                       "AND 1=(SELECT 1 FROM (DELETE FROM BarCodeRule RETURNING 1) x)"),
    };
    for (const QString& c : attempts)
        EXPECT_NE(RefusalOf([&] { BarCodes().List(c); }), QStringLiteral("<none>"))
            << c.toStdString();
    // A refusal alone would not show that nothing ran, so the four barcodes and the single rule
    // are counted afterwards.
    EXPECT_EQ(ListedCodes({}).size(), 4);
    EXPECT_EQ(Rules().ListRules().size(), 1u);
}

TEST_P(OrmalindList, TableHoldsTheSameRowsAsTheRecordset) {
    const QString condition = QStringLiteral(
        "(InventoryBarCodeSet.cBatch LIKE '%X''1%' or "
        "InventoryBarCodeSet.bAbandon=1)");
    // The condition picks O'B by its batch and the second A001 by its retired mark, so the
    // comparison covers an apostrophe, null fields and a price.
    const BarCodeTable table = BarCodes().ListTable(condition);
    ASSERT_EQ(table.RowCount(), 2);
    ASSERT_EQ(table.FieldCount(), 29);
    int row = 0;
    for (auto rs = BarCodes().List(condition); !rs->Eof(); rs->MoveNext(), ++row)
        for (int i = 0; i < rs->FieldCount(); ++i)
            EXPECT_EQ(table.Text(row, i), rs->Value(i).toString())
                << rs->FieldName(i).toStdString();
    // The table keeps the stored padding: " O'B", " X'1" and five blanks for the missing price
    // make 13 characters.
    EXPECT_EQ(table.Text(0, table.IndexOf(QStringLiteral("cbarcode"))),
              QStringLiteral(" O'B X'1     "));
    EXPECT_NE(
        RefusalOf([&] { BarCodes().ListTable(QStringLiteral("1=1; DELETE FROM BarCodeRule")); }),
        QStringLiteral("<none>"));
}

}  // namespace
}  // namespace tessarin::ormalind::test
