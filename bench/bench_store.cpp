// How many barcodes per second ComposeParts + CreateBarCode store, on a demo account with
// 100,000 barcodes in a temporary SQLite file: with the account's own journal (argument 0) and,
// for comparison, with a write-ahead log that still syncs every commit (argument 1).
#include <benchmark/benchmark.h>

#include "BenchAccount.h"
#include "barcodeserver/ServiceRoot.h"
#include "core/ComponentError.h"

namespace tessarin::bench {
namespace {

void BM_ComposeAndCreateBarCode(benchmark::State& state) {
    BenchAccount account(100000);
    if (state.range(0) == 1) {
        try {
            account.connection->Execute(QStringLiteral("PRAGMA journal_mode = WAL"));
            account.connection->Execute(QStringLiteral("PRAGMA synchronous = FULL"));
        } catch (const ComponentError&) {
            state.SkipWithError("cannot switch to the write-ahead log");
            return;
        }
    }
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *account.connection);
    auto rules = root.GetRuleManager();
    auto barCodes = root.GetBarCodeSetManager();
    // A stock item governed by the stock code + date + serial rule.
    std::shared_ptr<ormalind::RuleAssignment> assignment;
    QString stock;
    {
        QStringList codes;
        for (auto rs = account.connection->Query(
                 QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND"
                                " (dEDate IS NULL OR dEDate = '') ORDER BY cInvCode"));
             !rs->Eof(); rs->MoveNext())
            codes << rs->Value(0).toString();
        for (const QString& code : codes) {
            auto a = rules->AssignmentOf(code);
            if (a && a->ruleId == u"DM01") {
                assignment = a;
                stock = code;
                break;
            }
        }
    }
    if (!assignment) {
        state.SkipWithError("no stock item under rule DM01");
        return;
    }
    const auto rule = rules->LoadRule(assignment->ruleId);
    ormalind::BarCodeData data;
    data.cInvCode = stock;
    data.cWhCode = QStringLiteral("01");
    qint64 n = 0;
    try {
        for (auto _ : state) {
            data.dMDate =
                QDate(2024, 1, 1).addDays(n++ % 120).toString(QStringLiteral("yyyy-MM-dd"));
            const auto parts = barCodes->ComposeParts(data, *rule, nullptr);
            benchmark::DoNotOptimize(barCodes->CreateBarCode(data, *parts, *assignment));
        }
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
        return;
    }
    state.counters["barcodes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeAndCreateBarCode)
    ->ArgName("wal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5000);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
