/*
 * Runs a database server of its own and restarts or stops it underneath one open connection. A
 * query, a transaction, a plain write and a handed-in query must each succeed although a restart
 * came just before; after a final stop, a query and a transaction must fail with a message that
 * speaks of a restart. The steps share one table, so their order decides the row counts.
 */
#include <gtest/gtest.h>


#include "db/Connection.h"
#include "db/ServerAdministrator.h"
#include "support/Backends.h"
#include "support/OwnCluster.h"

namespace tessarin::test {
namespace {

TEST(ServerRestart, AConnectionThatSawTheServerRestartGoesOnWithItsNextOperation) {
    OwnCluster cluster;
    ASSERT_TRUE(cluster.Started());
    {
        db::ServerAdministrator admin(db::ParseServerLocation(cluster.Url("postgres", "postgres")));
        admin.CreateAccount(
            db::ParseServerLocation(cluster.Url("restart_user", "restart_account")));
    }
    auto c = db::Connection::Open(cluster.Url("restart_user", "restart_account"));
    c->Execute("CREATE TABLE Counted (n INTEGER NOT NULL)");
    c->Execute("INSERT INTO Counted (n) VALUES (?)", {1});
    EXPECT_EQ(CountRows(*c, "SELECT n FROM Counted WHERE n = ?", {1}), 1);

    // A query, a transaction and a plain write each meet a restarted server.
    ASSERT_TRUE(cluster.Run("restart"));
    EXPECT_EQ(CountRows(*c, "SELECT n FROM Counted WHERE n = ?", {1}), 1);
    ASSERT_TRUE(cluster.Run("restart"));
    c->Transaction([&] { c->Execute("INSERT INTO Counted (n) VALUES (?)", {2}); });
    ASSERT_TRUE(cluster.Run("restart"));
    EXPECT_EQ(c->Execute("INSERT INTO Counted (n) VALUES (?)", {3}), 1);
    ASSERT_TRUE(cluster.Run("restart"));
    EXPECT_FALSE(c->QueryHandedIn("SELECT 3 AS n", {})->Eof());
    // Rows 1, 2 and 3 give three: a write sent twice after a restart would give more, a lost one
    // fewer.
    EXPECT_EQ(CountRows(*c, "SELECT n FROM Counted"), 3);

    // A server that does not come back is named as restarted or stopped.
    ASSERT_TRUE(cluster.Run("stop"));
    for (const char* what : {"query", "transaction"}) {
        try {
            if (QString(what) == "query")
                CountRows(*c, "SELECT n FROM Counted");
            else
                c->Transaction([&] { c->Execute("INSERT INTO Counted (n) VALUES (?)", {4}); });
            ADD_FAILURE() << what << " ran on a stopped server";
        } catch (const ComponentError& e) {
            // The first line of the description is the sentence compared; whatever follows the
            // first line break is left out.
            const QString sentence = e.Description().section('\n', 0, 0);
            EXPECT_TRUE(sentence.contains("重新启动")) << e.Description().toStdString();
        }
    }
}

}  // namespace
}  // namespace tessarin::test
