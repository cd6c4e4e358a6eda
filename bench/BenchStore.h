#pragma once

// What the store benchmarks share: the stock item stored under, the rows of the plain
// baseline, and the rounds in which both alternate. Header-only: each bench_*.cpp is its own
// program.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

#include "BenchAccount.h"
#include "db/Location.h"
#include "ormalind/BarCodeRows.h"
#include "ormalind/ServiceRoot.h"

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

// What a store benchmark stores under, on an account's connection: a server root, the stock
// item under DM01 and the row of a stored barcode for the plain loops. Valid() is false when
// the account has no such stock item.
struct StoreSetup {
    ormalind::ServiceRoot root;
    StoreTarget target;
    QVariantList model;

    explicit StoreSetup(db::Connection& connection);
    bool Valid(benchmark::State& state) const {
        if (!target.assignment) state.SkipWithError("no stock item under rule DM01");
        return target.assignment != nullptr;
    }
};

// A second connection to an SQLite account file for a plain loop, set as the account's own:
// its journal mode is the file's, foreign keys are checked, the system file is attached.
inline sqlite3* OpenPlainSqlite(const QString& file);

// Which serial groups the stores of a writer fall in: one of its own (as a clerk stores the
// barcodes of one item and day), or a new one with each store (dates spread over 900 days).
enum class Groups { OnePerWriter, NewEachStore };

// The production date of store n of writer w: each writer's dates lie 1,000 days after the
// writer's before it, so that writers never share a serial group.
inline QDate MadeDate(qint64 n, int writer = 0, Groups groups = Groups::NewEachStore) {
    const QDate first = QDate(2020, 1, 1).addDays(1000 * writer);
    return groups == Groups::OnePerWriter ? first : first.addDays(n % 900);
}

// Where the plain loops number their rows from, so that they never meet the project's.
inline constexpr qint64 kPlainRows = 50000000;

// The row a plain loop writes for item n of writer w: a stored barcode's values under a text
// that sorts where the store's barcode n does (stock code, then date). row[0] is the text
// without its serial, which the loop takes from its counter row (group: the date) and writes
// as the rule DM01 does, five digits.
inline QVariantList PlainRow(const QVariantList& model, const QString& stock, qint64 n,
                             int writer = 0, Groups groups = Groups::NewEachStore) {
    QVariantList row = model;
    const QDate made = MadeDate(n, writer, groups);
    row[0] = stock + made.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("P%1").arg(writer);
    row[8] = made.toString(Qt::ISODate);
    return row;
}
inline constexpr int kSerialDigits = 5;

// One round of work: does `count` items numbered from `from` on.
using Round = std::function<void(qint64 from, int count)>;

// The same work done one item at a time.
inline Round EachOf(const std::function<void(qint64)>& work) {
    return [work](qint64 from, int count) {
        for (int i = 0; i < count; ++i) work(from + i);
    };
}

// Runs the project's rounds and the baseline's in turn (A B A B, in the same run, on the same
// processors) and reports the medians of their items per second and the ratio
// (project_vs_plain). Each round takes items numbered apart from the other's.
inline void Compare(benchmark::State& state, const Round& project, const Round& plain,
                    int perRound = kPerRound, int rounds = kRounds) {
    std::vector<double> projects, plains;
    const auto rate = [perRound](const Round& work, qint64 from) {
        QElapsedTimer clock;
        clock.start();
        work(from, perRound);
        return perRound * 1e9 / double(clock.nsecsElapsed());
    };
    qint64 n = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            projects.push_back(rate(project, n));
            plains.push_back(rate(plain, n + kPlainRows));
            n += perRound;
        }
    }
    state.counters["project_per_second"] = Median(projects);
    state.counters["plain_per_second"] = Median(plains);
    state.counters["project_vs_plain"] = Median(projects) / Median(plains);
}

// Item n stored as the entry window stores it, by writer w.
inline std::function<void(qint64)> StoreBarcodes(ormalind::ServiceRoot& root, StoreTarget& target,
                                                 int writer = 0,
                                                 Groups groups = Groups::NewEachStore) {
    return [&root, &target, writer, groups](qint64 n) {
        target.data.dMDate = MadeDate(n, writer, groups).toString(Qt::ISODate);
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

// The plain INSERT of a barcode row, its values marked '?' or '$1'...
inline QString InsertStatement(QChar mark, bool numbered) {
    QStringList marks;
    for (int i = 1; i <= 29; ++i) marks << (numbered ? mark + QString::number(i) : QString(mark));
    return QStringLiteral("INSERT INTO InventoryBarCodeSet (") + ormalind::kBarCodeColumns +
           QStringLiteral(") VALUES (") + marks.join(u',') + u')';
}

// Moves the counter row of a serial group (rule, group) by `step` and answers its new value.
inline QString CounterStatement(const QString& rule, const QString& group, const QString& step) {
    return QStringLiteral(
               "INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast) VALUES (%1, %2, %3)"
               " ON CONFLICT (cRuleId, cGroup) DO UPDATE"
               " SET iLast = BarCodeSerial.iLast + EXCLUDED.iLast RETURNING iLast")
        .arg(rule, group, step);
}

// On PostgreSQL one statement moves the counter ($30 rule, $31 group) and inserts the row whose
// text is $1 followed by the counter's value.
inline QString PlainServerStatement() {
    QStringList values{QStringLiteral("(SELECT $1::text || lpad(iLast::text, %1, '0') FROM c)")
                           .arg(kSerialDigits)};
    for (int i = 2; i <= 29; ++i) values << QStringLiteral("$%1").arg(i);
    return QStringLiteral("WITH c AS (") +
           CounterStatement(QStringLiteral("$30"), QStringLiteral("$31"), QStringLiteral("1")) +
           QStringLiteral(") INSERT INTO InventoryBarCodeSet (") + ormalind::kBarCodeColumns +
           QStringLiteral(") VALUES (") + values.join(u',') + u')';
}

// The text values of a row for libpq, null where the value is.
struct PlainValues {
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    explicit PlainValues(const QVariantList& row) {
        texts.reserve(row.size());
        for (const QVariant& v : row) texts.push_back(v.toString().toUtf8());
        for (int i = 0; i < row.size(); ++i)
            values.push_back(row[i].isNull() ? nullptr : texts[i].constData());
    }
    int Count() const { return int(values.size()); }
    const char* const* Data() const { return values.data(); }
};

inline StoreSetup::StoreSetup(db::Connection& connection) {
    root.Init(kWorkDate, connection);
    target = FindTarget(connection, root);
    if (target.assignment) model = ModelRow(root, connection);
}

inline sqlite3* OpenPlainSqlite(const QString& file) {
    sqlite3* plain = nullptr;
    sqlite3_open(file.toUtf8().constData(), &plain);
    sqlite3_busy_timeout(plain, 20000);
    sqlite3_exec(plain, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    const QByteArray attach = (QStringLiteral("ATTACH DATABASE '") +
                               db::SystemFileOf(file).replace(u'\'', QStringLiteral("''")) +
                               QStringLiteral("' AS HalvicSystem"))
                                  .toUtf8();
    sqlite3_exec(plain, attach.constData(), nullptr, nullptr, nullptr);
    return plain;
}

}  // namespace tessarin::bench
