// Listing 100,000 barcodes into memory through BarCodeSetManager::List (every field of every
// row held as QString) and through ListTable (compact rows, every field read as QString; and
// the rows read without reading the fields), against the limit of reading the same rows
// straight through the sqlite3 C API. Reports rows per second of each, the time ratio to the
// limit, and the bytes held against the raw text bytes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <vector>

#include "BenchAccount.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

constexpr int kBarcodes = 100000;
constexpr int kFields = 29;

BenchAccount& Account() {
    static BenchAccount account(kBarcodes);
    return account;
}

double rawSecondsPerList = 0;
double rawTextBytes = 0;

void BM_ListRawSqlite(benchmark::State& state) {
    sqlite3* handle = Account().OpenPlain();
    if (!handle) {
        state.SkipWithError("cannot open the account file");
        return;
    }
    const QByteArray sql = ListSql();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr);
    qint64 rows = 0;
    qint64 bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < kFields; ++i) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                bytes += sqlite3_column_bytes(statement, i);
            }
        }
        sqlite3_reset(statement);
    }
    rawSecondsPerList = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    rawTextBytes = static_cast<double>(bytes);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["raw_text_bytes"] = rawTextBytes;
}
BENCHMARK(BM_ListRawSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a QString keeps on the heap beside itself: its UTF-16 buffer and the buffer's header.
double HeldBytes(const QString& s) {
    return sizeof(QString) + (s.isNull() ? 0.0 : static_cast<double>(s.capacity() + 1) * 2 + 16);
}

void BM_ListIntoMemory(benchmark::State& state) {
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *Account().connection);
    auto barCodes = root.GetBarCodeSetManager();
    qint64 rows = 0;
    double held = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<std::array<QString, kFields>> table;
        table.reserve(kBarcodes);
        for (auto rs = barCodes->List(); !rs->Eof(); rs->MoveNext()) {
            auto& row = table.emplace_back();
            for (int i = 0; i < kFields; ++i) row[i] = rs->Value(i).toString();
        }
        rows += static_cast<qint64>(table.size());
        held = 0;
        for (const auto& row : table)
            for (const QString& s : row) held += HeldBytes(s);
        benchmark::DoNotOptimize(table.data());
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["bytes_held"] = held;
    state.counters["raw_text_bytes"] = rawTextBytes;
    if (rawTextBytes > 0) state.counters["memory_ratio"] = held / rawTextBytes;
    if (rawSecondsPerList > 0) state.counters["time_ratio_to_raw"] = seconds / rawSecondsPerList;
}
BENCHMARK(BM_ListIntoMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The compact path: the rows read at once (sqlite3 C API under BarCodeSetManager), then every
// field of every row read as QString.
void BM_ListTable(benchmark::State& state) {
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *Account().connection);
    auto barCodes = root.GetBarCodeSetManager();
    qint64 rows = 0;
    double held = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const ormalind::BarCodeTable table = barCodes->ListTable();
        for (int r = 0; r < table.RowCount(); ++r)
            for (int i = 0; i < table.FieldCount(); ++i) {
                QString text = table.Text(r, i);
                benchmark::DoNotOptimize(text);
            }
        rows += table.RowCount();
        held = static_cast<double>(table.BytesHeld());
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["bytes_held"] = held;
    state.counters["raw_text_bytes"] = rawTextBytes;
    if (rawTextBytes > 0) state.counters["memory_ratio"] = held / rawTextBytes;
    if (rawSecondsPerList > 0) state.counters["time_ratio_to_raw"] = seconds / rawSecondsPerList;
}
BENCHMARK(BM_ListTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The compact path without reading the fields: what filling the table itself costs.
void BM_ListTableLoadOnly(benchmark::State& state) {
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *Account().connection);
    auto barCodes = root.GetBarCodeSetManager();
    qint64 rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const ormalind::BarCodeTable table = barCodes->ListTable();
        benchmark::DoNotOptimize(table.RowCount());
        rows += table.RowCount();
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    if (rawSecondsPerList > 0) state.counters["time_ratio_to_raw"] = seconds / rawSecondsPerList;
}
BENCHMARK(BM_ListTableLoadOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
