// How many barcodes per second ComposeParts + CreateBarCode store on PostgreSQL, against a
// plain baseline in the same run: a libpq loop of one prepared INSERT of the same row per
// transaction into the same table of the same database, in alternating rounds (see
// bench_store), and against the same loop that also moves a serial counter row as a store
// does (store_vs_counted: what the store costs beyond its counter). Needs a server:
// TESSARIN_PG_SOCKET_DIR names the unix socket folder of one where the user postgres may log in
// (scripts/run-bench.sh starts one).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QUuid>

#include "BenchStore.h"
#include "core/ComponentError.h"

namespace tessarin::bench {
namespace {

QString ServerUrl(const QString& user, const QString& database) {
    return QStringLiteral("postgresql://%1@/%2?host=%3")
        .arg(user, database, qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR"));
}

// A demo account in a database of its own, reached as its own role, dropped afterwards.
struct ServerAccount {
    QString name = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<db::Connection> admin;
    std::unique_ptr<db::Connection> connection;

    explicit ServerAccount(int barcodes) {
        admin =
            db::Connection::Open(ServerUrl(QStringLiteral("postgres"), QStringLiteral("postgres")));
        admin->Execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
        admin->Execute(QStringLiteral("CREATE DATABASE %1 OWNER %1").arg(name));
        connection = db::Connection::Open(ServerUrl(name, name));
        db::Migrate(*connection);
        db::CreateDemoReferenceData(*connection);
        ormalind::CreateDemoBarcodes(*connection, barcodes, {});
    }
    ~ServerAccount() {
        connection.reset();
        admin->Execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
        admin->Execute(QStringLiteral("DROP ROLE %1").arg(name));
    }
};

void BM_ServerStoreAgainstPlainInsert(benchmark::State& state) {
    if (qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR").isEmpty()) {
        state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
        return;
    }
    try {
        ServerAccount account(20000);
        ormalind::ServiceRoot root;
        root.Init(kWorkDate, *account.connection);
        StoreTarget target = FindTarget(*account.connection, root);
        if (!target.assignment) {
            state.SkipWithError("no stock item under rule DM01");
            return;
        }
        const QVariantList model = ModelRow(root, *account.connection);
        const QByteArray info =
            QStringLiteral("host=%1 dbname=%2 user=%2")
                .arg(qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR"), account.name)
                .toUtf8();
        PGconn* plain = PQconnectdb(info.constData());
        PQclear(PQprepare(plain, "plain", InsertStatement(u'$', true).toUtf8().constData(), 0,
                          nullptr));
        // The counter row of a serial group, moved as a store moves it.
        PQclear(
            PQprepare(plain, "counter",
                      "INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast) VALUES ('PLAIN', $1, 1)"
                      " ON CONFLICT (cRuleId, cGroup) DO UPDATE SET iLast = BarCodeSerial.iLast + 1"
                      " RETURNING iLast",
                      0, nullptr));
        const auto plainInsert = [&](qint64 n, bool counted) {
            const QVariantList row = PlainRow(model, target.data.cInvCode, n);
            std::vector<QByteArray> texts;
            std::vector<const char*> values;
            for (const QVariant& v : row) texts.push_back(v.toString().toUtf8());
            for (int i = 0; i < row.size(); ++i)
                values.push_back(row[i].isNull() ? nullptr : texts[i].constData());
            PQclear(PQexec(plain, "BEGIN"));
            if (counted) {
                const char* group[] = {values[8]};
                PQclear(PQexecPrepared(plain, "counter", 1, group, nullptr, nullptr, 0));
            }
            PGresult* inserted = PQexecPrepared(plain, "plain", int(values.size()), values.data(),
                                                nullptr, nullptr, 0);
            const bool ok = PQresultStatus(inserted) == PGRES_COMMAND_OK;
            PQclear(inserted);
            PQclear(PQexec(plain, "COMMIT"));
            if (!ok) throw ComponentError("Bench", "INSERT failed");
        };
        Compare(
            state, StoreBarcodes(root, target), [&](qint64 n) { plainInsert(n, false); },
            [&](qint64 n) { plainInsert(n, true); });
        PQfinish(plain);
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
BENCHMARK(BM_ServerStoreAgainstPlainInsert)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
