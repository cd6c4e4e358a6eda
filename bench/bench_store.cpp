// Storing barcodes one at a time, each in its own transaction, as the entry window does:
// ComposeParts + CreateBarCode against the plain work of the same commit, one prepared INSERT
// of the same row per transaction into the same table. On SQLite the baseline writes the same
// account file in the same journal mode (the system file attached, as the account's connection
// has it); bench_store_pg does the same on PostgreSQL. Rounds of both alternate; the medians of
// the stores per second and their ratio (store_vs_insert, goal at least 1/1.3 = 0.77) are
// reported.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

#include "BenchAccount.h"
#include "barcodeserver/BarCodeRows.h"
#include "barcodeserver/ServiceRoot.h"
#include "core/ComponentError.h"
#include "db/Location.h"

namespace tessarin::bench {
namespace {

constexpr int kRounds = 5;
constexpr int kPerRound = 200;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A stock item under the stock code + date + serial rule DM01 and its assignment.
struct StoreTarget {
    std::shared_ptr<ormalind::RuleAssignment> assignment;
    std::shared_ptr<ormalind::BarCodeRule> rule;
    ormalind::BarCodeData data;
};

StoreTarget FindTarget(db::Connection& connection, ormalind::ServiceRoot& root) {
    StoreTarget target;
    auto rules = root.GetRuleManager();
    for (auto rs = connection.Query(QStringLiteral(
             "SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND (dEDate IS NULL OR dEDate = '')"
             " ORDER BY cInvCode"));
         !rs->Eof() && !target.assignment; rs->MoveNext()) {
        auto a = rules->AssignmentOf(rs->Value(0).toString());
        if (a && a->ruleId == u"DM01") {
            target.assignment = a;
            target.data.cInvCode = rs->Value(0).toString();
        }
    }
    if (target.assignment) target.rule = rules->LoadRule(target.assignment->ruleId);
    target.data.cWhCode = QStringLiteral("01");
    target.data.cVenCode = QStringLiteral("0001");
    return target;
}

// The production date of store n: spread over 900 days, so stores land all over the table.
QDate MadeDate(qint64 n) {
    return QDate(2020, 1, 1).addDays(n % 900);
}

// The row a plain INSERT writes: a stored barcode's values under a text that sorts where the
// store's barcode n does (stock code, then date), so both write the same parts of the indexes.
QVariantList PlainRow(const QVariantList& model, const QString& stock, qint64 n) {
    QVariantList row = model;
    row[0] = stock + MadeDate(n).toString(QStringLiteral("yyyyMMdd")) +
             QStringLiteral("P%1").arg(n, 8, 10, QChar(u'0'));
    row[8] = MadeDate(n).toString(QStringLiteral("yyyy-MM-dd"));
    return row;
}

// Runs both in alternating rounds and reports their medians and ratio.
void Compare(benchmark::State& state, const std::function<void(qint64)>& store,
             const std::function<void(qint64)>& insert) {
    std::vector<double> stores, inserts;
    qint64 n = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < kPerRound; ++i) insert(n + i);
            inserts.push_back(kPerRound * 1e9 / double(clock.nsecsElapsed()));
            clock.start();
            for (int i = 0; i < kPerRound; ++i) store(n + i);
            stores.push_back(kPerRound * 1e9 / double(clock.nsecsElapsed()));
            n += kPerRound;
        }
    }
    state.counters["store_per_second"] = Median(stores);
    state.counters["insert_per_second"] = Median(inserts);
    state.counters["store_vs_insert"] = Median(stores) / Median(inserts);
}

std::function<void(qint64)> StoreBarcodes(ormalind::ServiceRoot& root, StoreTarget& target) {
    return [&root, &target](qint64 n) {
        target.data.dMDate = MadeDate(n).toString(QStringLiteral("yyyy-MM-dd"));
        auto barCodes = root.GetBarCodeSetManager();
        const auto parts = barCodes->ComposeParts(target.data, *target.rule, nullptr);
        benchmark::DoNotOptimize(barCodes->CreateBarCode(target.data, *parts, *target.assignment));
    };
}

QVariantList ModelRow(ormalind::ServiceRoot& root, db::Connection& connection) {
    const QString text = connection
                             .Query(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet"
                                                   " ORDER BY cBarCode LIMIT 1"))
                             ->Value(0)
                             .toString();
    return ormalind::BarCodeRowValues(*root.GetBarCodeSetManager()->Load(text));
}

QString InsertStatement(QChar mark, bool numbered) {
    QStringList marks;
    for (int i = 1; i <= 29; ++i) marks << (numbered ? mark + QString::number(i) : QString(mark));
    return QStringLiteral("INSERT INTO InventoryBarCodeSet (") + ormalind::kBarCodeColumns +
           QStringLiteral(") VALUES (") + marks.join(u',') + u')';
}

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
