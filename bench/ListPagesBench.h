#pragma once

// What the list benchmarks share: the list opened as its window opens it, and their timing.
// Header-only: each bench_*.cpp is its own program.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "BenchAccount.h"
#include "common/ListTableRows.h"
#include "controls/Grid.h"
#include "ormalind/BarCodeSetManager.h"

namespace tessarin::bench {

inline constexpr int kListRuns = 7;
inline constexpr int kFirstRows = 50;
inline const int kPageRows = ormalind::BarCodeListPages::Size{}.pageRows;

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double Time(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// What the list window does to open: the pages behind a grid, every field in its column.
struct OpenList {
    controls::Grid grid;
    std::shared_ptr<ormalind::BarCodeListPages> pages;
    std::shared_ptr<ListTableRows> rows;
    explicit OpenList(ormalind::BarCodeSetManager& barCodes) {
        pages = barCodes.ListPages();
        rows = std::make_shared<ListTableRows>(pages);
        const int fields = rows->Table().FieldCount();
        grid.SetCols(fields + 1);
        grid.SetRows(1);
        std::vector<int> map(std::size_t(fields + 1));
        map[0] = rows->AddRowNumber();
        for (int f = 0; f < fields; ++f) map[std::size_t(f + 1)] = f;
        grid.LoadRows(rows, map);
    }
    // Counts to the end as the window does, its new rows shown; answers the longest step.
    double CountAll() {
        double longest = 0;
        bool counted = pages->Counted();
        while (!counted) {
            longest = std::max(longest, Time([&] { counted = pages->CountMore(); }));
            grid.LoadGrownRows(*rows);
        }
        return longest;
    }
    // Reads every cell of the rows as painting does; answers the bytes read.
    qint64 Read(int first, int count) const {
        qint64 bytes = 0;
        for (int r = first; r < first + count && r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c) bytes += grid.TextMatrix(r, c).size();
        return bytes;
    }
};

inline void ReportRatio(const char* what, double a, double b) {
    std::printf("  %-36s %10.2f ms   plain %9.2f ms   ratio %7.2f\n", what, a * 1e3, b * 1e3,
                a / b);
}

}  // namespace tessarin::bench
