// What a barcode's history event adds to its store: ComposeParts + CreateBarCode, one barcode a
// transaction as the entry window stores it, with its event against the very same store without
// it, on SQLite (the account file as the product sets it: WAL, synchronous FULL) and on
// PostgreSQL (the server of scripts/run-bench.sh flushes every commit). Both run on the same
// connection and server root, rounds alternating (A B A B).
//
// The store without its event exists only in this program: it is built with its own copy of
// BarCodeHistory.cpp compiled with TESSARIN_HISTORY_SWITCH_FOR_BENCH (bench/CMakeLists.txt),
// whose Record does nothing while the switch is off; the library the product links has no way
// to store without the event. Reported: the medians of the stores per second with and without
// the event and history_cost, the time of a store with its event over the time without it.
#include <benchmark/benchmark.h>

#include "BenchAccount.h"
#include "BenchStore.h"
#include "core/ComponentError.h"

namespace tessarin::ormalind {
// Defined by the benchmark build of BarCodeHistory.cpp only.
void SetHistoryRecordingForBench(bool on);
}  // namespace tessarin::ormalind

namespace tessarin::bench {
namespace {

// Many short rounds, so that what else the machine does falls on both sides alike.
constexpr int kSqliteStoresPerRound = 200;
constexpr int kServerStoresPerRound = 300;
constexpr int kHistoryRounds = 41;

// The stores of a round with the history's recording on or off.
Round Recording(bool on, const std::function<void(qint64)>& store) {
    return [on, store](qint64 from, int count) {
        ormalind::SetHistoryRecordingForBench(on);
        EachOf(store)(from, count);
        ormalind::SetHistoryRecordingForBench(true);
    };
}

void CompareWithAndWithoutEvent(benchmark::State& state, db::Connection& connection, int perRound) {
    const Groups groups = state.range(0) ? Groups::NewEachStore : Groups::OnePerWriter;
    StoreSetup setup(connection);
    if (!setup.Valid(state)) return;
    const auto store = StoreBarcodes(setup.root, setup.target, 0, groups);
    Compare(state, Recording(true, store), Recording(false, store), perRound, kHistoryRounds);
    state.counters["with_event_per_second"] = state.counters["project_per_second"];
    state.counters["without_event_per_second"] = state.counters["plain_per_second"];
    state.counters["history_cost"] = 1.0 / state.counters["project_vs_plain"];
    for (const char* name : {"project_per_second", "plain_per_second", "project_vs_plain"})
        state.counters.erase(name);
}

void BM_StoreWithItsEvent_SQLite(benchmark::State& state) {
    try {
        BenchAccount account(20000);
        CompareWithAndWithoutEvent(state, *account.connection, kSqliteStoresPerRound);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}

void BM_StoreWithItsEvent_PostgreSQL(benchmark::State& state) {
    try {
        ServerBenchAccount account(20000);
        if (!account.Valid()) {
            state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
            return;
        }
        CompareWithAndWithoutEvent(state, *account.connection, kServerStoresPerRound);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}

BENCHMARK(BM_StoreWithItsEvent_SQLite)
    ->ArgName("new_group_each_store")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_StoreWithItsEvent_PostgreSQL)
    ->ArgName("new_group_each_store")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
