// Filling a grid of 30 columns with 100,000 rows through AddItem (one tab-separated line per
// row, the way list windows show their records) and reading every one of its 3,000,000 cells
// back through TextMatrix. Reports rows and cells per second.
//
// Editing a big grid: AddItem of a filled row before a middle row, RemoveItem of a loaded
// middle row, in grids of 1,000 and of 1,000,000 loaded rows. Reports each one's cost at a
// million rows against its cost at a thousand (the goal: within 2x).
#include <benchmark/benchmark.h>

#include <QStringList>
#include <chrono>
#include <map>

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

// Row r, field f reads "r-f", made when read.
class NumberedRows : public controls::GridRowSource {
public:
    explicit NumberedRows(int rows) : rows_(rows) {}
    int RowCount() const override { return rows_; }
    QString Text(int row, int field) const override {
        return QStringLiteral("%1-%2").arg(row).arg(field);
    }

private:
    int rows_;
};

void LoadNumbered(controls::Grid& grid, int rows) {
    grid.SetCols(kCols);
    grid.SetRows(1);
    std::vector<int> map(kCols);
    for (int c = 0; c < kCols; ++c) map[c] = c;
    grid.LoadRows(std::make_shared<NumberedRows>(rows), map);
}

// The two edits, each paired with its undo so that the grid keeps its size: a filled row added
// before the middle row and removed again; a loaded middle row removed and an empty row put in
// its place.
enum class Edit { AddItem, RemoveItem };

// Seconds per edit by kind and grid size, for the ratio of a million rows to a thousand.
std::map<std::pair<Edit, int>, double> secondsPerEdit;

void RunEdits(benchmark::State& state, Edit edit) {
    const int rows = int(state.range(0));
    controls::Grid grid;
    LoadNumbered(grid, rows);
    const QString& line = Lines()[0];
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int middle = grid.Rows() / 2;
        if (edit == Edit::AddItem) {
            grid.AddItem(line, middle);
            grid.RemoveItem(middle);
        } else {
            grid.RemoveItem(middle);
            grid.AddItem(QString(), middle);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        state.iterations();
    secondsPerEdit[{edit, rows}] = seconds;
    const auto small = secondsPerEdit.find({edit, 1000});
    if (rows != 1000 && small != secondsPerEdit.end())
        state.counters["ratio_to_1000_rows"] = seconds / small->second;
}

void BM_GridAddItemMiddle(benchmark::State& state) {
    RunEdits(state, Edit::AddItem);
}
BENCHMARK(BM_GridAddItemMiddle)->Arg(1000)->Arg(1000000)->MinTime(0.5);

void BM_GridRemoveItemMiddle(benchmark::State& state) {
    RunEdits(state, Edit::RemoveItem);
}
BENCHMARK(BM_GridRemoveItemMiddle)->Arg(1000)->Arg(1000000)->MinTime(0.5);

}  // namespace
}  // namespace tessarin::bench

BENCHMARK_MAIN();
