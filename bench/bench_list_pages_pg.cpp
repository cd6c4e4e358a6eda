// The barcode list read as it is shown, on PostgreSQL (the cluster of scripts/run-bench.sh), on
// a demo account of TESSARIN_BENCH_BARCODES barcodes (100,000), against plain libpq loops of
// the same rows over the same index on a connection of their own:
// - the first 50 rows painted against a plain query of those 50 rows;
// - the count to the end, a step at a time, against a plain count(*), and the longest step;
// - a jump to the last and the middle row of a counted list against the plain query of that
//   page from its first key (known beforehand).
// Runs are interleaved A B A B; medians are reported.
#include <libpq-fe.h>

#include <cstdio>
#include <string>

#include "BenchAccount.h"
#include "ListPagesBench.h"
#include "core/ComponentError.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

// The plain loop: one statement with its values, every field copied out.
class PlainServer {
public:
    explicit PlainServer(const QByteArray& connInfo) : conn_(PQconnectdb(connInfo.constData())) {
        if (PQstatus(conn_) != CONNECTION_OK) throw ComponentError("Bench", PQerrorMessage(conn_));
    }
    ~PlainServer() { PQfinish(conn_); }
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;

    // Answers the bytes copied; `first` is the first field of the first row.
    qint64 Rows(const QByteArray& sql, const std::vector<QByteArray>& values,
                QByteArray* first = nullptr) {
        std::vector<const char*> params;
        for (const QByteArray& v : values) params.push_back(v.constData());
        PGresult* result = PQexecParams(conn_, sql.constData(), int(params.size()), nullptr,
                                        params.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const std::string error = PQerrorMessage(conn_);
            PQclear(result);
            throw ComponentError("Bench", QString::fromStdString(error));
        }
        std::string copy;
        for (int r = 0; r < PQntuples(result); ++r)
            for (int f = 0; f < PQnfields(result); ++f)
                copy.append(PQgetvalue(result, r, f), std::size_t(PQgetlength(result, r, f)));
        if (first && PQntuples(result) > 0) *first = QByteArray(PQgetvalue(result, 0, 0));
        PQclear(result);
        return qint64(copy.size());
    }

private:
    PGconn* conn_;
};

int Run() {
    ServerBenchAccount account(EnvCount("TESSARIN_BENCH_BARCODES", 100000));
    if (!account.Valid()) {
        std::printf("No PostgreSQL server (TESSARIN_PG_SOCKET_DIR): nothing measured.\n");
        return 0;
    }
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, *account.connection);
    auto& barCodes = *root.GetBarCodeSetManager();
    PlainServer server(account.ConnInfo());
    const QString list = ormalind::BarCodeSetManager::ListStatement({});
    const QByteArray first = (list + QStringLiteral(" LIMIT $1")).toUtf8();
    const QByteArray keyed =
        list.section(QStringLiteral(" ORDER BY"), 0, 0).toUtf8() +
        " WHERE InventoryBarCodeSet.cBarCode >= $1 ORDER BY InventoryBarCodeSet.cBarCode LIMIT $2";
    const QByteArray keyAt =
        "SELECT cBarCode FROM InventoryBarCodeSet ORDER BY cBarCode LIMIT 1 OFFSET $1";
    const QByteArray count = "SELECT count(*) FROM InventoryBarCodeSet";
    const QByteArray firstRows = QByteArray::number(kFirstRows);
    const QByteArray pageRows = QByteArray::number(kPageRows);

    PlainList plain;
    plain.firstRows = [&] { server.Rows(first, {firstRows}); };
    plain.count = [&] { server.Rows(count, {}); };
    plain.keyAt = [&](qint64 place) {
        QByteArray key;
        server.Rows(keyAt, {QByteArray::number(place)}, &key);
        return key;
    };
    plain.page = [&](const QByteArray& key) { server.Rows(keyed, {key, pageRows}); };
    MeasureList(barCodes, plain, QStringLiteral("PostgreSQL"));
    root.Terminate();
    return 0;
}

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return tessarin::bench::Run();
    } catch (const tessarin::ComponentError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
}
