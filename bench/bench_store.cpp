// How many barcodes per second ComposeParts + CreateBarCode store on a demo account with
// 100,000 barcodes in a temporary SQLite file, against a plain baseline in the same run: one
// prepared INSERT per transaction through the sqlite3 interface into the same table of the
// same file, in the same journal mode, with the system file attached. Prints both rates and
// their ratio (store / baseline).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>

#include "BenchAccount.h"
#include "barcodeserver/ServiceRoot.h"
#include "core/ComponentError.h"
#include "db/Location.h"

namespace tessarin::bench {
namespace {

constexpr int kStores = 2000;

// The baseline: a prepared INSERT of a barcode row, one transaction each.
double PlainInsertsPerSecond(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 20000);
    const QByteArray attach =
        "ATTACH DATABASE '" + db::SystemFileOf(file).toUtf8() + "' AS HalvicSystem";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO InventoryBarCodeSet (cBarCode, cInvCode, dCreateDate, "
                       "bAbandon) VALUES (?, 'PLAIN', '2024-06-15', 0)",
                       -1, &insert, nullptr);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kStores; ++i) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QByteArray text = "PLAIN" + QByteArray::number(i);
        sqlite3_bind_text(insert, 1, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double rate = kStores / (clock.nsecsElapsed() / 1e9);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "DELETE FROM InventoryBarCodeSet WHERE cInvCode = 'PLAIN'", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return rate;
}

void BM_StoreAgainstPlainInsert(benchmark::State& state) {
    BenchAccount account(100000);
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *account.connection);
    auto rules = root.GetRuleManager();
    auto barCodes = root.GetBarCodeSetManager();
    // A stock item governed by the stock code + date + serial rule.
    std::shared_ptr<ormalind::RuleAssignment> assignment;
    QString stock;
    {
        QStringList codes;
        for (auto rs = account.connection->Query(
                 QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND"
                                " (dEDate IS NULL OR dEDate = '') ORDER BY cInvCode"));
             !rs->Eof(); rs->MoveNext())
            codes << rs->Value(0).toString();
        for (const QString& code : codes) {
            auto a = rules->AssignmentOf(code);
            if (a && a->ruleId == u"DM01") {
                assignment = a;
                stock = code;
                break;
            }
        }
    }
    if (!assignment) {
        state.SkipWithError("no stock item under rule DM01");
        return;
    }
    const auto rule = rules->LoadRule(assignment->ruleId);
    ormalind::BarCodeData data;
    data.cInvCode = stock;
    data.cWhCode = QStringLiteral("01");
    qint64 n = 0;
    double stored = 0;
    double plain = 0;
    try {
        for (auto _ : state) {
            plain = PlainInsertsPerSecond(account.file);
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < kStores; ++i) {
                data.dMDate =
                    QDate(2024, 1, 1).addDays(n++ % 120).toString(QStringLiteral("yyyy-MM-dd"));
                const auto parts = barCodes->ComposeParts(data, *rule, nullptr);
                benchmark::DoNotOptimize(barCodes->CreateBarCode(data, *parts, *assignment));
            }
            stored = kStores / (clock.nsecsElapsed() / 1e9);
        }
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
        return;
    }
    state.counters["stored_per_second"] = stored;
    state.counters["plain_per_second"] = plain;
    state.counters["ratio"] = stored / plain;
}
BENCHMARK(BM_StoreAgainstPlainInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
