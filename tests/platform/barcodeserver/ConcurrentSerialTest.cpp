/*
 * Six threads, each with its own connection and service root, create 15 barcodes apiece for one
 * item under one dated-serial rule. The main thread stores the rule and its assignment before any
 * writer starts, and looks at the collected codes and failures only after joining them all. The
 * codes must then be distinct, stored as often as created, and numbered without a gap.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <mutex>
#include <thread>

#include "OrmalindFixture.h"
#include "db/Connection.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

using OrmalindConcurrent = OrmalindDbTest;
TESSARIN_INSTANTIATE_BACKENDS(OrmalindConcurrent);

TEST_P(OrmalindConcurrent, WritersAtOnceLoseNoBarcodeAndShareNoSerial) {
    // PostgreSQL writers race for the same serial; SQLite writers wait for each other's lock.
    CreateRule(QStringLiteral("RD"), DatedSerialItems());
    const auto assignment =
        Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
    constexpr int kWriters = 6;
    constexpr int kEach = 15;
    std::mutex lock;
    QStringList created;
    QStringList failures;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            // An exception that leaves a thread's function ends the whole program, so it becomes
            // text here and is reported after the join.
            try {
                auto connection = db::Connection::Open(Location());
                ServiceRoot root;
                root.Init(kWorkDate, *connection);
                const auto rule = root.GetRuleManager()->LoadRule(QStringLiteral("RD"));
                BarCodeData data;
                data.cInvCode = QStringLiteral("A001");
                data.dMDate = QStringLiteral("2024-06-01");
                for (int i = 0; i < kEach; ++i) {
                    auto manager = root.GetBarCodeSetManager();
                    const auto parts = manager->ComposeParts(data, *rule, nullptr);
                    const auto set = manager->CreateBarCode(data, *parts, *assignment);
                    // Taken only once the barcode exists, so the mutex orders the appends to the
                    // list and not the database work under test.
                    std::lock_guard<std::mutex> guard(lock);
                    created << set->barCode;
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> guard(lock);
                failures << DescriptionOf(e);
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(QSet<QString>(created.begin(), created.end()).size(), kWriters * kEach);
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM InventoryBarCodeSet")),
              kWriters * kEach);
    // The code is item A001, date 20240601 and serial 090. With 6 * 15 = 90 distinct codes,
    // finding serial 90 shows that no number was skipped.
    EXPECT_TRUE(BarCodes().Load(QStringLiteral("A00120240601090")));
}

}  // namespace
}  // namespace tessarin::ormalind::test
