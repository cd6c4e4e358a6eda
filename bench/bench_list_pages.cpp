// The barcode list read as it is shown (BarCodeSetManager::ListPages behind the grid) on demo
// accounts of any size, against the plain sqlite3 loop of the same rows over the same index:
// - the time until the first 50 rows can be painted (the first count step, first page, grid
//   loaded, 50 rows of every column read) against a plain query of those 50 rows;
// - the count to the end, a step at a time as the window does while it waits, against a plain
//   count(*); and the longest step, which is the longest the window's event loop waits for it;
// - a jump to the last row and to the middle row of a list just opened (and counted) against
//   the plain query of that page from its first key (the strongest plain way: the key known
//   beforehand);
// - the peak memory of a process that opens the list, shows its first rows, jumps and scrolls,
//   for each account given (run as a child, one per account).
// Usage: bench_list_pages [ACCOUNT_FILE ...] (files made by tessarin-admin create-demo);
// without files a demo account of TESSARIN_BENCH_BARCODES barcodes (1,000,000) is made.
// Runs are interleaved A B A B; medians are reported.
#include <sqlite3.h>

#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchAccount.h"
#include "ListPagesBench.h"
#include "common/ListTableRows.h"
#include "controls/Grid.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

// The plain loop: prepare, bind, step, copy every field out, finalize.
qint64 PlainRows(sqlite3* handle, const QByteArray& sql, const QByteArray& key, int limit) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
    int at = 1;
    if (!key.isNull())
        sqlite3_bind_text(statement, at++, key.constData(), int(key.size()), nullptr);
    sqlite3_bind_int(statement, at, limit);
    std::string copy;
    const int fields = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int i = 0; i < fields; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            copy.append(text ? text : "", sqlite3_column_bytes(statement, i));
        }
    sqlite3_finalize(statement);
    return qint64(copy.size());
}

qint64 PlainCount(sqlite3* handle) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT count(*) FROM InventoryBarCodeSet", -1, &statement, nullptr);
    qint64 count = 0;
    if (sqlite3_step(statement) == SQLITE_ROW) count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

QByteArray KeyAt(sqlite3* handle, qint64 place) {
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT cBarCode FROM InventoryBarCodeSet ORDER BY cBarCode LIMIT 1 OFFSET ?";
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, place);
    QByteArray key;
    if (sqlite3_step(statement) == SQLITE_ROW)
        key = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                         sqlite3_column_bytes(statement, 0));
    sqlite3_finalize(statement);
    return key;
}

// Run as a child: the peak memory of opening, showing, jumping and scrolling, in kilobytes,
// beside the peak of the open account alone.
int TellPeak(const QString& file) {
    auto connection = db::Connection::Open(file, db::OpenMode::Existing);
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *connection);
    const qint64 before = PeakKilobytes();
    {
        OpenList list(*root.GetBarCodeSetManager());
        list.Read(1, kFirstRows);
        list.CountAll();
        const int rows = list.grid.Rows();
        list.Read(1, kFirstRows);
        list.Read(rows - 1, 1);
        list.Read(rows / 2, 1);
        list.Read(rows / 2, 20000);  // scrolling down 20,000 rows
        std::printf("%lld %lld %d\n", before, PeakKilobytes(), rows - 1);
    }
    return 0;
}

void Measure(const QString& file) {
    auto connection = db::Connection::Open(file, db::OpenMode::Existing);
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *connection);
    auto& barCodes = *root.GetBarCodeSetManager();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const QString list = ormalind::BarCodeSetManager::ListStatement({});
    const QByteArray first = (list + QStringLiteral(" LIMIT ?")).toUtf8();
    const QByteArray keyed =
        list.section(QStringLiteral(" ORDER BY"), 0, 0).toUtf8() +
        " WHERE InventoryBarCodeSet.cBarCode >= ? ORDER BY InventoryBarCodeSet.cBarCode LIMIT ?";

    PlainList plain;
    plain.firstRows = [&] { PlainRows(handle, first, {}, kFirstRows); };
    plain.count = [&] { PlainCount(handle); };
    plain.keyAt = [&](qint64 place) { return KeyAt(handle, place); };
    plain.page = [&](const QByteArray& key) { PlainRows(handle, keyed, key, kPageRows); };
    MeasureList(barCodes, plain, file);
    sqlite3_close(handle);
}

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    using namespace tessarin::bench;
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--tell-peak") == 0)
        return TellPeak(QString::fromLocal8Bit(argv[2]));
    QStringList files;
    for (int i = 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<BenchAccount> made;
    if (files.isEmpty()) {
        made = std::make_unique<BenchAccount>(EnvCount("TESSARIN_BENCH_BARCODES", 1000000));
        made->connection.reset();
        files << made->file;
    }
    try {
        for (const QString& file : files) Measure(file);
    } catch (const tessarin::ComponentError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    std::printf("peak memory (open, first rows, jumps, 20,000 rows scrolled):\n");
    qint64 firstPeak = 0;
    for (const QString& file : files) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--tell-peak"), file});
        child.waitForFinished(-1);
        const QList<QByteArray> told = child.readAllStandardOutput().trimmed().split(' ');
        if (told.size() != 3) {
            std::fprintf(stderr, "%s\n", child.readAllStandardError().constData());
            return 1;
        }
        const qint64 peak = told[1].toLongLong();
        if (firstPeak == 0) firstPeak = peak;
        std::printf("  %10s barcodes: account open %7lld kB, peak %7lld kB, vs the first %.2f\n",
                    told[2].constData(), told[0].toLongLong(), peak, double(peak) / firstPeak);
    }
    return 0;
}
