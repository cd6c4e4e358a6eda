#include <gtest/gtest.h>
#include <sys/types.h>

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <string>

#include "gui/QtTranslations.h"

namespace {

// A D-Bus session bus of the program's own: the input method and Qt's input context find each
// other on it. Started before the application, whose input context connects as it starts.
struct SessionBus {
    std::string address;
    pid_t pid = 0;
    SessionBus() {
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!out) return;
        char line[512] = {};
        if (fgets(line, sizeof line, out)) address = std::string(line, strcspn(line, "\n"));
        if (fgets(line, sizeof line, out)) pid = pid_t(std::atol(line));
        pclose(out);
    }
    ~SessionBus() {
        if (pid > 0) kill(pid, SIGTERM);
    }
};

}  // namespace

// The window tests that scan with a Chinese input method on: Qt's fcitx input context, a
// session bus and user settings of the run's own. Each test starts the input method itself.
int main(int argc, char** argv) {
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    SessionBus bus;
    if (!bus.address.empty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str());
    qputenv("QT_IM_MODULE", "fcitx");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    const QString missing = tessarin::gui::InstallChineseQtTranslations();
    if (!missing.isEmpty()) qWarning("%s", qUtf8Printable(missing));
    ::testing::InitGoogleTest(&argc, argv);
    if (bus.address.empty())
        fprintf(stderr, "dbus-daemon did not start (scripts/install-deps.sh)\n");
    return RUN_ALL_TESTS();
}
