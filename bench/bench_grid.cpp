// Filling a grid of 30 columns with 100,000 rows through AddItem (one tab-separated line per
// row, the way list windows show their records) and reading every one of its 3,000,000 cells
// back through TextMatrix. Reports rows and cells per second.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "controls/Grid.h"

namespace tessarin::bench {
namespace {

constexpr int kRows = 100000;
constexpr int kCols = 30;

// The lines of the rows: every cell a short text that differs from row to row.
const QStringList& Lines() {
    static const QStringList lines = [] {
        QStringList result;
        result.reserve(kRows);
        QStringList cells;
        for (int r = 0; r < kRows; ++r) {
            cells.clear();
            for (int c = 0; c < kCols; ++c) cells << QStringLiteral("%1-%2").arg(r).arg(c);
            result << cells.join(u'\t');
        }
        return result;
    }();
    return lines;
}

void Fill(controls::Grid& grid) {
    grid.SetCols(kCols);
    grid.SetRows(1);
    for (const QString& line : Lines()) grid.AddItem(line);
}

void BM_GridAddItem(benchmark::State& state) {
    Lines();
    for (auto _ : state) {
        controls::Grid grid;
        Fill(grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridAddItem)->Unit(benchmark::kMillisecond);

void BM_GridTextMatrixRead(benchmark::State& state) {
    controls::Grid grid;
    Fill(grid);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kCols; ++c) characters += grid.TextMatrix(r, c).size();
        benchmark::DoNotOptimize(characters);
    }
    state.counters["cells/s"] =
        benchmark::Counter(double(kRows) * kCols * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridTextMatrixRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarin::bench

BENCHMARK_MAIN();
