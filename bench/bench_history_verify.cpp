// The memory verify-history needs as the history grows: VerifyHistory walks an account of
// TESSARIN_BENCH_EVENTS events (1,000,000 unless set), then the same account grown eightfold;
// reported is the peak resident memory the process gained over each walk. A walk whose memory
// does not grow with the events gains (next to) nothing on the second, larger one. On SQLite
// and, with TESSARIN_PG_SOCKET_DIR set, on PostgreSQL. The events' hashes are made up: every
// barcode's chain is reported broken, which the walk reads on through as always.
#include <benchmark/benchmark.h>

#include "BenchAccount.h"
#include "core/ComponentError.h"
#include "ormalind/BarCodeHistory.h"

namespace tessarin::bench {
namespace {

constexpr int kEventsPerBarcode = 10;
constexpr int kGrowth = 8;

// Adds events numbered from..from+count-1, ten to a barcode.
void AddEvents(db::Connection& connection, qint64 from, qint64 count) {
    const bool server = connection.GetBackend() == db::Backend::PostgreSQL;
    const QString numbers =
        server ? QStringLiteral(
                     "SELECT i FROM generate_series(CAST(? AS BIGINT), CAST(? AS BIGINT)"
                     " - 1) AS n(i)")
               : QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n"
                     " WHERE i + 1 < ?) SELECT i FROM n");
    const QString text = server ? QStringLiteral("lpad(CAST(%1 AS TEXT), %2, '0')")
                                : QStringLiteral("printf('%0%2d', %1)");
    const auto padded = [&](const QString& value, int digits) {
        return text.arg(value).arg(digits);
    };
    connection.Transaction([&] {
        connection.Execute(
            QStringLiteral(
                "INSERT INTO BarCodeHistory (cBarCode, cFormerBarCode, cInvCode, iAction, cChanges,"
                " cUser, dLoginDate, cWorkstation, cWindow, dChanged, cPrevHash, cHash)"
                " SELECT 'B' || %1, '', 'S' || %2, 1, '', '演示用户', '2024-06-15', 'WS01',"
                " 'frmInventoryBarCodeList', '2024-06-15T08:00:00.000Z', %3, %4 FROM (%5) AS e")
                .arg(padded(QStringLiteral("i / %1").arg(kEventsPerBarcode), 9),
                     padded(QStringLiteral("i % 5000"), 5), padded(QStringLiteral("i"), 64),
                     padded(QStringLiteral("i + 1"), 64), numbers),
            {from, from + count});
    });
}

// The peak resident memory gained over a walk of the whole history.
double PeakGainedOverWalk(db::Connection& connection, qint64 expected, benchmark::State& state) {
    const qint64 before = PeakKilobytes();
    const ormalind::HistoryCheck check = ormalind::VerifyHistory(connection);
    if (check.events != expected) state.SkipWithError("the walk did not read every event");
    return double(PeakKilobytes() - before);
}

void Walks(benchmark::State& state, db::Connection& connection) {
    const qint64 events = EnvCount("TESSARIN_BENCH_EVENTS", 1000000);
    db::Migrate(connection);
    for (auto _ : state) {
        AddEvents(connection, 0, events);
        // A first walk brings in what any walk needs (code, statement caches).
        state.counters["first_walk_peak_gain_kb"] = PeakGainedOverWalk(connection, events, state);
        AddEvents(connection, events, events * (kGrowth - 1));
        state.counters["eightfold_walk_peak_gain_kb"] =
            PeakGainedOverWalk(connection, events * kGrowth, state);
    }
    state.counters["events"] = double(events * kGrowth);
}

void BM_VerifyHistoryMemory_SQLite(benchmark::State& state) {
    try {
        QTemporaryDir folder;
        auto connection = db::Connection::Open(folder.filePath(QStringLiteral("verify.sqlite")),
                                               db::OpenMode::CreateIfMissing);
        Walks(state, *connection);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}

void BM_VerifyHistoryMemory_PostgreSQL(benchmark::State& state) {
    try {
        const QString location = FreshServerDatabase(QStringLiteral("verify"));
        if (location.isEmpty()) {
            state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
            return;
        }
        {
            auto connection = db::Connection::Open(location);
            Walks(state, *connection);
        }
        DropServerAccount(location);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}

BENCHMARK(BM_VerifyHistoryMemory_SQLite)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_VerifyHistoryMemory_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
