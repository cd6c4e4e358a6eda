// Many barcodes at once, each against the strongest plain loop of the same work in the same run
// (rounds alternate, the medians of barcodes per second and their ratio are reported), on an
// SQLite file and on the PostgreSQL server of scripts/run-bench.sh:
// - BM_BulkGeneration: CreateBarCodes of 100,000 barcodes of one stock item (five rounds of
//   20,000), against a loop that per chunk of 1,000 begins a transaction, moves the serial
//   counter once by 1,000, inserts the 1,000 rows with one prepared statement and commits
//   (on PostgreSQL the inserts and the commit go out as one pipeline).
// - BM_Import: BarCodeImport::Import of a CSV file of 20,000 barcodes per round, against a loop
//   that reads a file of the same rows line by line and inserts them with one prepared statement,
//   500 rows a transaction.
// - BM_ImportMemory: the peak memory of a process importing 10,000 and 100,000 rows.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QTextStream>

#include "BenchStore.h"
#include "core/ComponentError.h"
#include "db/Location.h"
#include "ormalind/BarCodeImport.h"

namespace tessarin::bench {
namespace {

constexpr int kGenerationRound = 20000;
constexpr int kChunk = 1000;
constexpr int kImportRound = 20000;
constexpr int kImportChunk = 500;

[[noreturn]] void Fail(const QString& why) {
    throw ComponentError("Bench", why);
}

// The plain SQLite connection to the account file, as the project's connection is set up.
sqlite3* OpenPlainSqlite(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 20000);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    const QByteArray attach = (QStringLiteral("ATTACH DATABASE '") +
                               db::SystemFileOf(file).replace(u'\'', QStringLiteral("''")) +
                               QStringLiteral("' AS HalvicSystem"))
                                  .toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
        Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    return s;
}

void Step(sqlite3* db, sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(QString::fromUtf8(sqlite3_errmsg(db)));
}

// A plain writer of barcode rows in transactions: SQLite through its C API or PostgreSQL
// through libpq, each with its statements prepared once.
class PlainWriter {
public:
    virtual ~PlainWriter() = default;
    // One transaction: `count` rows of the model under texts prefix + serial (5 digits), the
    // serials taken at once from the group's counter when `counted`, else first..first+count-1.
    virtual void WriteChunk(const QVariantList& model, const QString& prefix, qint64 first,
                            int count, bool counted) = 0;
};

class SqliteWriter : public PlainWriter {
public:
    explicit SqliteWriter(const QString& file) : db_(OpenPlainSqlite(file)) {
        begin_ = Prepare(db_, QStringLiteral("BEGIN IMMEDIATE"));
        counter_ = Prepare(db_, CounterStatement(QStringLiteral("'PLAIN'"), QStringLiteral("?"),
                                                 QStringLiteral("?")));
        insert_ = Prepare(db_, InsertStatement(u'?', false));
        commit_ = Prepare(db_, QStringLiteral("COMMIT"));
    }
    ~SqliteWriter() override {
        for (sqlite3_stmt* s : {begin_, counter_, insert_, commit_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void WriteChunk(const QVariantList& model, const QString& prefix, qint64 first, int count,
                    bool counted) override {
        Step(db_, begin_);
        sqlite3_reset(begin_);
        if (counted) {
            const QByteArray group = prefix.toUtf8();
            sqlite3_bind_text(counter_, 1, group.constData(), int(group.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(counter_, 2, count);
            Step(db_, counter_);
            first = sqlite3_column_int64(counter_, 0) - count + 1;
            sqlite3_reset(counter_);
        }
        QVariantList row = model;
        for (int i = 0; i < count; ++i) {
            row[0] = prefix + QString::number(first + i).rightJustified(kSerialDigits, u'0');
            for (int c = 0; c < row.size(); ++c) {
                if (row[c].isNull()) {
                    sqlite3_bind_null(insert_, c + 1);
                    continue;
                }
                const QByteArray text = row[c].toString().toUtf8();
                sqlite3_bind_text(insert_, c + 1, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
            Step(db_, insert_);
            sqlite3_reset(insert_);
        }
        Step(db_, commit_);
        sqlite3_reset(commit_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt *begin_, *counter_, *insert_, *commit_;
};

class ServerWriter : public PlainWriter {
public:
    explicit ServerWriter(const QByteArray& connInfo) : conn_(PQconnectdb(connInfo.constData())) {
        if (PQstatus(conn_) != CONNECTION_OK) Fail(QString::fromUtf8(PQerrorMessage(conn_)));
        Check(PQprepare(conn_, "counter",
                        CounterStatement(QStringLiteral("'PLAIN'"), QStringLiteral("$1"),
                                         QStringLiteral("$2::bigint"))
                            .toUtf8()
                            .constData(),
                        0, nullptr),
              PGRES_COMMAND_OK);
        Check(PQprepare(conn_, "insert", InsertStatement(u'$', true).toUtf8().constData(), 0,
                        nullptr),
              PGRES_COMMAND_OK);
    }
    ~ServerWriter() override { PQfinish(conn_); }

    void WriteChunk(const QVariantList& model, const QString& prefix, qint64 first, int count,
                    bool counted) override {
        // One round trip for the transaction's start and the counter, one for the rows and
        // the commit.
        Check(PQexec(conn_, "BEGIN"), PGRES_COMMAND_OK);
        if (counted) {
            const QByteArray group = prefix.toUtf8();
            const QByteArray step = QByteArray::number(count);
            const char* values[] = {group.constData(), step.constData()};
            PGresult* r = PQexecPrepared(conn_, "counter", 2, values, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK) Check(r, PGRES_TUPLES_OK);
            first = QByteArray(PQgetvalue(r, 0, 0)).toLongLong() - count + 1;
            PQclear(r);
        }
        PQenterPipelineMode(conn_);
        QVariantList row = model;
        for (int i = 0; i < count; ++i) {
            row[0] = prefix + QString::number(first + i).rightJustified(kSerialDigits, u'0');
            const PlainValues values(row);
            if (!PQsendQueryPrepared(conn_, "insert", values.Count(), values.Data(), nullptr,
                                     nullptr, 0))
                Fail(QString::fromUtf8(PQerrorMessage(conn_)));
        }
        PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn_);
        QString failure;
        for (;;) {
            PGresult* r = PQgetResult(conn_);
            if (!r) continue;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR && failure.isEmpty())
                failure = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            if (status == PGRES_PIPELINE_SYNC) break;
        }
        PQexitPipelineMode(conn_);
        if (!failure.isEmpty()) Fail(failure);
    }

private:
    void Check(PGresult* r, ExecStatusType wanted) {
        const bool ok = PQresultStatus(r) == wanted;
        const QString why = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok) Fail(why);
    }
    PGconn* conn_;
};

// An account of the backend with what the plain loops write.
struct Account {
    std::unique_ptr<BenchAccount> file;
    std::unique_ptr<ServerBenchAccount> server;
    db::Connection* connection = nullptr;

    explicit Account(bool onServer, int barcodes) {
        if (onServer) {
            server = std::make_unique<ServerBenchAccount>(barcodes);
            connection = server->connection.get();
        } else {
            file = std::make_unique<BenchAccount>(barcodes);
            connection = file->connection.get();
        }
    }
    bool Valid() const { return connection != nullptr; }
    std::unique_ptr<PlainWriter> Plain() const {
        if (server) return std::make_unique<ServerWriter>(server->ConnInfo());
        return std::make_unique<SqliteWriter>(file->file);
    }
};

bool SkipWithoutServer(benchmark::State& state, bool onServer) {
    if (onServer && qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR").isEmpty()) {
        state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
        return true;
    }
    return false;
}

void BM_BulkGeneration(benchmark::State& state) {
    const bool onServer = state.range(0) == 1;
    if (SkipWithoutServer(state, onServer)) return;
    try {
        Account account(onServer, 2000);
        ormalind::ServiceRoot root;
        root.Init(kWorkDate, *account.connection);
        StoreTarget target = FindTarget(*account.connection, root);
        if (!target.assignment) Fail(QStringLiteral("no stock item under rule DM01"));
        const QVariantList model = ModelRow(root, *account.connection);
        auto plain = account.Plain();
        auto manager = root.GetBarCodeSetManager();
        // Each round its own serial group: the production date of its first item.
        const Round project = [&](qint64 from, int count) {
            target.data.dMDate = MadeDate(from / count).toString(Qt::ISODate);
            const auto parts = manager->ComposeParts(target.data, *target.rule, nullptr);
            if (manager->CreateBarCodes(target.data, *parts, *target.assignment, count) != count)
                Fail(QStringLiteral("fewer barcodes stored"));
        };
        const Round plainLoop = [&](qint64 from, int count) {
            QVariantList row = PlainRow(model, target.data.cInvCode, from / count);
            for (int done = 0; done < count; done += kChunk)
                plain->WriteChunk(row, row[0].toString(), 0, std::min(kChunk, count - done), true);
        };
        Compare(state, project, plainLoop, kGenerationRound);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
BENCHMARK(BM_BulkGeneration)
    ->ArgName("postgresql")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A CSV file of `count` barcodes of the stock item under rule DM01, their production dates
// from `made` on, serials from 1.
QString WriteImportFile(const QString& path, const QString& stock, const QDate& made, int count) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot write ") + path);
    QTextStream out(&f);
    out << QStringLiteral("条形码,存货编码,生产日期\r\n");
    // At most kPerDate serials a day, which five digits hold.
    constexpr int kPerDate = 50000;
    for (int i = 0; i < count; ++i) {
        const QDate day = made.addDays(i / kPerDate);
        out << stock << day.toString(QStringLiteral("yyyyMMdd"))
            << QString::number(i % kPerDate + 1).rightJustified(kSerialDigits, u'0') << u','
            << stock << u',' << day.toString(Qt::ISODate) << QStringLiteral("\r\n");
    }
    return path;
}

// Reads the file as a plain loop does and writes its rows, kImportChunk a transaction.
void PlainImport(PlainWriter& writer, const QVariantList& model, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read ") + path);
    f.readLine();  // the captions
    QVariantList row = model;
    std::vector<QStringList> lines;
    while (!f.atEnd()) {
        const QStringList cells = QString::fromUtf8(f.readLine()).trimmed().split(u',');
        if (cells.size() < 3) continue;
        lines.push_back(cells);
        if (int(lines.size()) == kImportChunk || f.atEnd()) {
            // One transaction for the chunk: rows of consecutive serials in the file's order.
            const QString first = lines.front()[0];
            row[1] = lines.front()[1];
            row[8] = lines.front()[2];
            writer.WriteChunk(row, first.left(first.size() - kSerialDigits),
                              first.right(kSerialDigits).toLongLong(), int(lines.size()), false);
            lines.clear();
        }
    }
}

void BM_Import(benchmark::State& state) {
    const bool onServer = state.range(0) == 1;
    if (SkipWithoutServer(state, onServer)) return;
    try {
        Account account(onServer, 2000);
        ormalind::ServiceRoot root;
        root.Init(kWorkDate, *account.connection);
        const StoreTarget target = FindTarget(*account.connection, root);
        if (!target.assignment) Fail(QStringLiteral("no stock item under rule DM01"));
        const QVariantList model = ModelRow(root, *account.connection);
        auto plain = account.Plain();
        QTemporaryDir folder;
        // The project's rounds and the plain loop's import files of different dates.
        const auto fileOf = [&](qint64 from, int count) {
            return WriteImportFile(folder.filePath(QStringLiteral("round-%1.csv").arg(from)),
                                   target.data.cInvCode, QDate(2010, 1, 1).addDays(from / count),
                                   count);
        };
        const Round project = [&](qint64 from, int count) {
            ormalind::BarCodeImport import(root, fileOf(from, count));
            if (import.Import().good != count) Fail(QStringLiteral("rows left out"));
        };
        const Round plainLoop = [&](qint64 from, int count) {
            PlainImport(*plain, model, fileOf(from, count));
        };
        Compare(state, project, plainLoop, kImportRound);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
BENCHMARK(BM_Import)
    ->ArgName("postgresql")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Run as a child: imports the file into the account and prints the peak memory.
int ImportAndTellPeak(const QString& account, const QString& file) {
    auto connection = db::Connection::Open(account, db::OpenMode::Existing);
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *connection);
    ormalind::BarCodeImport import(root, file);
    const auto checked = import.Check({});
    const auto stored = import.Import();
    std::printf("%lld %lld %lld\n", PeakKilobytes(), checked.good, stored.good);
    return 0;
}

void BM_ImportMemory(benchmark::State& state) {
    try {
        for (auto _ : state) {
            std::map<int, qint64> peak;
            for (int rows : {10000, 100000}) {
                BenchAccount account(2000);
                ormalind::ServiceRoot root;
                root.Init(kWorkDate, *account.connection);
                const StoreTarget target = FindTarget(*account.connection, root);
                const QString file =
                    WriteImportFile(account.folder.filePath(QStringLiteral("import.csv")),
                                    target.data.cInvCode, QDate(2011, 1, 1), rows);
                root.Terminate();
                account.connection.reset();
                QProcess child;
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--import-and-tell-peak"), account.file, file});
                child.waitForFinished(-1);
                const QByteArray out = child.readAllStandardOutput();
                const QList<QByteArray> told = out.trimmed().split(' ');
                if (told.size() != 3 || told[2].toInt() != rows)
                    Fail(QStringLiteral("the import did not store every row: ") +
                         QString::fromUtf8(out + child.readAllStandardError()));
                peak[rows] = told[0].toLongLong();
            }
            state.counters["peak_kB_10000_rows"] = double(peak[10000]);
            state.counters["peak_kB_100000_rows"] = double(peak[100000]);
            state.counters["peak_100000_vs_10000"] = double(peak[100000]) / double(peak[10000]);
        }
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
BENCHMARK(BM_ImportMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--import-and-tell-peak") == 0)
        return tessarin::bench::ImportAndTellPeak(QString::fromLocal8Bit(argv[2]),
                                                  QString::fromLocal8Bit(argv[3]));
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
