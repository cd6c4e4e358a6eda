// The C functions of libtessarin.so, called by a plain C program and by Python through ctypes:
// both run the one table of cases (cases.tsv) against an account of the demo data.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "db/DemoAccount.h"
#include "ormalind/DemoBarcodes.h"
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
