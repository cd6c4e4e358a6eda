// Building the print documents of a list of 30 columns (clsPrintItf Data and Style) at 10,000
// and 100,000 rows, against one pass that appends the same documents to strings reserved for
// them. Reports the time ratio to that pass, the time per row and its growth from 10,000 to
// 100,000 rows, and the peak memory of one build relative to the documents' size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDate>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "controls/Grid.h"
#include "print/clsPrintItf.h"

namespace tessarin::bench {
namespace {

constexpr int kCols = 30;
const QDate kPrintDate(2024, 6, 15);

// A barcode list's kind of content: barcodes, codes, names, dates, numbers, empty cells; no
// text that needs escaping or trimming, so the one-pass baseline copies every text as it is.
QString CellText(int row, int col) {
    switch (col % 6) {
        case 0:
            return QStringLiteral("69%1").arg(row * 7919LL % 100000000000LL, 11, 10, QChar(u'0'));
        case 1:
            return QStringLiteral("0102%1").arg(row % 5000, 4, 10, QChar(u'0'));
        case 2:
            return QStringLiteral("螺纹钢筋Φ%1").arg(row % 40);
        case 3:
            return QDate(2024, 1, 1).addDays(row % 700).toString(Qt::ISODate);
        case 4:
            return row % 3 == 0 ? QString() : QString::number(row % 997 * 0.25);
        default:
            return QStringLiteral("成品库");
    }
}

controls::Grid& GridOf(int rows) {
    static std::map<int, std::unique_ptr<controls::Grid>> grids;
    auto& grid = grids[rows];
    if (!grid) {
        grid = std::make_unique<controls::Grid>(QStringLiteral("sgBarCodes"));
        grid->SetCols(kCols);
        grid->SetRows(1);
        for (int c = 0; c < kCols; ++c) {
            grid->SetTextMatrix(0, c, QStringLiteral("列%1").arg(c));
            grid->SetColWidth(c, c == kCols - 1 ? 0 : 1200);  // the hidden status column
        }
        QStringList cells;
        for (int r = 1; r <= rows; ++r) {
            cells.clear();
            for (int c = 0; c < kCols; ++c) cells << CellText(r, c);
            grid->AddItem(cells.join(u'\t'));
        }
    }
    return *grid;
}

struct Printer {
    clsPrintItf itf;
    explicit Printer(controls::Grid& grid) {
        itf.PrintDate = kPrintDate;
        itf.BindControls(nullptr, &grid, nullptr, nullptr);
    }
};

// The data document appended in one pass to one reserved string: the fixed parts as literal
// text, the cells of the printed columns copied as they are. The style document, a few hundred
// characters, is copied from the one built before.
struct OnePass {
    const controls::Grid& grid;
    qsizetype dataSize;
    const QString& style;

    void AppendCell(QString& out, const QString& text) const {
        if (text.isEmpty()) {
            out += QStringView(u"<单元/>\r\n");
        } else {
            out += QStringView(u"<单元>");
            out += text;
            out += QStringView(u"</单元>\r\n");
        }
    }

