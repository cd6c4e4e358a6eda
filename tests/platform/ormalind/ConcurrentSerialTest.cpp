/*
 * Tests how serial numbers are handed out when several connections want one from the same group,
 * and how the counters are rebuilt for existing barcodes. The last number of a group is kept in a
 * row of BarCodeSerial, which a writer's transaction holds until it ends, so others must wait for
 * it. One test runs many writers at once, one makes a writer wait on a held row, and one drops the
 * counters and lets the migration restore them from the stored texts.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

using OrmalindConcurrent = OrmalindDbTest;
TESSARIN_INSTANTIATE_BACKENDS(OrmalindConcurrent);

TEST_P(OrmalindConcurrent, WritersOfOneSerialGroupAreNeitherRefusedNorShareOrSkipASerial) {
    // Every writer takes the next number of the same group: they queue on its counter row.
    CreateRule(QStringLiteral("RD"), {{1, 4, {}}, {8, 8, QStringLiteral("yyyymmdd")}, {23, 5, {}}});
    const auto assignment =
        Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
    // Eight writers with 200 barcodes each need serials 1 to 1600, which fit the five digits of
    // the rule.
    constexpr int kWriters = 8;
    constexpr int kEach = 200;
    std::mutex lock;
    QStringList created;
    QStringList refusals;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            try {
                // A connection and service root per thread make the writers compete in the
                // database and not inside one shared connection.
                auto connection = db::Connection::Open(Location());
                ServiceRoot root;
                root.Init(kWorkDate, *connection);
                const auto rule = root.GetRuleManager()->LoadRule(QStringLiteral("RD"));
                BarCodeData data;
                data.cInvCode = QStringLiteral("A001");
                data.dMDate = QStringLiteral("2024-06-01");
                auto manager = root.GetBarCodeSetManager();
                for (int i = 0; i < kEach; ++i) {
                    // A refusal of one barcode is noted and the writer goes on with the next; any
                    // other exception reaches the outer handler and ends this writer.
                    try {
                        const auto parts = manager->ComposeParts(data, *rule, nullptr);
                        const auto set = manager->CreateBarCode(data, *parts, *assignment);
                        // The lock is taken only after the barcode is created, so it protects the
                        // lists without making the writers take turns.
                        std::lock_guard<std::mutex> guard(lock);
                        created << set->barCode;
                    } catch (const ComponentError& e) {
                        std::lock_guard<std::mutex> guard(lock);
                        refusals << e.Description();
                    }
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> guard(lock);
                refusals << DescriptionOf(e);
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_TRUE(refusals.isEmpty())
        << refusals.size() << " refusals, the first: " << refusals.value(0).toStdString();
    // Turning the list into a set drops repeated texts, so a smaller set means that two writers
    // were given the same serial.
    EXPECT_EQ(QSet<QString>(created.begin(), created.end()).size(), created.size());
    QSet<QString> expected;
    for (int serial = 1; serial <= kWriters * kEach; ++serial)
        expected << QStringLiteral("A00120240601%1").arg(serial, 5, 10, QChar(u'0'));
    QSet<QString> stored;
    for (auto rs = Db().Query(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet"));
         !rs->Eof(); rs->MoveNext())
        stored << rs->Value(0).toString();
    // Equality with serials 1 to 1600 rules out gaps as well as numbers beyond the range.
    EXPECT_EQ(stored, expected);
}

TEST_P(OrmalindConcurrent, AWriterWaitsLongerThanTheLockTimeoutInsteadOfFailing) {
    CreateRule(QStringLiteral("RD"), DatedSerialItems());
    const auto assignment =
        Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
    // Another writer takes the group's counter and holds it ten times the lock timeout.
    std::mutex lock;
    std::condition_variable taken;
    // The flag records that the row is taken, so the main thread does not miss the signal if it
    // comes before the wait starts, nor go on after a spurious wakeup.
    bool holding = false;
    std::thread other([&] {
        auto connection = OpenSecondConnection();
        // The inserted row stays uncommitted, and therefore locked, until this function returns,
        // so the sleep has to be inside it.
        connection->Transaction([&] {
            connection->Execute(
                QStringLiteral("INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast)"
                               " VALUES ('RD', 'A00120240601', 41)"));
            {
                std::lock_guard<std::mutex> guard(lock);
                holding = true;
            }
            taken.notify_one();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        });
    });
    {
        // Creating the barcode before the other writer has its row would leave nothing to wait
        // for, and the test would prove nothing.
        std::unique_lock<std::mutex> guard(lock);
        taken.wait(guard, [&] { return holding; });
    }
    // The short timeout applies to the main connection, the one that has to wait: 100 ms against a
    // row held for 1000 ms.
    Db().SetLockTimeout(100);
    BarCodeData data;
    data.cInvCode = QStringLiteral("A001");
    data.dMDate = QStringLiteral("2024-06-01");
    QString stored;
    EXPECT_EQ(RefusalOf([&] { stored = Create(*assignment, data)->barCode; }),
              QStringLiteral("<none>"));
    other.join();
    // The other writer committed 41 as the group's last serial, so 042 shows that the waiting
    // writer read the value after that commit.
    EXPECT_EQ(stored, QStringLiteral("A00120240601042"));
}

TEST_P(OrmalindConcurrent, CountersOfAnAccountMigratedWithBarcodesContinueAfterTheirHighest) {
    CreateRule(QStringLiteral("RD"), DatedSerialItems());
    const auto assignment =
        Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
    const auto rule = Rules().LoadRule(QStringLiteral("RD"));
    // Stores one barcode of the given date. A serial passed in replaces the value of the third
    // item, and an empty one leaves the number to be taken from the counter.
    const auto store = [&](const QString& date, const QString& serial) {
        BarCodeData data;
        data.cInvCode = QStringLiteral("A001");
        data.dMDate = date;
        auto parts = BarCodes().ComposeParts(data, *rule, nullptr);
        parts->Items[2].value = serial;
        return BarCodes().CreateBarCode(data, *parts, *assignment)->barCode;
    };
    store(QStringLiteral("2024-06-01"), QStringLiteral("7"));
    store(QStringLiteral("2024-06-01"), QStringLiteral("41"));
    store(QStringLiteral("2024-06-02"), QStringLiteral("3"));
    // The account as it was before it had counters: the migration fills them again.
    Db().Execute(QStringLiteral("DROP TABLE BarCodeSerial"));
    Db().Execute(QStringLiteral("DELETE FROM DataSourceType WHERE iType = 25"));
    // Without its row for version 5 the account counts as not yet migrated that far, so Migrate
    // carries out that step again.
    Db().Execute(QStringLiteral("DELETE FROM SchemaVersion WHERE iVersion = 5"));
    db::Migrate(Db());
    // Each group goes on from its own highest stored serial: 41 gives 042 although only two
    // barcodes exist, 3 gives 004, and a date without barcodes starts at 001.
    EXPECT_EQ(store(QStringLiteral("2024-06-01"), {}), QStringLiteral("A00120240601042"));
    EXPECT_EQ(store(QStringLiteral("2024-06-02"), {}), QStringLiteral("A00120240602004"));
    EXPECT_EQ(store(QStringLiteral("2024-06-03"), {}), QStringLiteral("A00120240603001"));
}

}  // namespace
}  // namespace tessarin::ormalind::test
