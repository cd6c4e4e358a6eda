// A batch of 10,000 new barcodes stored in one call and one transaction (BatchStore), against
// the plain loop of the same work in the same run: in one transaction, each serial group's
// counter row moved once for the batch, then one prepared INSERT per row of the same rows (on
// PostgreSQL sent in libpq's pipeline mode, a sync every 1,000 rows), committed with the same
// flush. Rounds of both alternate. On SQLite, and on PostgreSQL when the run has a server
// (scripts/run-bench.sh).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <map>

#include "BenchStore.h"
#include "core/ComponentError.h"

namespace tessarin::bench {
namespace {

// Also the stride at which BatchDate moves on to fresh dates. As a multiple of kDays it splits
// evenly: 10,000 rows over 10 days give 1,000 serials per group.
constexpr int kBatch = 10000;
constexpr int kBatchRounds = 3;
constexpr int kDays = 10;  // serial groups of a batch
constexpr int kPipelineSync = 1000;

// Neighbouring rows cycle through kDays dates, and each further kBatch rows shift the cycle by
// kDays, so batches starting at multiples of kBatch share no serial group. Row 10,003 gives 3 + 1
// * 10 = 13 days, which is 2021-01-14.
QDate BatchDate(qint64 n) {
    return QDate(2021, 1, 1).addDays(n % kDays + (n / kBatch) * kDays);
}

// The returned round holds references to root and target, so both must outlive it. Items differ
// only in their production date, taken from the running row number.
Round ProjectBatch(ormalind::ServiceRoot& root, const StoreTarget& target) {
    return [&root, &target](qint64 from, int count) {
        std::vector<ormalind::BatchBarCode> batch(count);
        for (int i = 0; i < count; ++i) {
            batch[i].assignmentId = target.assignment->id;
            batch[i].values = target.data;
            batch[i].values.dMDate = BatchDate(from + i).toString(Qt::ISODate);
        }
        benchmark::DoNotOptimize(root.GetBatchStore()->Store(batch));
    };
}

// The rows of a plain batch: each group's counter moved once, by `move` (group, count -> the
// first serial), then each row with its serial.
std::vector<QVariantList> PlainRows(const QVariantList& model, const QString& stock, qint64 from,
                                    int count,
                                    const std::function<qint64(const QString&, int)>& move) {
    std::map<QString, int> groups;
    for (int i = 0; i < count; ++i) ++groups[BatchDate(from + i).toString(Qt::ISODate)];
    // Holds the first serial of each group, then counts upward as rows take their serials. The
    // groups must be counted beforehand, because `move` reserves a group's whole range in one
    // step.
    std::map<QString, qint64> next;
    for (const auto& [group, n] : groups) next[group] = move(group, n);
    std::vector<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QVariantList row = model;
        const QDate made = BatchDate(from + i);
        const QString group = made.toString(Qt::ISODate);
        // Rows of one date lie kDays apart, yet their serials stay consecutive. If a group starts
        // at 2001, rows 0, 10 and 20 of the batch take 2001, 2002 and 2003.
        row[0] = stock + made.toString(QStringLiteral("yyyyMMdd")) + u'P' +
                 QString::number(next[group]++).rightJustified(kSerialDigits, u'0');
        row[8] = group;
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_BatchStore_SQLite(benchmark::State& state) {
    BenchAccount account(20000);
    StoreSetup setup(*account.connection);
    if (!setup.Valid(state)) return;
    const StoreTarget& target = setup.target;
    const QVariantList& model = setup.model;
    sqlite3* plain = OpenPlainSqlite(account.file);
    const QByteArray counterSql =
        CounterStatement(QStringLiteral("'PLAIN'"), QStringLiteral("?"), QStringLiteral("?"))
            .toUtf8();
    const QByteArray insertSql = InsertStatement(u'?', false).toUtf8();
    sqlite3_stmt* counter = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(plain, counterSql.constData(), -1, &counter, nullptr);
    sqlite3_prepare_v2(plain, insertSql.constData(), -1, &insert, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because
    // callers pass temporaries from toUtf8().
    const auto bindText = [](sqlite3_stmt* s, int i, const QByteArray& text) {
        sqlite3_bind_text(s, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    };
    const Round plainBatch = [&](qint64 from, int count) {
        // IMMEDIATE takes the write lock at the start instead of at the first write.
        sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const auto rows =
            PlainRows(model, target.data.cInvCode, from, count, [&](const QString& group, int n) {
                bindText(counter, 1, group.toUtf8());
                sqlite3_bind_int(counter, 2, n);
                sqlite3_step(counter);
                // The column has to be read before the reset, which discards the row. It is used
                // as the counter's value after the move: 3000 after a step of 1,000 makes 2001 the
                // first serial.
                const qint64 last = sqlite3_column_int64(counter, 0);
                sqlite3_reset(counter);
                return last - n + 1;
            });
        for (const QVariantList& row : rows) {
            // Bindings survive sqlite3_reset, so every parameter is bound again for each row,
            // nulls included; a skipped one would keep the previous row's value.
            for (int i = 0; i < row.size(); ++i) {
                if (row[i].isNull())
                    sqlite3_bind_null(insert, i + 1);
                else
                    bindText(insert, i + 1, row[i].toString().toUtf8());
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw ComponentError("Bench", sqlite3_errmsg(plain));
            // A statement that has been stepped must be reset before it accepts new bindings.
            sqlite3_reset(insert);
        }
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
    };
    try {
        Compare(state, ProjectBatch(setup.root, target), plainBatch, kBatch, kBatchRounds);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
    // Reached after a caught error too. Both statements must be finalized first, since
    // sqlite3_close refuses while any is left; closing then rolls back a transaction that a failed
    // insert left open.
    sqlite3_finalize(counter);
    sqlite3_finalize(insert);
    sqlite3_close(plain);
}
BENCHMARK(BM_BatchStore_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_BatchStore_PostgreSQL(benchmark::State& state) {
    ServerBenchAccount account(20000);
    if (!account.Valid()) {
        state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
        return;
    }
    try {
        StoreSetup setup(*account.connection);
        if (!setup.Valid(state)) return;
        const StoreTarget& target = setup.target;
        const QVariantList& model = setup.model;
        PGconn* plain = PQconnectdb(account.ConnInfo().constData());
        PQclear(PQprepare(plain, "counter",
                          CounterStatement(QStringLiteral("'PLAIN'"), QStringLiteral("$1"),
                                           QStringLiteral("$2::bigint"))
                              .toUtf8()
                              .constData(),
                          0, nullptr));
        PQclear(PQprepare(plain, "insert", InsertStatement(u'$', true).toUtf8().constData(), 0,
                          nullptr));
        // Takes over the result and clears it, so callers must read their values first. The
        // message comes from the connection and outlives the result. A null result counts as a
        // fatal error and throws as well.
        const auto check = [&](PGresult* r) {
            const ExecStatusType s = PQresultStatus(r);
            const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
            PQclear(r);
            if (!ok) throw ComponentError("Bench", PQerrorMessage(plain));
        };
        const Round plainBatch = [&](qint64 from, int count) {
            check(PQexec(plain, "BEGIN"));
            const auto rows = PlainRows(
                model, target.data.cInvCode, from, count, [&](const QString& group, int n) {
                    const QByteArray g = group.toUtf8();
                    const QByteArray c = QByteArray::number(n);
                    // The array only points into g and c, so both must live until the call
                    // returns.
                    const char* values[] = {g.constData(), c.constData()};
                    PGresult* r = PQexecPrepared(plain, "counter", 2, values, nullptr, nullptr, 0);
                    const qint64 last = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
                    check(r);
                    return last - n + 1;
                });
            // PQexec is not allowed in pipeline mode, so the counters are moved before entering it
            // and COMMIT waits until it is left.
            PQenterPipelineMode(plain);
            // Reading the results after each sync bounds how many replies can pile up unread; with
            // too many, client and server could each block on sending. The syncs commit nothing,
            // because the explicit BEGIN keeps the transaction open.
            for (size_t done = 0; done < rows.size();) {
                const size_t end = std::min(rows.size(), done + kPipelineSync);
                for (size_t i = done; i < end; ++i) {
                    // Needed only until the send returns, as libpq copies the parameters into its
                    // output buffer.
                    const PlainValues values(rows[i]);
                    PQsendQueryPrepared(plain, "insert", values.Count(), values.Data(), nullptr,
                                        nullptr, 0);
                }
                PQpipelineSync(plain);
                // In pipeline mode each query yields its result and then a null that ends it,
                // hence two reads per row. The sync adds one result without a null, so 1,000 rows
                // take 2,001 reads. Leaving pipeline mode fails while results are still pending.
                for (size_t i = done; i < end; ++i) {
                    check(PQgetResult(plain));
                    PQclear(PQgetResult(plain));
                }
                PQclear(PQgetResult(plain));  // the sync
                done = end;
            }
            PQexitPipelineMode(plain);
            check(PQexec(plain, "COMMIT"));
        };
        Compare(state, ProjectBatch(setup.root, target), plainBatch, kBatch, kBatchRounds);
        PQfinish(plain);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
// A single iteration is enough, because Compare is given the number of rounds and repeats the work
// itself.
BENCHMARK(BM_BatchStore_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
