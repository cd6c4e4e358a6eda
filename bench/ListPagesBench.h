#pragma once

// What the list benchmarks share: the list opened as its window opens it, and their timing.
// Header-only: each bench_*.cpp is its own program.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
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

// The plain loops a list is measured against.
struct PlainList {
    std::function<void()> firstRows;                  // the first kFirstRows rows
    std::function<void()> count;                      // count(*)
    std::function<QByteArray(qint64 place)> keyAt;    // the key of the row at a place
    std::function<void(const QByteArray& key)> page;  // kPageRows rows from a key
};

// The list against the plain loops, interleaved A B A B, medians reported under the title.
inline void MeasureList(ormalind::BarCodeSetManager& barCodes, const PlainList& plain,
                        const QString& title) {
    int rows = 0;
    std::vector<double> open, plainFirst, last, plainLast, middle, plainMiddle, count, plainCount,
        steps;
    for (int run = 0; run < kListRuns; ++run) {
        open.push_back(Time([&] {
            OpenList l(barCodes);
            l.Read(1, kFirstRows);
        }));
        plainFirst.push_back(Time(plain.firstRows));
    }
    for (int run = 0; run < kListRuns; ++run) {
        OpenList l(barCodes);
        double longest = 0;
        count.push_back(Time([&] { longest = l.CountAll(); }));
        steps.push_back(longest);
        rows = l.grid.Rows() - 1;
        plainCount.push_back(Time(plain.count));
    }
    // The first key of the page of the last and the middle row, for the plain query.
    const QByteArray lastKey = plain.keyAt(qint64(rows - 1) / kPageRows * kPageRows);
    const QByteArray middleKey = plain.keyAt(qint64(rows / 2) / kPageRows * kPageRows);
    for (int run = 0; run < kListRuns; ++run) {
        OpenList a(barCodes);
        a.CountAll();
        last.push_back(Time([&] { a.Read(rows, 1); }));
        plainLast.push_back(Time([&] { plain.page(lastKey); }));
        OpenList b(barCodes);
        b.CountAll();
        middle.push_back(Time([&] { b.Read(rows / 2, 1); }));
        plainMiddle.push_back(Time([&] { plain.page(middleKey); }));
    }
    std::printf("%s: %d barcodes\n", qPrintable(title), rows);
    ReportRatio("first 50 rows painted", Median(open), Median(plainFirst));
    ReportRatio("count to the end, step by step", Median(count), Median(plainCount));
    std::printf("  %-36s %10.2f ms (longest of all runs %.2f ms)\n", "longest count step",
                Median(steps) * 1e3, *std::max_element(steps.begin(), steps.end()) * 1e3);
    ReportRatio("jump to the last row", Median(last), Median(plainLast));
    ReportRatio("jump to the middle row", Median(middle), Median(plainMiddle));
    std::fflush(stdout);
}

}  // namespace tessarin::bench
