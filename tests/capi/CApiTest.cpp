// The C functions of libtessarin.so, called by a plain C program and by Python through ctypes:
// both run the one table of cases (cases.tsv) against an account of the demo data.
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>

#include "db/DemoAccount.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/HistoryEvent.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

class CApiTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure()) return;
        db::CreateDemoReferenceData(Db());
        ormalind::CreateDemoBarcodes(Db(), 60, {});
        ASSERT_TRUE(QDir().mkpath(Output()));
    }
    QString Output() const { return Folder() + QStringLiteral("/out"); }

    // Runs the program on the account; answers what it printed, failing unless it ends well.
    void ExpectAllCasesHold(const QString& program, QStringList arguments,
                            const QProcessEnvironment& environment) {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(program,
                  arguments << QStringLiteral(TESSARIN_CAPI_CASES) << Location() << Output());
        ASSERT_TRUE(run.waitForFinished(240000)) << program.toStdString();
        const QString printed = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << printed.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral(" cases, 0 failed"))) << printed.toStdString();
        EXPECT_TRUE(QFile::exists(Output() + QStringLiteral("/labels.pdf")));
        ExpectEventsOfTheLogin();
    }

    // What the cases stored and printed went into the history under the login user "demo" of
    // the login date, from the C interface: never this program's system user.
    void ExpectEventsOfTheLogin() {
        const QString name = Db().Query(QStringLiteral("SELECT cUser_Name FROM HalvicSystem.UA_User"
                                                       " WHERE cUser_Id = 'demo'"))
                                 ->Value(0)
                                 .toString()
                                 .trimmed();
        QMap<int, int> events;  // by action
        for (auto rs = Db().Query(
                 QStringLiteral("SELECT iAction, cUser, dLoginDate, cWindow FROM BarCodeHistory"
                                " WHERE cWindow <> '演示账套' ORDER BY iEventId"));
             !rs->Eof(); rs->MoveNext()) {
            ++events[rs->Value(0).toInt()];
            EXPECT_EQ(rs->Value(1).toString(), name);
            EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("2024-06-15"));
            EXPECT_EQ(rs->Value(3).toString(), QStringLiteral("C 接口"));
        }
        EXPECT_EQ(events.value(int(ormalind::HistoryAction::CreateByEntry)), 3);
        EXPECT_GE(events.value(int(ormalind::HistoryAction::LabelPrint)), 1);
        EXPECT_EQ(events.size(), 2);
    }
};
TESSARIN_INSTANTIATE_BACKENDS(CApiTest);

TEST_P(CApiTest, APlainCProgramRunsEveryCase) {
    ExpectAllCasesHold(QStringLiteral(TESSARIN_CAPI_C_PROGRAM), {},
                       QProcessEnvironment::systemEnvironment());
}

TEST_P(CApiTest, PythonThroughCtypesRunsEveryCase) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A sanitized library needs its runtime loaded first in a program that is not.
    const QString preload = QStringLiteral(TESSARIN_CAPI_PRELOAD);
    if (!preload.isEmpty()) {
        environment.insert(QStringLiteral("LD_PRELOAD"), preload);
        environment.insert(
            QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    }
    ExpectAllCasesHold(QStringLiteral("python3"),
                       {QStringLiteral(TESSARIN_CAPI_SCRIPT), QStringLiteral(TESSARIN_LIBRARY)},
                       environment);
}

}  // namespace
}  // namespace tessarin::test
