// How many barcodes per second ComposeParts + CreateBarCode store on PostgreSQL, against a
// plain baseline in the same run: a libpq loop of one prepared INSERT per transaction into
// the same table of the same database. Needs a server: TESSARIN_PG_SOCKET_DIR names the unix
// socket folder of one where the user postgres may log in (scripts/run-bench.sh starts one).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QUuid>

#include "BenchAccount.h"
#include "barcodeserver/ServiceRoot.h"
#include "core/ComponentError.h"

namespace tessarin::bench {
namespace {

constexpr int kStores = 1000;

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

double PlainInsertsPerSecond(const QString& database) {
    const QByteArray info = QStringLiteral("host=%1 dbname=%2 user=%2")
                                .arg(qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR"), database)
                                .toUtf8();
    PGconn* conn = PQconnectdb(info.constData());
    PQclear(PQprepare(conn, "plain",
                      "INSERT INTO InventoryBarCodeSet (cBarCode, cInvCode, dCreateDate, bAbandon) "
                      "VALUES ($1, 'PLAIN', '2024-06-15', 0)",
                      1, nullptr));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kStores; ++i) {
        PQclear(PQexec(conn, "BEGIN"));
        const QByteArray text = "PLAIN" + QByteArray::number(i);
        const char* values[] = {text.constData()};
        PQclear(PQexecPrepared(conn, "plain", 1, values, nullptr, nullptr, 0));
        PQclear(PQexec(conn, "COMMIT"));
    }
    const double rate = kStores / (clock.nsecsElapsed() / 1e9);
    PQclear(PQexec(conn, "DELETE FROM InventoryBarCodeSet WHERE cInvCode = 'PLAIN'"));
    PQfinish(conn);
    return rate;
}

void BM_ServerStoreAgainstPlainInsert(benchmark::State& state) {
    if (qEnvironmentVariable("TESSARIN_PG_SOCKET_DIR").isEmpty()) {
        state.SkipWithError("TESSARIN_PG_SOCKET_DIR is not set");
        return;
    }
    try {
        ServerAccount account(20000);
        db::Connection& c = *account.connection;
        ormalind::ServiceRoot root;
        root.Init(kWorkDate, c);
        auto rules = root.GetRuleManager();
        auto barCodes = root.GetBarCodeSetManager();
        std::shared_ptr<ormalind::RuleAssignment> assignment;
        QString stock;
        QStringList codes;
        for (auto rs = c.Query(QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1 "
                                              "AND (dEDate IS NULL OR dEDate = '') ORDER BY "
                                              "cInvCode"));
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
        if (!assignment) {
            state.SkipWithError("no stock item under rule DM01");
            return;
        }
        const auto rule = rules->LoadRule(assignment->ruleId);
        ormalind::BarCodeData data;
        data.cInvCode = stock;
        data.cWhCode = QStringLiteral("01");
        qint64 n = 0;
        double stored = 0;
        double plain = 0;
        for (auto _ : state) {
            plain = PlainInsertsPerSecond(account.name);
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < kStores; ++i) {
                data.dMDate =
                    QDate(2024, 1, 1).addDays(n++ % 120).toString(QStringLiteral("yyyy-MM-dd"));
                const auto parts = barCodes->ComposeParts(data, *rule, nullptr);
                benchmark::DoNotOptimize(barCodes->CreateBarCode(data, *parts, *assignment));
            }
            stored = kStores / (clock.nsecsElapsed() / 1e9);
        }
        state.counters["stored_per_second"] = stored;
        state.counters["plain_per_second"] = plain;
        state.counters["ratio"] = stored / plain;
    } catch (const ComponentError& e) {
        state.SkipWithError(e.Description().toStdString().c_str());
    }
}
BENCHMARK(BM_ServerStoreAgainstPlainInsert)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace tessarin::bench

TESSARIN_BENCHMARK_MAIN()
