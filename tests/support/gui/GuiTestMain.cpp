#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

#include "gui/QtTranslations.h"

// The front-end tests draw real windows: they need a widget application and a display (the
// test run starts a virtual X server). Without one, as when the build lists the tests, Qt
// draws off screen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's settings (column widths, print settings) of a folder of the run's own, not
    // those of whoever runs the tests.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    // As the demo host does: Qt's own dialogs in Chinese.
    const QString missing = tessarin::gui::InstallChineseQtTranslations();
    if (!missing.isEmpty()) qWarning("%s", qUtf8Printable(missing));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
