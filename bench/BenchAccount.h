#pragma once

// A demo account in a temporary SQLite file for the benchmark programs. Header-only: each
// bench_*.cpp is its own program.

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <memory>

#include "barcodeserver/DemoBarcodes.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Schema.h"

namespace tessarin::bench {

// The work date the benchmarks' server roots are opened with.
inline const QDate kWorkDate(2024, 6, 15);

struct BenchAccount {
    QTemporaryDir folder;
    QString file;
    std::unique_ptr<db::Connection> connection;

    explicit BenchAccount(int barcodes) {
        file = folder.filePath(QStringLiteral("bench.sqlite"));
        connection = db::Connection::Open(file, db::OpenMode::CreateIfMissing);
        db::Migrate(*connection);
        db::CreateDemoReferenceData(*connection);
        ormalind::CreateDemoBarcodes(*connection, barcodes, {});
    }
};

}  // namespace tessarin::bench

// main() for a benchmark program, with the Qt application object that Qt programs expect.
#define TESSARIN_BENCHMARK_MAIN()                                           \
    int main(int argc, char** argv) {                                       \
        QCoreApplication app(argc, argv);                                   \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        return 0;                                                           \
    }
