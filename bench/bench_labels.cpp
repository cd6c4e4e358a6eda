// A ZPL label job of 10,000 labels (the built-in roll of 50 × 30 mm at 203 dpi: symbol, GS1
// text, the stock name as a graphic field, the batch) against the strongest plain loop of the
// same work that is not drawing: one prepared statement of the barcode list stepped through
// with the sqlite3 C API, each row's label bytes (made beforehand by the job itself) written to
// a file committed the same way. Reports the time ratio, the time per label, and the peak memory
// a job adds at 1,000 and at 10,000 labels. The history the job records afterwards is a store
// of its own and not part of this.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchAccount.h"
#include "gui/labels/LabelJobWriter.h"
#include "labels/LabelTemplate.h"
#include "labels/LabelValues.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

constexpr int kLabels = 10000;

BenchAccount& Account() {
    static BenchAccount account(kLabels);
    return account;
}

const labels::LabelTemplate& Roll() {
    return labels::BuiltInTemplates()[2];  // 卷标 50×30毫米
}

// The condition choosing the first `count` barcodes of the list, in its order.
QString FirstBarcodes(int count) {
    auto rs = Account().connection->Query(
        QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet ORDER BY cBarCode LIMIT 1 "
                       "OFFSET ?"),
        {count - 1});
    return QStringLiteral("InventoryBarCodeSet.cBarCode <= '%1'").arg(rs->Value(0).toString());
}

// The job as the list and tessarin-admin run it: the list's rows read one at a time, each
// label written as it comes into a file committed at the end.
int RunJob(const QString& condition, const QString& output) {
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *Account().connection);
    labels::LabelRows rows(root, condition, QStringLiteral("演示公司"));
    labels::LabelJobSettings settings;
    settings.format = labels::LabelFormat::Zpl;
    settings.output = output;
    return gui::WriteLabelJob(Roll(), settings,
                              [&](labels::LabelValues& values) { return rows.Next(values); });
}

// The plain loop: the list statement stepped through, every column of a row read, the row's
// bytes written.
int RunPlain(sqlite3* db, const std::vector<QByteArray>& labels, const QString& output) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = ListSql();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    QSaveFile file(output);
    file.open(QIODevice::WriteOnly);
    size_t row = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW && row < labels.size()) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        file.write(labels[row++]);
    }
    sqlite3_finalize(stmt);
    return file.commit() ? int(row) : -1;
}

// The job's bytes, one label format (^XA … ^XZ) each.
std::vector<QByteArray> LabelsOf(const QString& zplFile) {
    QFile file(zplFile);
    file.open(QIODevice::ReadOnly);
    std::vector<QByteArray> labels;
    const QByteArray all = file.readAll();
    for (qsizetype from = 0; from < all.size();) {
        const qsizetype end = all.indexOf("^XZ", from);
        if (end < 0) break;
        qsizetype next = end + 3;
        while (next < all.size() && (all[next] == '\n' || all[next] == '\r')) ++next;
        labels.push_back(all.mid(from, next - from));
        from = next;
    }
    return labels;
}

template <typename F>
double SecondsOf(F work) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return Seconds(std::chrono::steady_clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double StatusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toDouble();
    return 0;
}

// The peak memory one job adds, in kilobytes; -1 where the peak cannot be reset.
double PeakAddedKilobytes(const QString& condition, const QString& output) {
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
    clear.close();
    const double before = StatusKilobytes("VmRSS:");
    RunJob(condition, output);
    return StatusKilobytes("VmHWM:") - before;
}

// Each iteration runs the job and the plain loop right after each other, their order turning
// every time (A B, B A, …), so that both see the same load of a shared machine; the ratio is
// the median of the iterations' ratios.
void BM_ZplJob(benchmark::State& state) {
    QTemporaryDir folder;
    const QString jobFile = folder.filePath(QStringLiteral("job.zpl"));
    const QString plainFile = folder.filePath(QStringLiteral("plain.zpl"));
    const QString all = FirstBarcodes(kLabels);
    if (RunJob(all, jobFile) != kLabels) {
        state.SkipWithError("the job did not write every label");
        return;
    }
    const std::vector<QByteArray> labels = LabelsOf(jobFile);
    sqlite3* db = Account().OpenPlain();
    if (labels.size() != size_t(kLabels) || !db || RunPlain(db, labels, plainFile) != kLabels) {
        state.SkipWithError("the plain loop did not write every label");
        return;
    }
    QFile job(jobFile), plain(plainFile);
    job.open(QIODevice::ReadOnly);
    plain.open(QIODevice::ReadOnly);
    if (job.readAll() != plain.readAll()) {
        state.SkipWithError("the plain loop's bytes differ from the job's");
        return;
    }
    std::vector<double> seconds, ratios;
    bool jobFirst = true;
    for (auto _ : state) {
        double jobSeconds = 0, plainSeconds = 0;
        auto runJob = [&] { jobSeconds = SecondsOf([&] { return RunJob(all, jobFile); }); };
        auto runPlain = [&] {
            plainSeconds = SecondsOf([&] { return RunPlain(db, labels, plainFile); });
        };
        if (jobFirst) {
            runJob();
            runPlain();
        } else {
            runPlain();
            runJob();
        }
        jobFirst = !jobFirst;
        state.SetIterationTime(jobSeconds);
        seconds.push_back(jobSeconds);
        ratios.push_back(jobSeconds / plainSeconds);
    }
    sqlite3_close(db);
    state.counters["us_per_label"] = Median(seconds) * 1e6 / kLabels;
    state.counters["time_ratio_to_plain_loop"] = Median(ratios);
}
BENCHMARK(BM_ZplJob)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(20.0);

// The peak memory a job adds at 1,000 and at 10,000 labels, each measured a few times (the
// median), alternating; the growth is 1 when memory does not grow with the labels.
void BM_ZplJobMemory(benchmark::State& state) {
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("job.zpl"));
    const QString small = FirstBarcodes(1000), large = FirstBarcodes(kLabels);
    RunJob(small, output);  // fonts, rules and statements first met outside the measure
    std::vector<double> smallPeaks, largePeaks;
    for (auto _ : state) {
        smallPeaks.push_back(PeakAddedKilobytes(small, output));
        largePeaks.push_back(PeakAddedKilobytes(large, output));
    }
    state.counters["peak_kb_1000_labels"] = Median(smallPeaks);
    state.counters["peak_kb_10000_labels"] = Median(largePeaks);
    state.counters["memory_growth_1000_to_10000"] = Median(largePeaks) / Median(smallPeaks);
}
BENCHMARK(BM_ZplJobMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarin::bench

// The labels' text is drawn with the fonts of a GUI application, off screen; a fixed mmap
// threshold hands every large block back to the system when it is freed, as bench_print does.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
