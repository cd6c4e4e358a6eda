#pragma once

// A PostgreSQL cluster of one test alone (support/pg-cluster.sh in a folder of its own), for
// tests that restart, crash or stop the server and so must disturb no other test.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tessarin::test {

// Whether the cluster flushes its commits to disk as a real server does.
enum class ClusterDurability { Fast, Durable };

class OwnCluster {
public:
    explicit OwnCluster(ClusterDurability durability = ClusterDurability::Fast)
        : folder_(QStringLiteral("/tmp/tessarin-cluster-XXXXXX")),
          options_(durability == ClusterDurability::Durable ? QStringList{"durable"}
                                                            : QStringList{}) {
        started_ = Run("start");
    }
    ~OwnCluster() { Run("stop"); }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    bool Started() const { return started_; }

    // Runs one action of the script: start, stop, restart, crash (an immediate stop) or
    // resume (a start after a crash).
    bool Run(const char* action) {
        QProcess script;
        script.start("bash",
                     QStringList{TESSARIN_PG_CLUSTER_SCRIPT, action, folder_.path()} + options_);
        script.waitForFinished(120000);
        return script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString Url(const QString& user, const QString& database) const {
        return QStringLiteral("postgresql://%1@/%2?host=%3/sock")
            .arg(user, database, folder_.path());
    }

private:
    QTemporaryDir folder_;
    QStringList options_;
    bool started_ = false;
};

}  // namespace tessarin::test
