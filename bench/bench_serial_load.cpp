// Eight writers storing 8 x 1,000 barcodes of one serial group, each on its own connection:
// the stores per second over the first and the last 2,000 stores of the run (the median of
// their steps of 100). Serials come from a counter row, so the end runs as fast as the start
// (end_vs_start near 1). On SQLite in a temporary file, and on PostgreSQL when the run has a
// server (scripts/run-bench.sh).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchAccount.h"
#include "BenchServer.h"
#include "core/ComponentError.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

constexpr int kWriters = 8;
constexpr int kEach = 1000;
constexpr int kPart = 2000;  // the stores of the start and of the end of the run
constexpr int kStep = 100;   // the rate is taken over steps of this many stores

// A migrated demo account with a stock code + date + serial rule assigned to one stock item.
struct LoadAccount {
    QTemporaryDir folder;
    QString location;
    QString stock;
    std::shared_ptr<ormalind::RuleAssignment> assignment;

    explicit LoadAccount(const QString& server) {
        location = server.isEmpty() ? folder.filePath(QStringLiteral("load.sqlite")) : server;
        auto c = db::Connection::Open(location, db::OpenMode::CreateIfMissing);
        db::Migrate(*c);
        db::CreateDemoReferenceData(*c);
        stock = c->Query(QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1"
                                        " ORDER BY cInvCode LIMIT 1"))
                    ->Value(0)
                    .toString();
        ormalind::ServiceRoot root;
        root.Init(kWorkDate, *c);
        auto rules = root.GetRuleManager();
        auto rule = rules->NewRule();
        rule->ruleId = QStringLiteral("LOAD");
        rule->ruleName = QStringLiteral("负载流水码");
        rule->barCodeType = QStringLiteral("Code 128");
        const auto add = [&](int code, int length, const QString& related = {}) {
            auto item = rule->NewItem(code);
            item->length = length;
            item->relatedValue = related;
        };
        add(1, static_cast<int>(stock.size()));
        add(8, 8, QStringLiteral("yyyymmdd"));
        add(23, 6);
        rule->length = rule->itemsLength();
        rules->CreateRule(*rule);
        ormalind::ItemRuleAssignment a;
        a.ruleId = rule->ruleId;
        a.code = stock;
        rules->InsertAssignment(a);
        assignment = a.Clone();
    }
};

void RunLoad(benchmark::State& state, const QString& server) {
    LoadAccount account(server);
    std::mutex lock;
    std::vector<qint64> finished;  // when each store ended, in ns since the start
    QStringList failures;
    QElapsedTimer clock;
    std::atomic<int> claimed = 0;
    for (auto _ : state) {
        // The clock starts when every writer has its connection open.
        std::latch ready(kWriters + 1);
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&] {
                std::unique_ptr<db::Connection> connection;
                ormalind::ServiceRoot root;
                try {
                    connection = db::Connection::Open(account.location);
                    root.Init(kWorkDate, *connection);
                } catch (const ComponentError& e) {
                    std::lock_guard<std::mutex> guard(lock);
                    failures << e.Description();
                }
                ready.arrive_and_wait();
                if (!connection) return;
                try {
                    const auto rule = root.GetRuleManager()->LoadRule(QStringLiteral("LOAD"));
                    auto barCodes = root.GetBarCodeSetManager();
                    ormalind::BarCodeData data;
                    data.cInvCode = account.stock;
                    data.dMDate = QStringLiteral("2024-06-01");
                    // Every writer keeps storing until the run has its stores, so that all
                    // eight are still writing at the end (none waits out a finished one).
                    while (claimed.fetch_add(1) < kWriters * kEach) {
                        const auto parts = barCodes->ComposeParts(data, *rule, nullptr);
                        barCodes->CreateBarCode(data, *parts, *account.assignment);
                        std::lock_guard<std::mutex> guard(lock);
                        finished.push_back(clock.nsecsElapsed());
                    }
                } catch (const ComponentError& e) {
                    std::lock_guard<std::mutex> guard(lock);
                    failures << e.Description();
                }
            });
        ready.arrive_and_wait();
        clock.start();
        for (auto& t : writers) t.join();
    }
    if (!failures.isEmpty()) {
        state.SkipWithError(failures.first().toStdString().c_str());
        return;
    }
    std::sort(finished.begin(), finished.end());
    // The median rate of the steps of a part: a checkpoint of the log or a writer that sleeps
    // a moment longer stalls one step, not the figure.
    const auto typicalRate = [&](size_t first) {
        std::vector<double> rates;
        for (size_t at = first; at + kStep <= first + kPart; at += kStep) {
            const qint64 from = at == 0 ? 0 : finished[at - 1];
            rates.push_back(kStep * 1e9 / double(finished[at + kStep - 1] - from));
        }
        std::sort(rates.begin(), rates.end());
        return rates[rates.size() / 2];
    };
    const double start = typicalRate(0);
    const double end = typicalRate(finished.size() - kPart);
    state.counters["start_per_second"] = start;
    state.counters["end_per_second"] = end;
    state.counters["end_vs_start"] = end / start;
    state.counters["stores"] = double(finished.size());
}

void BM_EightWritersOneSerialGroup_SQLite(benchmark::State& state) {
    RunLoad(state, {});
}
BENCHMARK(BM_EightWritersOneSerialGroup_SQLite)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EightWritersOneSerialGroup_PostgreSQL(benchmark::State& state) {
    const QString server = FreshServerDatabase(QStringLiteral("serial_load"));
    if (server.isEmpty()) {
        state.SkipWithError("no PostgreSQL server (run through scripts/run-bench.sh)");
        return;
    }
    RunLoad(state, server);
}
BENCHMARK(BM_EightWritersOneSerialGroup_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
