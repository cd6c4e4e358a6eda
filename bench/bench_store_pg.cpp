// How many barcodes per second ComposeParts + CreateBarCode store on PostgreSQL, one barcode a
// transaction as the entry window stores them, against the strongest plain form of the same
// work in the same run: one prepared statement, one round trip, that moves the serial counter
// row of the barcode's group and inserts the same row with the counter's value in its text,
// committed with the same flush (the server of scripts/run-bench.sh flushes every commit).
// Rounds of both alternate. One writer against one plain loop, and eight writers on eight
// connections, each in a serial group of its own, against eight plain loops; one writer also
// with each store in a new serial group (whose counter nobody has moved here before).
// Needs a server: TESSARIN_PG_SOCKET_DIR names the unix socket folder of one where the user
// postgres may log in (scripts/run-bench.sh starts one).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QUuid>
#include <thread>

#include "BenchServer.h"
#include "BenchStore.h"
#include "core/ComponentError.h"

namespace tessarin::bench {
namespace {

constexpr int kWriters = 8;

// A demo account in a database of its own, reached as its own role, dropped afterwards.
struct ServerAccount {
    QString name = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<db::Connection> connection;

    explicit ServerAccount(int barcodes) {
        connection = db::Connection::Open(MakeServerAccount(name));
        db::Migrate(*connection);
        db::CreateDemoReferenceData(*connection);
        ormalind::CreateDemoBarcodes(*connection, barcodes, {});
    }
    ~ServerAccount() {
        connection.reset();
        DropServerAccount(ServerUrl(name, name));
    }
    std::unique_ptr<db::Connection> Open() const {
        return db::Connection::Open(ServerUrl(name, name));
    }
    QByteArray ConnInfo() const {
        return QStringLiteral("host=%1 dbname=%2 user=%2")
            .arg(qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR"), name)
            .toUtf8();
    }
};

// One plain writer: its own connection and its one statement, prepared once.
class PlainWriter {
public:
    PlainWriter(const ServerAccount& account, QVariantList model, QString stock, int writer,
                Groups groups)
        : conn_(PQconnectdb(account.ConnInfo().constData())),
          model_(std::move(model)),
          stock_(std::move(stock)),
          writer_(writer),
          groups_(groups) {
        PQclear(PQprepare(conn_, "plain", PlainServerStatement().toUtf8().constData(), 0, nullptr));
    }
    ~PlainWriter() { PQfinish(conn_); }
    PlainWriter(const PlainWriter&) = delete;
    PlainWriter& operator=(const PlainWriter&) = delete;

    void Store(qint64 n) const {
        QVariantList row = PlainRow(model_, stock_, n, writer_, groups_);
        row << QStringLiteral("PLAIN%1").arg(writer_) << row[8];
        const PlainValues values(row);
        PGresult* inserted =
            PQexecPrepared(conn_, "plain", values.Count(), values.Data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(inserted) == PGRES_COMMAND_OK;
        PQclear(inserted);
        if (!ok) throw ComponentError("Bench", PQerrorMessage(conn_));
    }

private:
    PGconn* conn_;
    QVariantList model_;
    QString stock_;
    int writer_;
    Groups groups_;
};

// One writer of the project: its own connection and server root.
struct ProjectWriter {
    std::unique_ptr<db::Connection> connection;
    ormalind::ServiceRoot root;
    StoreTarget target;
    explicit ProjectWriter(const ServerAccount& account) : connection(account.Open()) {
        root.Init(kWorkDate, *connection);
        target = FindTarget(*connection, root);
    }
};

// Runs each writer's share of a round on a thread of its own; a failure of any ends the run.
Round Together(std::vector<std::function<void(qint64)>> writers) {
    return [writers](qint64 from, int count) {
        std::vector<std::thread> threads;
        std::vector<QString> failures(writers.size());
        const int each = count / int(writers.size());
        for (size_t w = 0; w < writers.size(); ++w)
            threads.emplace_back([&, w] {
                try {
                    for (int i = 0; i < each; ++i) writers[w](from + i);
                } catch (const ComponentError& e) {
                    failures[w] = e.Description();
                }
            });
        for (auto& t : threads) t.join();
        for (const QString& failure : failures)
            if (!failure.isEmpty()) throw ComponentError("Bench", failure);
    };
}

void BM_ServerStore(benchmark::State& state) {
    if (qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR").isEmpty()) {
        state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
        return;
    }
    const int writers = int(state.range(0));
    const Groups groups = state.range(1) ? Groups::NewEachStore : Groups::OnePerWriter;
    try {
        ServerAccount account(20000);
        StoreSetup setup(*account.connection);
        if (!setup.Valid(state)) return;
        const StoreTarget& like = setup.target;
        const QVariantList& model = setup.model;
        std::vector<std::unique_ptr<ProjectWriter>> projects;
        std::vector<std::unique_ptr<PlainWriter>> plains;
        std::vector<std::function<void(qint64)>> projectWork, plainWork;
        for (int w = 0; w < writers; ++w) {
            projects.push_back(std::make_unique<ProjectWriter>(account));
            plains.push_back(
                std::make_unique<PlainWriter>(account, model, like.data.cInvCode, w, groups));
            projectWork.push_back(StoreBarcodes(projects[w]->root, projects[w]->target, w, groups));
            plainWork.push_back([plain = plains[w].get()](qint64 n) { plain->Store(n); });
        }
        if (writers == 1)
            Compare(state, EachOf(projectWork[0]), EachOf(plainWork[0]));
        else
            Compare(state, Together(projectWork), Together(plainWork), kPerRound * writers);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
BENCHMARK(BM_ServerStore)
    ->ArgNames({"writers", "new_group_each_store"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({kWriters, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