    std::pair<QString, QString> Build() const {
        QString data;
        data.reserve(dataSize);
        data += QStringView(
            u"<?xml version='1.0' encoding ='GB2312' standalone='yes'?>\r\n<数据><任务>\r\n\r\n\r\n"
            u"<表体>\r\n<表体头>\r\n");
        const int printed = kCols - 1;
        for (int c = 0; c < printed; ++c) AppendCell(data, grid.TextMatrix(0, c));
        data += QStringView(u"</表体头>\r\n");
        for (int r = 1; r < grid.Rows(); ++r) {
            data += QStringView(u"<表体行>\r\n");
            for (int c = 0; c < printed; ++c) AppendCell(data, grid.TextMatrix(r, c));
            data += QStringView(u"</表体行>\r\n");
        }
        data += QStringView(
            u"</表体>\r\n<表尾>\r\n<字段>单位：Veloran公司</字段>\r\n<字段>制表：</字段>\r\n"
            u"<字段>打印日期：2024-06-15</字段>\r\n<字段>【Veloran软件】</字段>\r\n</表尾>\r\n\r\n"
            u"<页脚>第 %p 页, 共 %P 页</页脚>\r\n</任务></数据>");
        QString styleCopy;
        styleCopy.reserve(style.size());
        styleCopy += style;
        return {std::move(data), std::move(styleCopy)};
    }
};

// Resident memory of this process from /proc/self/status, in bytes: "VmRSS" now, "VmHWM" the
// peak since the last ResetPeakMemory.
double StatusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ')[0].toDouble() * 1024;
    return 0;
}
// Gives freed memory back to the system first, so that a build cannot hide in memory that an
// earlier one left resident.
bool ResetPeakMemory() {
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Peak memory that one build adds, relative to the UTF-16 bytes of the documents it gives; -1
// where the system does not let the peak be reset.
template <typename BuildFn>
double PeakMemoryRatio(BuildFn build) {
    if (!ResetPeakMemory()) return -1;
    const double before = StatusBytes("VmRSS:");
    const auto [data, style] = build();
    const double peak = StatusBytes("VmHWM:") - before;
    return peak / (double(data.size() + style.size()) * sizeof(QChar));
}

template <typename BuildFn>
double SecondsOf(BuildFn build) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(build());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration builds the documents once through clsPrintItf (the time reported) and once
// through the one-pass baseline, right after each other, so that both see the same load of a
// shared machine; the ratio is the median of the iterations' ratios.
void BM_PrintDocuments(benchmark::State& state) {
    const int rows = int(state.range(0));
    Printer printer(GridOf(rows));
    auto print = [&] { return std::pair(printer.itf.Data(), printer.itf.Style()); };
    const auto [data, style] = print();
    const OnePass pass{GridOf(rows), data.size(), style};
    auto onePass = [&] { return pass.Build(); };
    if (onePass() != std::pair(data, style)) {
        state.SkipWithError("the one-pass documents differ from Data and Style");
        return;
    }
    std::vector<double> seconds;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double baseline = SecondsOf(onePass);
        seconds.push_back(SecondsOf(print));
        state.SetIterationTime(seconds.back());
        ratios.push_back(seconds.back() / baseline);
    }
    state.counters["document_mb"] = double(data.size() + style.size()) * sizeof(QChar) / 1e6;
    state.counters["us_per_row"] = Median(seconds) * 1e6 / rows;
    state.counters["time_ratio_to_one_pass"] = Median(ratios);
    state.counters["peak_memory_to_document"] = PeakMemoryRatio(print);
    state.counters["one_pass_peak_memory_to_document"] = PeakMemoryRatio(onePass);
}
BENCHMARK(BM_PrintDocuments)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// How the time grows from 10,000 to 100,000 rows (10 when it is linear): each iteration builds
// both, right after each other; the figure is the median of the iterations' ratios. The same
// for the one-pass baseline shows what the machine itself adds at the larger size.
void BM_PrintGrowth(benchmark::State& state) {
    Printer small(GridOf(10000));
    Printer large(GridOf(100000));
    auto print = [](Printer& p) { return [&p] { return std::pair(p.itf.Data(), p.itf.Style()); }; };
    const QString smallStyle = small.itf.Style();
    const QString largeStyle = large.itf.Style();
    const OnePass smallPass{GridOf(10000), small.itf.Data().size(), smallStyle};
    const OnePass largePass{GridOf(100000), large.itf.Data().size(), largeStyle};
    std::vector<double> growth;
    std::vector<double> onePassGrowth;
    for (auto _ : state) {
        growth.push_back(SecondsOf(print(large)) / SecondsOf(print(small)));
        onePassGrowth.push_back(SecondsOf([&] { return largePass.Build(); }) /
                                SecondsOf([&] { return smallPass.Build(); }));
    }
    state.counters["time_growth_10k_to_100k"] = Median(growth);
    state.counters["one_pass_time_growth_10k_to_100k"] = Median(onePassGrowth);
}
BENCHMARK(BM_PrintGrowth)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace tessarin::bench

// A window prints once, into memory fresh from the system at any size of list; a fixed mmap
// threshold keeps the allocator from handing a small build the memory of the one before, which
// it does below 32 MB only.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
