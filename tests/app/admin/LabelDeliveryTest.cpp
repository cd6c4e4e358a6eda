// tessarin-admin labels --printer: a job goes whole to a CUPS queue of a cupsd the test starts
// itself (a queue whose one filter copies the job into a file) and to a raw port that a local
// listener stands in for; a printer that is not there is told in Chinese and gets nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "AdminRun.h"
#include "db/Connection.h"
#include "db/Recordset.h"

namespace tessarin::test {
namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteText(const QString& path, const QString& text, QFile::Permissions permissions = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text.toUtf8());
    f.close();
    if (permissions) f.setPermissions(permissions);
}

// A cupsd of the test's own on a unix socket in a temporary folder, with one queue "labels"
// whose filter writes each job, as it came, into received.bin.
class OwnCups {
public:
    OwnCups() {
        const QString d = dir.path();
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "bin", "bin/filter"})
            QDir(d).mkpath(sub);
        QFile::link("/usr/lib/cups/daemon", d + "/bin/daemon");
        QFile::link("/usr/lib/cups/backend", d + "/bin/backend");
        const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::ExeOther;
        WriteText(d + "/bin/filter/copyjob", "#!/bin/sh\nexec cat ${6:-}\n", executable);
        QFile(d).setPermissions(executable);
        QFile(d + "/bin").setPermissions(executable);
        QFile(d + "/bin/filter").setPermissions(executable);
        QDir(d).mkpath("out");
        QFile(d + "/out").setPermissions(QFile::Permissions(0x7777));  // the filter runs as lp
        socket = d + "/cups.sock";
        WriteText(d + "/cupsd.conf",
                  "Listen " + socket +
                      "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                      "  </Limit>\n</Policy>\n");
        WriteText(d + "/cups-files.conf",
                  QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\n"
                                 "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                                 "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nFileDevice Yes\nSandboxing Relaxed\n")
                      .arg(d));
        WriteText(d + "/copy.ppd",
                  "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                  "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                  "*PCFileName: \"COPY.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Copy)\"\n"
                  "*ModelName: \"Copy\"\n*ShortNickName: \"Copy\"\n*NickName: \"Copy\"\n"
                  "*PSVersion: \"(3010.000) 0\"\n"
                  "*cupsFilter: \"application/vnd.cups-raw 0 copyjob\"\n"
                  "*cupsFilter: \"application/pdf 0 copyjob\"\n");
        cupsd.start("/usr/sbin/cupsd",
                    {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        EXPECT_TRUE(cupsd.waitForStarted());
        for (int i = 0; i < 200 && !QFile::exists(socket); ++i) QThread::msleep(50);
        qputenv("CUPS_SERVER", socket.toUtf8());
        QProcess lpadmin;
        lpadmin.start("lpadmin",
                      {"-p", "labels", "-v", "file://" + Received(), "-P", d + "/copy.ppd", "-E"});
        lpadmin.waitForFinished();
        EXPECT_EQ(lpadmin.exitCode(), 0) << lpadmin.readAllStandardError().toStdString();
    }
    ~OwnCups() {
        cupsd.terminate();
        cupsd.waitForFinished();
        qunsetenv("CUPS_SERVER");
    }
    QString Received() const { return dir.filePath("out/received.bin"); }
    // The bytes the queue wrote, once the job is done (cupsd prints in its own time).
    QByteArray ReceivedWhenDone(qsizetype size) const {
        for (int i = 0; i < 600; ++i) {
            const QByteArray bytes = FileBytes(Received());
            if (bytes.size() >= size) return bytes;
            QThread::msleep(50);
        }
        return FileBytes(Received());
    }

    QTemporaryDir dir;
    QString socket;
    QProcess cupsd;
};

class LabelDeliveryTest : public AdminProgramTest {
protected:
    void SetUp() override {
        AdminProgramTest::SetUp();
        const AdminRun demo = Admin({"create-demo", "--db", Location(), "--barcodes", "20"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    // The same labels written into a file: what every printer must receive.
    QByteArray Job(const QString& format) {
        const QString file = folder.filePath("job." + format);
        const AdminRun run = Admin({"labels", "--db", Location(), "--template", "卷标 60×40毫米",
                                    "--format", format, "--out", file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return FileBytes(file);
    }
    AdminRun Print(const QString& format, const QString& printer) {
        return Admin({"labels", "--db", Location(), "--template", "卷标 60×40毫米", "--format",
                      format, "--printer", printer});
    }
    // The events of the barcodes' histories that tell a label print.
    int PrintedEvents() {
        auto rs = Db().Query("SELECT COUNT(*) FROM BarCodeHistory WHERE iAction = 9");
        return rs->Value(0).toInt();
    }
    QTemporaryDir folder;
};
TESSARIN_INSTANTIATE_BACKENDS(LabelDeliveryTest);

TEST_P(LabelDeliveryTest, ACupsQueueReceivesTheJobByteForByte) {
    OwnCups cups;
    const QByteArray zpl = Job("zpl");
    ASSERT_GT(zpl.size(), 1000);
    const AdminRun run = Print("zpl", "labels");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("已把 20 个标签送到打印机 labels")) << run.out.toStdString();
    EXPECT_EQ(cups.ReceivedWhenDone(zpl.size()), zpl);
    EXPECT_EQ(PrintedEvents(), 2 * 20);  // the file of the job and the queue

    const AdminRun missing = Print("zpl", "没有的队列");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(LastLine(missing.err), "错误：没有名为“没有的队列”的打印机");
}

TEST_P(LabelDeliveryTest, ARawPortReceivesTheJobByteForByteAndOneThatIsNotThereIsTold) {
    const QByteArray zpl = Job("zpl");
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort());
    // The kernel takes the connection and the job (smaller than its buffers) while the program
    // runs; the listener reads them afterwards.
    const AdminRun run = Print("zpl", address);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(printer.waitForNewConnection(30000));
    QTcpSocket* received = printer.nextPendingConnection();
    QByteArray bytes;
    while (received->state() == QAbstractSocket::ConnectedState || received->bytesAvailable()) {
        if (!received->bytesAvailable() && !received->waitForReadyRead(5000)) break;
        bytes += received->readAll();
    }
    EXPECT_EQ(bytes, zpl);

    const quint16 closed = printer.serverPort();
    printer.close();
    const int before = PrintedEvents();
    const AdminRun refused = Print("zpl", QStringLiteral("socket://127.0.0.1:%1").arg(closed));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(LastLine(refused.err),
              QStringLiteral("错误：不能连接网络打印机127.0.0.1:%1：对方没有接受连接").arg(closed));
    EXPECT_EQ(PrintedEvents(), before);  // nothing printed, nothing recorded
    const AdminRun png = Print("png", address);
    EXPECT_EQ(png.exitCode, 1);
    EXPECT_TRUE(LastLine(png.err).contains("PNG标签只能写入文件")) << png.err.toStdString();
}

}  // namespace
}  // namespace tessarin::test
