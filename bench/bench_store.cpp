// Storing barcodes one at a time, each in its own transaction, as the entry window does:
// ComposeParts + CreateBarCode on SQLite against the plain work of the same commit on a second
// connection to the same account file (same journal mode, synchronous setting and foreign-key
// checks, the system file attached): prepared statements begin, move the counter row of the
// barcode's serial group, insert the same row with the counter's value in its text, and commit.
// Rounds of both alternate; the medians of the stores per second and their ratio are reported.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchStore.h"
#include "core/ComponentError.h"

namespace tessarin::bench {
namespace {

// A statement prepared once on the plain connection.
sqlite3_stmt* Prepare(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK)
        throw ComponentError("Bench", sqlite3_errmsg(db));
    return statement;
}

void Step(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw ComponentError("Bench", sqlite3_errmsg(db));
}

QString TextSetting(sqlite3* db, const char* pragma) {
    QString value;
    sqlite3_exec(
        db, pragma,
        [](void* out, int, char** values, char**) {
            *static_cast<QString*>(out) = QString::fromUtf8(values[0]);
            return 0;
        },
        &value, nullptr);
    return value;
}

void BM_StoreOneBarcodePerTransaction_SQLite(benchmark::State& state) {
    const Groups groups = state.range(0) ? Groups::NewEachStore : Groups::OnePerWriter;
    BenchAccount account(100000);
    StoreSetup setup(*account.connection);
    if (!setup.Valid(state)) return;
    StoreTarget& target = setup.target;
    const QVariantList& model = setup.model;
    sqlite3* plain = OpenPlainSqlite(account.file);
    try {
        sqlite3_stmt* begin = Prepare(plain, QStringLiteral("BEGIN IMMEDIATE"));
        sqlite3_stmt* counter = Prepare(
            plain,
            CounterStatement(QStringLiteral("'PLAIN'"), QStringLiteral("?"), QStringLiteral("1")));
        sqlite3_stmt* insert = Prepare(plain, InsertStatement(u'?', false));
        sqlite3_stmt* commit = Prepare(plain, QStringLiteral("COMMIT"));
        const auto bindText = [](sqlite3_stmt* s, int i, const QByteArray& text) {
            sqlite3_bind_text(s, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        };
        const auto plainStore = [&](qint64 n) {
            QVariantList row = PlainRow(model, target.data.cInvCode, n, 0, groups);
            Step(plain, begin);
            sqlite3_reset(begin);
            bindText(counter, 1, row[8].toString().toUtf8());
            Step(plain, counter);
            row[0] = row[0].toString() + QString::number(sqlite3_column_int64(counter, 0))
                                             .rightJustified(kSerialDigits, u'0');
            sqlite3_reset(counter);
            for (int i = 0; i < row.size(); ++i) {
                if (row[i].isNull())
                    sqlite3_bind_null(insert, i + 1);
                else
                    bindText(insert, i + 1, row[i].toString().toUtf8());
            }
            Step(plain, insert);
            sqlite3_reset(insert);
            Step(plain, commit);
            sqlite3_reset(commit);
        };
        Compare(state, EachOf(StoreBarcodes(setup.root, target, 0, groups)), EachOf(plainStore));
        for (sqlite3_stmt* s : {begin, counter, insert, commit}) sqlite3_finalize(s);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
    state.SetLabel(("journal_mode=" + TextSetting(plain, "PRAGMA journal_mode") +
                    " synchronous=" + TextSetting(plain, "PRAGMA synchronous"))
                       .toStdString());
    sqlite3_close(plain);
}
BENCHMARK(BM_StoreOneBarcodePerTransaction_SQLite)
    ->ArgName("new_group_each_store")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
