// Opening the barcode list on a big account: BarCodeSetManager::ListTable plus the load into the
// grid model (LoadRows over ListTableRows with the list's 31 columns), against a plain loop over
// the same statement that copies every field's bytes: the sqlite3 C API on the account file, and
// libpq on a PostgreSQL server when TESSARIN_PG_SOCKET_DIR names one. Reports the time ratio to
// the plain loop, and the process's peak memory while listing and loading against the raw text
// bytes of the rows.
//
// TESSARIN_BENCH_BARCODES sets the account's size (default 1,000,000; the server account
// TESSARIN_BENCH_SERVER_BARCODES, default the same); TESSARIN_BENCH_CACHE keeps the SQLite
// account for later runs.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QFile>
#include <chrono>
#include <string>

#include "BenchAccount.h"
#include "common/ListTableRows.h"
#include "controls/Grid.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

constexpr int kGridCols = 31;  // the barcode list in manage mode

struct Baseline {
    double seconds = 0;  // per list
    double textBytes = 0;
};
Baseline sqliteBaseline;
Baseline serverBaseline;

BenchAccount& Account() {
    static BenchAccount account(EnvCount("TESSARIN_BENCH_BARCODES", 1000000));
    return account;
}

ServerBenchAccount& ServerAccount() {
    static ServerBenchAccount account(
        EnvCount("TESSARIN_BENCH_SERVER_BARCODES", EnvCount("TESSARIN_BENCH_BARCODES", 1000000)));
    return account;
}

// The process's resident memory at its peak since the last ResetPeak(), and now, in bytes.
qint64 StatusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}
bool ResetPeak() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Peak memory of `work` above what the process held before it, or -1 when it cannot be read.
template <class Work>
double PeakOf(Work work) {
    if (!ResetPeak()) return -1;
    const qint64 before = StatusBytes("VmRSS:");
    work();
    return double(StatusBytes("VmHWM:") - before);
}

// The grid columns of the barcode list and the fields they show, as its LoadGrid maps them.
std::vector<int> ListColumns(ListTableRows& rows) {
    std::vector<int> map(kGridCols, controls::kNoField);
    map[0] = rows.AddRowNumber();
    const char* fields[] = {"cbarcode",  "cInvCode", "cInvName", "cInvCCode", "cInvCName",
                            "cInvStd",   "cAssUnit", "cBatch",   "dMDate",    "dVDate",
                            "iMassDate", "cVenCode", "cWhCode",  "cPostion",  "fUnitCost"};
    for (int i = 0; i < 15; ++i) map[1 + i] = rows.Field(QString::fromLatin1(fields[i]));
    for (int k = 1; k <= 10; ++k) map[15 + k] = rows.Field(QStringLiteral("cFree%1").arg(k));
    map[26] = rows.Field(QStringLiteral("dCreateDate"));
    map[27] = rows.AddMapped(rows.Field(QStringLiteral("bAbandon")), [](const QString& v) {
        return v == QStringLiteral("1") ? QStringLiteral("是") : QStringLiteral("否");
    });
    map[28] = rows.AddConstant(QStringLiteral("1"));
    map[29] = rows.Field(QStringLiteral("cRuleId"));
    map[30] = rows.Field(QStringLiteral("cAssignId"));
    return map;
}

// What the barcode list does to open: List, then LoadGrid. Answers the seconds LoadGrid took.
double OpenList(ormalind::BarCodeSetManager& barCodes, controls::Grid& grid) {
    grid.SetCols(kGridCols);
    grid.SetRows(1);
    auto rows = std::make_shared<ListTableRows>(barCodes.ListTable());
    const auto start = std::chrono::steady_clock::now();
    grid.LoadRows(rows, ListColumns(*rows));
    return Seconds(std::chrono::steady_clock::now() - start);
}

void ReportRatios(benchmark::State& state, double seconds, double peak, const Baseline& base) {
    if (base.seconds > 0) state.counters["time_ratio_to_raw"] = seconds / base.seconds;
    state.counters["raw_text_bytes"] = base.textBytes;
    if (peak >= 0) state.counters["peak_bytes"] = peak;
    if (peak >= 0 && base.textBytes > 0) state.counters["memory_ratio"] = peak / base.textBytes;
}

// The plain loop: prepare, step, column_text, the bytes copied out.
void BM_RawSqliteLoop(benchmark::State& state) {
    sqlite3* handle = Account().OpenPlain();
    if (!handle) {
        state.SkipWithError("cannot open the account file");
        return;
    }
    const QByteArray sql = ListSql();
    qint64 rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
        const int fields = sqlite3_column_count(statement);
        std::string copy;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < fields; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                copy.append(text ? text : "", sqlite3_column_bytes(statement, i));
            }
        }
        sqlite3_finalize(statement);
        sqliteBaseline.textBytes = double(copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    sqliteBaseline.seconds = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    sqlite3_close(handle);
    state.counters["rows"] = double(rows) / state.iterations();
    state.counters["raw_text_bytes"] = sqliteBaseline.textBytes;
}
BENCHMARK(BM_RawSqliteLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// List and LoadGrid, timed, then once more for the peak memory.
void MeasureOpenList(benchmark::State& state, db::Connection& connection, const Baseline& base) {
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, connection);
    auto barCodes = root.GetBarCodeSetManager();
    double loadSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        controls::Grid grid;
        loadSeconds += OpenList(*barCodes, grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    state.counters["load_into_grid_ms"] = loadSeconds * 1000 / state.iterations();
    controls::Grid grid;
    const double peak = PeakOf([&] { OpenList(*barCodes, grid); });
    state.counters["rows"] = grid.Rows() - 1;
    ReportRatios(state, seconds, peak, base);
}

void BM_OpenListIntoGridSqlite(benchmark::State& state) {
    MeasureOpenList(state, *Account().connection, sqliteBaseline);
}
BENCHMARK(BM_OpenListIntoGridSqlite)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The plain libpq loop: one query, every value's bytes copied out.
void BM_RawLibpqLoop(benchmark::State& state) {
    if (!ServerAccount().Valid()) {
        state.SkipWithError("no PostgreSQL server (TESSARIN_PG_SOCKET_DIR)");
        return;
    }
    PGconn* conn = PQconnectdb(ServerAccount().ConnInfo().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn));
        PQfinish(conn);
        return;
    }
    const QByteArray sql = ListSql();
    qint64 rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        PGresult* result = PQexec(conn, sql.constData());
        const int count = PQntuples(result);
        const int fields = PQnfields(result);
        std::string copy;
        for (int r = 0; r < count; ++r)
            for (int i = 0; i < fields; ++i)
                copy.append(PQgetvalue(result, r, i), PQgetlength(result, r, i));
        rows += count;
        PQclear(result);
        serverBaseline.textBytes = double(copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    serverBaseline.seconds = Seconds(std::chrono::steady_clock::now() - start) / state.iterations();
    PQfinish(conn);
    state.counters["rows"] = double(rows) / state.iterations();
    state.counters["raw_text_bytes"] = serverBaseline.textBytes;
}
BENCHMARK(BM_RawLibpqLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_OpenListIntoGridPostgreSQL(benchmark::State& state) {
    if (!ServerAccount().Valid()) {
        state.SkipWithError("no PostgreSQL server (TESSARIN_PG_SOCKET_DIR)");
        return;
    }
    MeasureOpenList(state, *ServerAccount().connection, serverBaseline);
}
BENCHMARK(BM_OpenListIntoGridPostgreSQL)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
