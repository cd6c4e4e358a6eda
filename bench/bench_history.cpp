// One barcode's history among many events, read as the history window reads it
// (BarCodeHistory::EventsOf) against the plain indexed SELECT of the same rows on a second
// connection to the same SQLite file, which reads every field of every row as text. The account
// holds TESSARIN_BENCH_EVENTS events (10,000,000 unless set), ten per barcode. Rounds of both
// alternate, each reading the histories of the same random barcodes; the medians of the reads
// per second and their ratio are reported.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "BenchAccount.h"
#include "BenchStore.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "ormalind/BarCodeHistory.h"

namespace tessarin::bench {
namespace {

constexpr int kEventsPerBarcode = 10;
constexpr int kReadsPerRound = 2000;
constexpr int kRounds = 7;

QString BarCodeOf(int n) {
    return QStringLiteral("B%1").arg(n, 9, 10, QChar(u'0'));
}

void BM_OneBarcodesHistoryAmongManyEvents_SQLite(benchmark::State& state) {
    const int events = EnvCount("TESSARIN_BENCH_EVENTS", 10000000);
    const int barcodes = events / kEventsPerBarcode;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("history.sqlite"));
    auto connection = db::Connection::Open(file, db::OpenMode::CreateIfMissing);
    db::Migrate(*connection);
    connection->Transaction([&] {
        connection->Execute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?)"
                " INSERT INTO BarCodeHistory (cBarCode, cFormerBarCode, cInvCode, iAction,"
                " cChanges, cUser, dLoginDate, cWorkstation, cWindow, dChanged, cPrevHash, cHash)"
                " SELECT printf('B%09d', i % ?), '', printf('S%05d', i % 5000), 1 + i % 10,"
                " CASE WHEN i % 10 = 4 THEN '批号：A → B' ELSE '' END, '演示用户', '2024-06-15',"
                " 'WS01', 'frmInventoryBarCodeList', '2024-06-15T08:00:00.000Z',"
                " printf('%064d', i), printf('%064d', i + 1) FROM n"),
            {events, barcodes});
    });
    std::fprintf(stderr, "history: %d events of %d barcodes\n", events, barcodes);

    sqlite3* plain = OpenPlainSqlite(file);
    const QByteArray sql =
        (QStringLiteral("SELECT ") + ormalind::kHistoryColumns +
         QStringLiteral(" FROM BarCodeHistory WHERE cBarCode = ? ORDER BY iEventId DESC"))
            .toUtf8();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(plain, sql.constData(), int(sql.size()), &select, nullptr);

    std::mt19937 random(7);
    std::vector<QString> chosen;
    for (int i = 0; i < kReadsPerRound; ++i)
        chosen.push_back(BarCodeOf(int(random() % unsigned(barcodes))));
    std::vector<double> product, baseline;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            for (const QString& text : chosen)
                rowsRead += qint64(ormalind::BarCodeHistory::EventsOf(*connection, text).size());
            product.push_back(kReadsPerRound / Seconds(std::chrono::steady_clock::now() - start));

            start = std::chrono::steady_clock::now();
            for (const QString& text : chosen) {
                const QByteArray key = text.toUtf8();
                sqlite3_bind_text(select, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                std::vector<QString> row;
                while (sqlite3_step(select) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(select); ++c)
                        row.push_back(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(select, c))));
                    ++rowsRead;
                }
                sqlite3_reset(select);
                benchmark::DoNotOptimize(row);
            }
            baseline.push_back(kReadsPerRound / Seconds(std::chrono::steady_clock::now() - start));
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(plain);
    std::sort(product.begin(), product.end());
    std::sort(baseline.begin(), baseline.end());
    const double p = product[product.size() / 2], b = baseline[baseline.size() / 2];
    state.counters["window_reads_per_s"] = p;
    state.counters["plain_reads_per_s"] = b;
    state.counters["plain_time_ratio"] = b / p;  // the window's time over the plain SELECT's
    state.counters["rows_read"] = double(rowsRead);
}
BENCHMARK(BM_OneBarcodesHistoryAmongManyEvents_SQLite)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
