// Storing barcodes one at a time, each in its own transaction, as the entry window does:
// ComposeParts + CreateBarCode against the plain work of the same commit, one prepared INSERT
// of the same row per transaction into the same table. On SQLite the baseline writes the same
// account file in the same journal mode (the system file attached, as the account's connection
// has it); bench_store_pg does the same on PostgreSQL. Rounds of both alternate; the medians of
// the stores per second and their ratio (store_vs_insert, goal at least 1/1.3 = 0.77) are
// reported.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchStore.h"
#include "core/ComponentError.h"
#include "db/Location.h"

namespace tessarin::bench {
namespace {

void BM_StoreOneBarcodePerTransaction_SQLite(benchmark::State& state) {
    BenchAccount account(100000);
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *account.connection);
    StoreTarget target = FindTarget(*account.connection, root);
    if (!target.assignment) {
        state.SkipWithError("no stock item under rule DM01");
        return;
    }
    const QVariantList model = ModelRow(root, *account.connection);
    // A write-ahead log is the file's own mode, so a second connection runs in it too.
    sqlite3* plain = nullptr;
    sqlite3_open(account.file.toUtf8().constData(), &plain);
    sqlite3_busy_timeout(plain, 20000);
    QString journal;
    sqlite3_exec(
        plain, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<QString*>(out) = QString::fromUtf8(values[0]);
            return 0;
        },
        &journal, nullptr);
    const QByteArray attach = (QStringLiteral("ATTACH DATABASE '") +
                               db::SystemFileOf(account.file).replace(u'\'', QStringLiteral("''")) +
                               QStringLiteral("' AS HalvicSystem"))
                                  .toUtf8();
    sqlite3_exec(plain, attach.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    const QByteArray sql = InsertStatement(u'?', false).toUtf8();
    sqlite3_prepare_v2(plain, sql.constData(), int(sql.size()), &insert, nullptr);
    const auto plainInsert = [&](qint64 n) {
        const QVariantList row = PlainRow(model, target.data.cInvCode, n);
        sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < row.size(); ++i) {
            const QByteArray text = row[i].toString().toUtf8();
            if (row[i].isNull())
                sqlite3_bind_null(insert, i + 1);
            else
                sqlite3_bind_text(insert, i + 1, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) throw ComponentError("Bench", "INSERT failed");
        sqlite3_reset(insert);
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
    };
    try {
        Compare(state, StoreBarcodes(root, target), plainInsert);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
    state.SetLabel(("journal_mode=" + journal).toStdString());
    sqlite3_finalize(insert);
    sqlite3_close(plain);
}
BENCHMARK(BM_StoreOneBarcodePerTransaction_SQLite)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
