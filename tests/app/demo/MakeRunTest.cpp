// `make run` on a fresh clone: it builds only the demo host and tessarin-admin, and without a
// display it says in one line how to start the host.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace tessarin::test {
namespace {

// Runs make, ninja and the start script as child processes in the source folder and judges them by
// exit status and output. Nothing is built: make only prints its plan and ninja only lists its
// commands. The build folder is derived from where the test program lies and handed to each of
// them, so all look at the tree this test came from.
const QString kSource = QStringLiteral(TESSARIN_SOURCE_DIR);

// The path keeps its two dots: a program in /b/bin gives /b/bin/.., not /b. The message expected
// in the last test is put together from the same string, so cleaning the path only on one side
// would break that comparison.
QString BuildDir() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
}

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

Finished RunIn(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(kSource);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The output is read only after this wait, so it is complete for a program that ends within 60
    // seconds.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(MakeRun, BuildsOnlyTheDemoHostAndTheAdministratorsTool) {
    // What `make run` would do, without doing it.
    const Finished plan = RunIn(
        QStringLiteral("make"),
        {QStringLiteral("-n"), QStringLiteral("run"), QStringLiteral("BUILD_DIR=") + BuildDir()});
    ASSERT_EQ(plan.status, 0) << plan.err.toStdString();
    QStringList builds;
    for (const QString& line : plan.out.split(u'\n'))
        if (line.contains(QStringLiteral("cmake --build"))) builds << line;
    // Exactly one build step is allowed, and the ASSERT also protects the access to builds[0]
    // below.
    ASSERT_EQ(builds.size(), 1) << plan.out.toStdString();
    // Matching the end of the line rules out a further target after these two.
    EXPECT_TRUE(builds[0].endsWith(QStringLiteral("--target tessarin-demo tessarin-admin")))
        << builds[0].toStdString();

    // Everything those targets need: no test or benchmark program among it.
    const Finished commands =
        RunIn(QStringLiteral("ninja"),
              {QStringLiteral("-C"), BuildDir(), QStringLiteral("-t"), QStringLiteral("commands"),
               QStringLiteral("tessarin-demo"), QStringLiteral("tessarin-admin")});
    ASSERT_EQ(commands.status, 0) << commands.err.toStdString();
    // The space after the name matters: without it, the path of tessarin-admin would match as
    // well.
    EXPECT_TRUE(commands.out.contains(QStringLiteral("bin/tessarin ")));
    EXPECT_TRUE(commands.out.contains(QStringLiteral("bin/tessarin-admin ")));
    // Checked line by line, so a failure prints the one command at fault and not the whole list.
    for (const QString& line : commands.out.split(u'\n'))
        EXPECT_FALSE(line.contains(QStringLiteral("bin/test_")) ||
                     line.contains(QStringLiteral("bin/bench_")) ||
                     line.contains(QStringLiteral("gtest")))
            << line.toStdString();
}

TEST(MakeRun, WithoutADisplayItSaysHowToStartTheDemoInOneLine) {
    // A copy is changed, so the test's own process keeps its display. Both variables go, as either
    // one could point to a usable display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const Finished run = RunIn(QStringLiteral("bash"),
                               {QStringLiteral("scripts/run-demo.sh"), BuildDir()}, environment);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, QString());
    // One line break means one line; the comparison below also requires it to be the last
    // character.
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("没有显示器：请在虚拟 X 服务器中启动演示程序：xvfb-run -a ") +
                           BuildDir() + QStringLiteral("/bin/tessarin\n"));
}

}  // namespace
}  // namespace tessarin::test
