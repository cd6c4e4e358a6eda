#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "ormalind/BarCodeListPages.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/ServiceRoot.h"
#include "support/Backends.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

// A demo account of 700 barcodes read in pages of 16 rows, at most 3 of them held.
class ListPages : public tessarin::test::BackendTest {
protected:
    static constexpr BarCodeListPages::Size kSmall{16, 3};

    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        db::CreateDemoReferenceData(Db());
        CreateDemoBarcodes(Db(), 700, {});
        root_.Init(kWorkDate, Db());
    }
    void TearDown() override {
        root_.Terminate();
        BackendTest::TearDown();
    }
    BarCodeSetManager& BarCodes() { return *root_.GetBarCodeSetManager(); }

    // Every field of the rows, in the order given, read from the pages equals the whole list.
    static void ExpectSameRows(const BarCodeListPages& pages, const BarCodeTable& whole,
                               const std::vector<int>& order) {
        ASSERT_EQ(pages.FieldCount(), whole.FieldCount());
        for (int row : order) {
            for (int f = 0; f < whole.FieldCount(); ++f)
                ASSERT_EQ(pages.Text(row, f), whole.Text(row, f)) << row << " " << f;
            ASSERT_LE(pages.PagesHeld(), kSmall.pagesKept);
        }
    }

    // The reading counted to its end, as the window counts it while it waits.
    static std::shared_ptr<BarCodeListPages> Counted(std::shared_ptr<BarCodeListPages> pages) {
        while (!pages->CountMore()) {
        }
        return pages;
    }

    ServiceRoot root_;
};
TESSARIN_INSTANTIATE_BACKENDS(ListPages);

TEST_P(ListPages, AnyRowReadInAnyOrderIsTheRowOfTheWholeList) {
    ASSERT_FALSE(HasFatalFailure());
    const BarCodeTable whole = BarCodes().ListTable();
    auto pages = Counted(BarCodes().ListPages({}, kSmall));
    ASSERT_EQ(pages->RowCount(), whole.RowCount());
    ASSERT_GE(whole.RowCount(), 700);
    const int n = whole.RowCount();
    std::vector<int> forward, backward, jumps = {n - 1, n / 2, 0, n - 17, 5 * 16 + 3, n / 2 - 16};
    for (int r = 0; r < n; ++r) forward.push_back(r);
    for (int r = n - 1; r >= 0; --r) backward.push_back(r);
    ExpectSameRows(*pages, whole, forward);
    ExpectSameRows(*pages, whole, backward);
    ExpectSameRows(*pages, whole, jumps);
    EXPECT_EQ(pages->Text(n, 0), QString());
    EXPECT_EQ(pages->Text(-1, 0), QString());
}

TEST_P(ListPages, APageNextToOneReadTakesOneStatementAndAJumpTwo) {
    ASSERT_FALSE(HasFatalFailure());
    auto pages = BarCodes().ListPages({}, kSmall);
    EXPECT_EQ(pages->StatementsRun(), 2);  // the first page and the count
    const auto run = [&](int row) {
        const int before = pages->StatementsRun();
        (void)pages->Text(row, 0);
        return pages->StatementsRun() - before;
    };
    EXPECT_EQ(run(16), 1);                          // after the first page's last key
    EXPECT_EQ(run(17), 0);                          // held
    EXPECT_EQ(run(pages->RowCount() - 1), 2);       // the key found by place, then the page
    EXPECT_EQ(run(pages->RowCount() - 1 - 16), 2);  // the key counted back from the page after
    EXPECT_EQ(run(0), 1);                           // let go as the fourth came: read again
    EXPECT_EQ(run(16 * 20), 2);
    EXPECT_EQ(run(16), 1);  // let go, and read again from the key it started with
}

TEST_P(ListPages, AConditionOverTheStockItemsIsReadInPagesToo) {
    ASSERT_FALSE(HasFatalFailure());
    for (const QString condition :
         {QStringLiteral("InventoryBarCodeSet.bAbandon = 1"),
          QStringLiteral("Inventory.cInvName LIKE '%钢%' OR InventoryBarCodeSet.cBatch IS NULL"),
          QStringLiteral("InventoryBarCodeSet.cBarCode = 'no such barcode'")}) {
        SCOPED_TRACE(condition.toStdString());
        const BarCodeTable whole = BarCodes().ListTable(condition);
        auto pages = Counted(BarCodes().ListPages(condition, kSmall));
        ASSERT_EQ(pages->RowCount(), whole.RowCount());
        std::vector<int> order;
        for (int r = whole.RowCount() - 1; r >= 0; r -= 7) order.push_back(r);
        ExpectSameRows(*pages, whole, order);
    }
}

// Counted 100 rows a step, the list grows step by step to the whole count, a
// jump past the first step starts from the key counting left nearest before it, and a reading after
// a row is removed keeps the count less one without counting again.
TEST_P(ListPages, TheCountGoesOnAStepAtATimeAndARemovedRowKeepsWhatWasCounted) {
    ASSERT_FALSE(HasFatalFailure());
    const BarCodeListPages::Size steps{16, 3, 100, 100};
    for (const QString condition :
         {QString(), QStringLiteral("InventoryBarCodeSet.bAbandon = 0")}) {
        SCOPED_TRACE(condition.toStdString());
        const BarCodeTable whole = BarCodes().ListTable(condition);
        ASSERT_GT(whole.RowCount(), 300);
        auto pages = BarCodes().ListPages(condition, steps);
        EXPECT_EQ(pages->RowCount(), 100);
        EXPECT_FALSE(pages->Counted());
        int counts = 0;
        while (!pages->CountMore()) ++counts;
        EXPECT_EQ(counts, whole.RowCount() / 100 - 1);
        ASSERT_EQ(pages->RowCount(), whole.RowCount());
        const int before = pages->StatementsRun();
        (void)pages->Text(whole.RowCount() - 50, 0);
        EXPECT_EQ(pages->StatementsRun() - before, 2);  // the key from the step, then the page
        ExpectSameRows(*pages, whole, {whole.RowCount() - 1, 250, 99, 100, 101, 0, 399});

        int place = 150;
        while (BarCodes().IsUsed(whole.Text(place, pages->KeyField()))) ++place;
        BarCodes().Delete(whole.Text(place, pages->KeyField()));
        auto after = pages->WithoutRow(place);
        const BarCodeTable now = BarCodes().ListTable(condition);
        ASSERT_EQ(after->RowCount(), whole.RowCount() - 1);
        EXPECT_TRUE(after->Counted());
        std::vector<int> order;
        for (int r = now.RowCount() - 1; r >= 0; r -= 3) order.push_back(r);
        ExpectSameRows(*after, now, order);
    }
}

TEST_P(ListPages, AConditionThatMarksAValueOfItsOwnIsRefused) {
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THROW(BarCodes().ListPages(QStringLiteral("InventoryBarCodeSet.cBarCode > ?"), kSmall),
                 ComponentError);
}

}  // namespace
}  // namespace tessarin::ormalind::test
