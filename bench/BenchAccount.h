#pragma once

// Demo accounts for the benchmark programs. Header-only: each bench_*.cpp is its own program.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchServer.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Schema.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/DemoBarcodes.h"

namespace tessarin::bench {

// The work date the benchmarks' server roots are opened with.
inline const QDate kWorkDate(2024, 6, 15);

inline double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The statement of the barcode list over all barcodes, for the plain loops.
inline QByteArray ListSql() {
    return ormalind::BarCodeSetManager::ListStatement({}).toUtf8();
}

// The peak resident memory of this process so far, in kilobytes.
inline qint64 PeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// A whole number from the environment, or the fallback.
inline int EnvCount(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

inline void FillDemoAccount(db::Connection& connection, int barcodes) {
    db::Migrate(connection);
    db::CreateDemoReferenceData(connection);
    qint64 shown = -1;  // tenths of the barcodes made, as last shown
    ormalind::CreateDemoBarcodes(connection, barcodes, [&shown](qint64 done, qint64 total) {
        const qint64 tenths = total > 0 ? done * 10 / total : 10;
        if (tenths == shown) return;
        shown = tenths;
        std::fprintf(stderr, "demo account: %lld of %lld barcodes\n", done, total);
    });
}

// A demo account in an SQLite file. With TESSARIN_BENCH_CACHE naming a folder, the file is kept
// there and used again by later runs asking for as many barcodes on the same schema (a million
// take minutes to make; empty the folder when the demo data changes); otherwise it lives in a
// temporary folder.
struct BenchAccount {
    QTemporaryDir folder;
    QString file;
    std::unique_ptr<db::Connection> connection;

    explicit BenchAccount(int barcodes) {
        const QString cache = qEnvironmentVariable("TESSARIN_BENCH_CACHE");
        if (cache.isEmpty()) {
            file = folder.filePath(QStringLiteral("bench.sqlite"));
        } else {
            QDir().mkpath(cache);
            // Named by the schema too, so that a migrated schema makes a new account.
            file = QDir(cache).filePath(QStringLiteral("bench-%1-v%2.%3.sqlite")
                                            .arg(barcodes)
                                            .arg(db::LatestVersion(db::SchemaPart::Account))
                                            .arg(db::LatestVersion(db::SchemaPart::System)));
            const QString done = file + QStringLiteral(".complete");
            if (QFile::exists(done)) {
                connection = db::Connection::Open(file, db::OpenMode::Existing);
                return;
            }
            for (const QString& f : QDir(cache).entryList({QFileInfo(file).fileName() + u'*'}))
                QFile::remove(QDir(cache).filePath(f));
            connection = db::Connection::Open(file, db::OpenMode::CreateIfMissing);
            FillDemoAccount(*connection, barcodes);
            QFile(done).open(QIODevice::WriteOnly);
            return;
        }
        connection = db::Connection::Open(file, db::OpenMode::CreateIfMissing);
        FillDemoAccount(*connection, barcodes);
    }

    // The account file opened read-only through the sqlite3 C API, or nullptr.
    sqlite3* OpenPlain() const {
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK)
            return handle;
        sqlite3_close(handle);
        return nullptr;
    }
};

// A demo account in a new database on the PostgreSQL server whose unix socket folder
// TESSARIN_PG_SOCKET_DIR names, reached as its own role, dropped afterwards; Valid() is false
// without a server.
struct ServerBenchAccount {
    QString socketDir = qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR");
    QString database = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<db::Connection> connection;

    explicit ServerBenchAccount(int barcodes) {
        if (socketDir.isEmpty()) return;
        connection = db::Connection::Open(MakeServerAccount(database));
        FillDemoAccount(*connection, barcodes);
    }
    ~ServerBenchAccount() {
        if (!connection) return;
        connection.reset();
        DropServerAccount(ServerUrl(database, database));
    }
    bool Valid() const { return connection != nullptr; }
    // libpq's connection string of the account database.
    QByteArray ConnInfo() const {
        return QStringLiteral("host=%1 user=%2 dbname=%2").arg(socketDir, database).toUtf8();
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
