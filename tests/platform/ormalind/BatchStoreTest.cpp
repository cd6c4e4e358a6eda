#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

class OrmalindBatch : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        CreateRule(QStringLiteral("RD"), DatedSerialItems());
        dated_ = Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
    }

    BatchBarCode Dated(const QString& date) const {
        BatchBarCode b;
        b.assignmentId = dated_->id;
        b.values.cInvCode = QStringLiteral("A001");
        b.values.dMDate = date;
        return b;
    }
    BatchBarCode Typed(const QString& text) {
        BatchBarCode b = Dated({});
        b.parts = *Rules().LoadRule(QStringLiteral("RD"))->SplitBarCode(text);
        return b;
    }
    QStringList Store(const std::vector<BatchBarCode>& batch) {
        QStringList texts;
        for (const auto& set : root_.GetBatchStore()->Store(batch)) texts << set->barCode;
        return texts;
    }
    int StoredRows() {
        return tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM InventoryBarCodeSet"));
    }

    std::shared_ptr<RuleAssignment> dated_;
};
TESSARIN_INSTANTIATE_BACKENDS(OrmalindBatch);

// Serials are counted per group over the whole batch, in its order, after those stored before
// and those the batch itself gives.
TEST_P(OrmalindBatch, SerialsOfABatchFollowOnPerGroupAfterStoredAndGivenOnes) {
    const QString day1 = QStringLiteral("2024-06-01");
    const QString day2 = QStringLiteral("2024-06-02");
    Create(*dated_, Dated(day1).values);
    std::vector<QString> progress;
    const auto stored = root_.GetBatchStore()->Store(
        {Dated(day1), Dated(day2), Typed(QStringLiteral("A00120240601007")), Dated(day1)},
        [&](qint64 done, qint64 total) {
            progress.push_back(QStringLiteral("%1/%2").arg(done).arg(total));
        });
    QStringList texts;
    for (const auto& set : stored) texts << set->barCode;
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("A00120240601008"), QStringLiteral("A00120240602001"),
                           QStringLiteral("A00120240601007"), QStringLiteral("A00120240601009")}));
    EXPECT_EQ(progress, std::vector<QString>{QStringLiteral("4/4")});
    // Each row carries its values, the stock item's names and the work date.
    const auto loaded = BarCodes().Load(QStringLiteral("A00120240601007"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Data->dMDate, day1);
    EXPECT_EQ(loaded->Data->cInvName, QStringLiteral("螺栓"));
    EXPECT_EQ(loaded->createDate, QStringLiteral("2024-06-15"));
    EXPECT_EQ(loaded->assignmentId, dated_->id);
    // A store after the batch counts on from it.
    EXPECT_EQ(Create(*dated_, Dated(day1).values)->barCode, QStringLiteral("A00120240601010"));
}

// One barcode refused stores none of the batch, and the message says which one it is.
TEST_P(OrmalindBatch, ARefusedBarcodeStoresNothingAndIsNamedByItsPlace) {
    Create(*dated_, Dated(QStringLiteral("2024-06-01")).values);
    BatchBarCode unknownVendor = Dated(QStringLiteral("2024-06-03"));
    unknownVendor.values.cVenCode = QStringLiteral("V9");
    struct Case {
        std::vector<BatchBarCode> batch;
        QString refusal;
    };
    const Case cases[] = {
        {{Dated(QStringLiteral("2024-06-02")), Dated(QStringLiteral("2024-06-02x"))},
         QStringLiteral("第2个条码：第2项'生产日期'的值'2024-06-02x'不是正确的日期值")},
        {{Dated(QStringLiteral("2024-06-02")), unknownVendor},
         QStringLiteral("第2个条码：供应商'V9'不存在")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusalOf([&] { Store(c.batch); }), c.refusal);
        EXPECT_EQ(StoredRows(), 1);
    }
    // A text stored already is named by itself (the row may reach the server with the commit).
    EXPECT_TRUE(RefusalOf([&] {
                    Store({Typed(QStringLiteral("A00120240601001"))});
                }).endsWith(QStringLiteral("条形码'A00120240601001'已经存在")));
    EXPECT_EQ(StoredRows(), 1);
    // The serials the refused batches took were given back with them.
    EXPECT_EQ(Store({Dated(QStringLiteral("2024-06-02"))}),
              QStringList{QStringLiteral("A00120240602001")});
}

}  // namespace
}  // namespace tessarin::ormalind::test
