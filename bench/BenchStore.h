#pragma once

// What the store benchmarks share: the stock item stored under, the rows of the plain
// baseline, and the rounds in which both alternate. Header-only: each bench_*.cpp is its own
// program.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

#include "BenchAccount.h"
#include "barcodeserver/BarCodeRows.h"
#include "barcodeserver/ServiceRoot.h"

namespace tessarin::bench {

inline constexpr int kRounds = 5;
inline constexpr int kPerRound = 200;

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A stock item under the stock code + date + serial rule DM01 and its assignment.
struct StoreTarget {
    std::shared_ptr<ormalind::RuleAssignment> assignment;
    std::shared_ptr<ormalind::BarCodeRule> rule;
    ormalind::BarCodeData data;
};

inline StoreTarget FindTarget(db::Connection& connection, ormalind::ServiceRoot& root) {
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
inline QDate MadeDate(qint64 n) {
    return QDate(2020, 1, 1).addDays(n % 900);
}

// The row a plain INSERT writes: a stored barcode's values under a text that sorts where the
// store's barcode n does (stock code, then date), so both write the same parts of the indexes.
inline QVariantList PlainRow(const QVariantList& model, const QString& stock, qint64 n) {
    QVariantList row = model;
    row[0] = stock + MadeDate(n).toString(QStringLiteral("yyyyMMdd")) +
             QStringLiteral("P%1").arg(n, 8, 10, QChar(u'0'));
    row[8] = MadeDate(n).toString(QStringLiteral("yyyy-MM-dd"));
    return row;
}

// Where a second plain loop writes its rows from, so that they never meet the first's.
inline constexpr qint64 kSecondPlainRows = 50000000;

// Runs both in alternating rounds and reports their medians and ratio. With `counted`, a plain
// loop that also moves a serial counter row per transaction runs in the same rounds, and the
// store is set against it too (store_vs_counted).
inline void Compare(benchmark::State& state, const std::function<void(qint64)>& store,
                    const std::function<void(qint64)>& insert,
                    const std::function<void(qint64)>& counted = {}) {
    std::vector<double> stores, inserts, counteds;
    const auto rate = [](const std::function<void(qint64)>& work, qint64 from) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kPerRound; ++i) work(from + i);
        return kPerRound * 1e9 / double(clock.nsecsElapsed());
    };
    qint64 n = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            inserts.push_back(rate(insert, n));
            if (counted) counteds.push_back(rate(counted, n + kSecondPlainRows));
            stores.push_back(rate(store, n));
            n += kPerRound;
        }
    }
    state.counters["store_per_second"] = Median(stores);
    state.counters["insert_per_second"] = Median(inserts);
    state.counters["store_vs_insert"] = Median(stores) / Median(inserts);
    if (counted) state.counters["store_vs_counted"] = Median(stores) / Median(counteds);
}

inline std::function<void(qint64)> StoreBarcodes(ormalind::ServiceRoot& root, StoreTarget& target) {
    return [&root, &target](qint64 n) {
        target.data.dMDate = MadeDate(n).toString(QStringLiteral("yyyy-MM-dd"));
        auto barCodes = root.GetBarCodeSetManager();
        const auto parts = barCodes->ComposeParts(target.data, *target.rule, nullptr);
        benchmark::DoNotOptimize(barCodes->CreateBarCode(target.data, *parts, *target.assignment));
    };
}

inline QVariantList ModelRow(ormalind::ServiceRoot& root, db::Connection& connection) {
    const QString text = connection
                             .Query(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet"
                                                   " ORDER BY cBarCode LIMIT 1"))
                             ->Value(0)
                             .toString();
    return ormalind::BarCodeRowValues(*root.GetBarCodeSetManager()->Load(text));
}

inline QString InsertStatement(QChar mark, bool numbered) {
    QStringList marks;
    for (int i = 1; i <= 29; ++i) marks << (numbered ? mark + QString::number(i) : QString(mark));
    return QStringLiteral("INSERT INTO InventoryBarCodeSet (") + ormalind::kBarCodeColumns +
           QStringLiteral(") VALUES (") + marks.join(u',') + u')';
}

}  // namespace tessarin::bench
