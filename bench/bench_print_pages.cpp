// The desktop print control's work on a long list: laying out the pages of 20,000 rows of ten
// columns, some cells too long for their column (each cell is measured so that none is cut),
// and writing 100,000 such rows to an XLSX workbook in libxlsxwriter's constant-memory mode.
// Reports rows per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "gui/printing/PrintPages.h"
#include "gui/printing/TableExport.h"

namespace tessarin::bench {
namespace {

constexpr int kCols = 10;

std::vector<QStringList> Rows(int count) {
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        cells << QString::number(r + 1) << QStringLiteral("6901234%1").arg(r, 6, 10, QChar('0'))
              << QStringLiteral("存货日期流水码") << QStringLiteral("12.50");
        for (int c = cells.size(); c < kCols; ++c)
            cells << (r % 7 == 0 ? QStringLiteral("存货编码(6)+生产日期[yyyymmdd](8)+流水号(5)")
                                 : QStringLiteral("备注%1").arg(c));
        rows.push_back(cells);
    }
    return rows;
}

void BM_PrintLayout(benchmark::State& state) {
    gui::PrintLayoutDocument doc;
    doc.hasBody = true;
    for (int c = 0; c < kCols; ++c) doc.captions << QStringLiteral("栏目%1").arg(c);
    doc.columnWidths.assign(kCols, 170);
    doc.rows = Rows(int(state.range(0)));
    for (auto _ : state) {
        const gui::PrintPages pages(doc);
        benchmark::DoNotOptimize(pages.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintLayout)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_XlsxExport(benchmark::State& state) {
    gui::ExportTable table;
    table.sheetName = QStringLiteral("条码");
    for (int c = 0; c < kCols; ++c) table.captions << QStringLiteral("栏目%1").arg(c);
    table.widths.assign(kCols, 170);
    table.rows = Rows(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) gui::WriteXlsxWorkbook(table, dir.filePath(QStringLiteral("list.xlsx")));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XlsxExport)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarin::bench

// Fonts need an application; no window is shown.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
