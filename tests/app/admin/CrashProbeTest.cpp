// Writers cut off mid-store: tessarin-admin generate killed with SIGKILL on SQLite, and the
// PostgreSQL server stopped at once under them. Afterwards every stored barcode has its event
// and every event its barcode, and the history's chains hold.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "AdminRun.h"
#include "db/Connection.h"
#include "db/ServerAdministrator.h"
#include "support/OwnCluster.h"

namespace tessarin::test {
namespace {

constexpr int kWriters = 3;
constexpr int kRounds = 3;

QString AdminProgram() {
    return QCoreApplication::applicationDirPath() + "/tessarin-admin";
}

// Writers of many barcodes each, in serial groups of their own.
std::vector<std::unique_ptr<QProcess>> StartWriters(const QString& location, int round) {
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(
            AdminProgram(),
            {"generate", "--db", location, "--stock", "010001", "--count", "100000", "--production",
             QStringLiteral("2024-07-%1").arg(round * kWriters + w + 1, 2, 10, QChar(u'0'))});
        writers.push_back(std::move(p));
    }
    return writers;
}

int Count(db::Connection& c, const char* sql) {
    return c.Query(QString::fromLatin1(sql))->Value(0).toInt();
}

// Waits until the writers have stored more than `before` barcodes between them.
void WaitForStores(const QString& location, int before) {
    for (int i = 0; i < 6000; ++i) {
        auto c = db::Connection::Open(location);
        if (Count(*c, "SELECT count(*) FROM InventoryBarCodeSet") > before) return;
        QThread::msleep(20);
    }
    ADD_FAILURE() << "the writers stored nothing";
}

// Stored barcodes without their creation's event, and events of barcodes not stored (the
// probe deletes none).
void ExpectEveryChangeWithItsEvent(const QString& location) {
    auto c = db::Connection::Open(location);
    EXPECT_EQ(Count(*c,
                    "SELECT count(*) FROM InventoryBarCodeSet b WHERE NOT EXISTS (SELECT 1 FROM"
                    " BarCodeHistory h WHERE h.cBarCode = b.cBarCode)"),
              0);
    EXPECT_EQ(Count(*c,
                    "SELECT count(*) FROM BarCodeHistory h WHERE NOT EXISTS (SELECT 1 FROM"
                    " InventoryBarCodeSet b WHERE b.cBarCode = h.cBarCode)"),
              0);
    EXPECT_EQ(Count(*c, "SELECT count(*) FROM InventoryBarCodeSet"),
              Count(*c, "SELECT count(*) FROM BarCodeHistory"));
    const AdminRun verified = Admin({"verify-history", "--db", location});
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString() << verified.err.toStdString();
}

TEST(CrashProbe, WritersKilledMidStoreLeaveNoChangeWithoutItsEventOnSQLite) {
    QTemporaryDir folder;
    const QString location = folder.filePath("account.sqlite");
    ASSERT_EQ(Admin({"create-demo", "--db", location, "--barcodes", "5"}).exitCode, 0);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        auto before =
            Count(*db::Connection::Open(location), "SELECT count(*) FROM InventoryBarCodeSet");
        auto writers = StartWriters(location, round);
        WaitForStores(location, before);
        for (auto& w : writers) {
            w->kill();  // SIGKILL, in the middle of a transaction or between two
            w->waitForFinished(-1);
        }
        ExpectEveryChangeWithItsEvent(location);
    }
}

TEST(CrashProbe, AServerStoppedAtOnceUnderWritersLeavesNoChangeWithoutItsEvent) {
    // Flushed to disk as a real server is, so that an immediate stop loses no commit.
    OwnCluster cluster(ClusterDurability::Durable);
    ASSERT_TRUE(cluster.Started());
    const QString location = cluster.Url("crash_user", "crash_account");
    db::ServerAdministrator(db::ParseServerLocation(cluster.Url("postgres", "postgres")))
        .CreateAccount(db::ParseServerLocation(location));
    ASSERT_EQ(Admin({"create-demo", "--db", location, "--barcodes", "5"}).exitCode, 0);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        auto before =
            Count(*db::Connection::Open(location), "SELECT count(*) FROM InventoryBarCodeSet");
        auto writers = StartWriters(location, round);
        WaitForStores(location, before);
        ASSERT_TRUE(cluster.Run("crash"));
        for (auto& w : writers) {
            w->waitForFinished(-1);
            EXPECT_EQ(w->exitCode(), 1);  // each writer tells that the server went away
        }
        ASSERT_TRUE(cluster.Run("resume"));
        ExpectEveryChangeWithItsEvent(location);
    }
}

}  // namespace
}  // namespace tessarin::test
