// Finding cells in a barcode list of 1,000,000 rows × 31 columns through the grid locator, as
// the find dialog does: a search for a text that no cell holds, over every searchable column,
// case-insensitive, against a plain loop testing the same cell texts with a case-insensitive
// contains in the same run (goal: at most 1.5×). A search whose hits lie every 1,000 rows
// reports its cost per cell examined against that of the search without hits (goal: a hit
// costs no more than the cells between two hits, a ratio near 1).
#include <benchmark/benchmark.h>

#include <QString>
#include <chrono>
#include <memory>
#include <vector>

#include "controls/Grid.h"
#include "controls/GridRowSource.h"
#include "locate/clsColumnSet.h"
#include "locate/clsGridLocator.h"

namespace tessarin::bench {
namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 31;
constexpr int kHitEvery = 1000;

// The rows as one text buffer with the start of every field, the way a list table holds them:
// each read of a cell makes its text, as a loaded list row does.
class PackedRows : public controls::GridRowSource {
public:
    PackedRows() {
        starts_.reserve(std::size_t(kRows) * kCols + 1);
        text_.reserve(qsizetype(kRows) * kCols * 9);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                starts_.push_back(int(text_.size()));
                // A hit field every kHitEvery rows for the search that finds something.
                if (c == 5 && r % kHitEvery == kHitEvery - 1)
                    text_ += QStringLiteral("Hit%1").arg(r);
                else
                    text_ += QStringLiteral("A%1-%2").arg(r).arg(c);
            }
        starts_.push_back(int(text_.size()));
    }
    int RowCount() const override { return kRows; }
    QString Text(int row, int field) const override {
        const std::size_t i = std::size_t(row) * kCols + std::size_t(field);
        return text_.mid(starts_[i], starts_[i + 1] - starts_[i]);
    }

private:
    QString text_;
    std::vector<int> starts_;
};

struct Fixture {
    std::shared_ptr<PackedRows> rows = std::make_shared<PackedRows>();
    controls::Grid grid;
    std::shared_ptr<clsColumnSet> columns = std::make_shared<clsColumnSet>();

    Fixture() {
        grid.SetCols(kCols);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        std::vector<int> map(kCols);
        for (int c = 0; c < kCols; ++c) map[std::size_t(c)] = c;
        grid.LoadRows(rows, map);
        for (int c = 0; c < kCols; ++c)
            columns->AddColumn(c, QString(), QStringLiteral("c%1").arg(c),
                               c == 0 ? ColumnType::RowNumber : ColumnType::Data, 18,
                               ColumnDataType::Text, 0, 0, true, QString(), 1, 1000, {});
    }

    // Hits of a search for the text over every column from row 1, and the seconds it took.
    std::pair<int, double> Search(const QString& text) {
        clsGridLocator locator;
        locator.InitGridLocator(grid);
        auto option = std::make_shared<clsLocateOption>();
        option->locValue = text;
        option->locColumn = nullptr;
        const auto start = std::chrono::steady_clock::now();
        locator.InitLocator(columns, option);
        int hits = 0;
        while (locator.LocateNext()) ++hits;
        return {hits,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    }

    // The same cells tested by a plain loop.
    std::pair<int, double> PlainLoop(const QString& text) {
        const auto start = std::chrono::steady_clock::now();
        int hits = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (rows->Text(r, c).contains(text, Qt::CaseInsensitive)) ++hits;
        return {hits,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_SearchWithoutHitAgainstPlainLoop(benchmark::State& state) {
    Fixture& f = Shared();
    const QString absent = QStringLiteral("zzq");
    double ours = 0, plain = 0;
    for (auto _ : state) {
        plain += f.PlainLoop(absent).second;
        ours += f.Search(absent).second;
    }
    state.counters["ratio_vs_plain"] = ours / plain;
    state.counters["cells_per_s"] = double(kRows) * kCols * state.iterations() / ours;
}
BENCHMARK(BM_SearchWithoutHitAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchFromHitToHit(benchmark::State& state) {
    Fixture& f = Shared();
    double withHits = 0, without = 0;
    int hits = 0;
    for (auto _ : state) {
        without += f.Search(QStringLiteral("zzq")).second;
        const auto [found, seconds] = f.Search(QStringLiteral("hIT"));
        hits = found;
        withHits += seconds;
    }
    state.counters["hits"] = hits;
    // The cost of a cell examined with a hit every kHitEvery rows against none at all.
    state.counters["ratio_per_cell"] = withHits / without;
}
BENCHMARK(BM_SearchFromHitToHit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tessarin::bench

BENCHMARK_MAIN();
