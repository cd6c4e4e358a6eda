/*
 * Exercises CreateBarCodes, which stores many barcodes of one assignment in several transactions,
 * against real database rows. SetUp leaves a dated rule with a five-digit serial, its assignment
 * and one set of values, and the tests compose parts from these and generate from them. Results
 * are checked by comparing the texts read back by Stored with those Serials predicts. The tests
 * cover parallel generators on separate connections, a callback that stops the run, and refused
 * requests.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <mutex>
#include <thread>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

class BulkGeneration : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rule would be created on a fixture that is not ready.
        if (HasFatalFailure()) return;
        CreateRule(QStringLiteral("RD"),
                   {{1, 4, {}}, {8, 8, QStringLiteral("yyyymmdd")}, {23, 5, {}}});
        assignment = Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
        data.cInvCode = QStringLiteral("A001");
        data.dMDate = QStringLiteral("2024-06-01");
    }

    // Both ends are included: Serials(1, 3) gives A0012024060100001 to A0012024060100003. The
    // prefix and the width of 5 must match the rule, code and date chosen in SetUp.
    QSet<QString> Serials(int from, int to) const {
        QSet<QString> texts;
        for (int serial = from; serial <= to; ++serial)
            texts << QStringLiteral("A00120240601%1").arg(serial, 5, 10, QChar(u'0'));
        return texts;
    }
    QSet<QString> Stored() {
        QSet<QString> stored;
        for (auto rs = Db().Query(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet"));
             !rs->Eof(); rs->MoveNext())
            stored << rs->Value(0).toString();
        return stored;
    }

    std::shared_ptr<RuleAssignment> assignment;
    BarCodeData data;
};
TESSARIN_INSTANTIATE_BACKENDS(BulkGeneration);

// The eight threads share data and assignment, and so compete for the serials of one group.
TEST_P(BulkGeneration, EightGeneratorsOfOneSerialGroupMakeNoDuplicateNoGapAndNoRefusal) {
    constexpr int kGenerators = 8;
    constexpr int kEach = 1300;  // two transactions each
    std::mutex lock;
    QStringList refusals;
    qint64 made = 0;
    std::vector<std::thread> generators;
    for (int g = 0; g < kGenerators; ++g)
        generators.emplace_back([&] {
            // An exception that left a thread function would end the whole test program, so it is
            // kept as text and reported after the join.
            try {
                // Each generator works through its own connection and service root, so that the
                // transactions really run side by side.
                auto connection = db::Connection::Open(Location());
                ServiceRoot root;
                root.Init(kWorkDate, *connection);
                const auto rule = root.GetRuleManager()->LoadRule(QStringLiteral("RD"));
                auto manager = root.GetBarCodeSetManager();
                const auto parts = manager->ComposeParts(data, *rule, nullptr);
                const qint64 stored = manager->CreateBarCodes(data, *parts, *assignment, kEach);
                std::lock_guard<std::mutex> guard(lock);
                made += stored;
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> guard(lock);
                refusals << DescriptionOf(e);
            }
        });
    // The threads write to locals of this test, so they must all have ended before the results are
    // read without the lock.
    for (auto& t : generators) t.join();
    EXPECT_TRUE(refusals.isEmpty()) << refusals.value(0).toStdString();
    EXPECT_EQ(made, kGenerators * kEach);
    // Stored returns a set, which would hide duplicates; the row count of 10400 shows them, and
    // the comparison with serials 1 to 10400 shows gaps.
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT 1 FROM InventoryBarCodeSet")),
              kGenerators * kEach);
    EXPECT_EQ(Stored(), Serials(1, kGenerators * kEach));
}

TEST_P(BulkGeneration, AStopAfterATransactionKeepsWhatWasStoredWithConsecutiveSerials) {
    const auto rule = Rules().LoadRule(QStringLiteral("RD"));
    const auto parts = BarCodes().ComposeParts(data, *rule, nullptr);
    std::vector<qint64> told;
    // Returning false from the callback ends the run after the first transaction, so 2500 are
    // asked for but only one transaction's worth is stored, and the callback is told once.
    const qint64 stored = BarCodes().CreateBarCodes(data, *parts, *assignment, 2500, [&](qint64 n) {
        told.push_back(n);
        return false;
    });
    EXPECT_EQ(stored, BarCodeSetManager::kBarCodesPerTransaction);
    EXPECT_EQ(told, (std::vector<qint64>{BarCodeSetManager::kBarCodesPerTransaction}));
    EXPECT_EQ(Stored(), Serials(1, int(stored)));
    // Each barcode carries the values given, completed from the stock item.
    auto rs = Db().Query(
        QStringLiteral(
            "SELECT cInvName, dMDate, dCreateDate FROM InventoryBarCodeSet WHERE cBarCode = ?"),
        {QStringLiteral("A0012024060100007")});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("螺栓"));
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("2024-06-01"));
    EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("2024-06-15"));
}

TEST_P(BulkGeneration, ACountOutOfRangeOrARuleWithoutSerialIsRefused) {
    const auto rule = Rules().LoadRule(QStringLiteral("RD"));
    const auto parts = BarCodes().ComposeParts(data, *rule, nullptr);
    // The two counts lie just outside the limits on either side, while the rule does have a
    // serial, so only the count can be the reason.
    for (qint64 count : {qint64(0), BarCodeSetManager::kMostBarCodesAtOnce + 1})
        EXPECT_EQ(RefusalOf([&] { BarCodes().CreateBarCodes(data, *parts, *assignment, count); }),
                  QStringLiteral("批量生成的数量必须在1到100000之间"));
    CreateRule(QStringLiteral("RN"), {{1, 4, {}}, {5, 4, {}}});
    const auto plain = Assign(QStringLiteral("RN"), RuleAssignment::kItem, QStringLiteral("B001"));
    BarCodeData other;
    other.cInvCode = QStringLiteral("B001");
    other.cBatch = QStringLiteral("L1");
    const auto plainParts =
        BarCodes().ComposeParts(other, *Rules().LoadRule(QStringLiteral("RN")), nullptr);
    // A count of 3 is within the limits, so this refusal comes from the rule, which has no item of
    // type 23.
    EXPECT_EQ(RefusalOf([&] { BarCodes().CreateBarCodes(other, *plainParts, *plain, 3); }),
              QStringLiteral("规则'RN'没有流水号，不能批量生成条码"));
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT 1 FROM InventoryBarCodeSet")),
              0);
}

}  // namespace
}  // namespace tessarin::ormalind::test
