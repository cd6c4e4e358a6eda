// tessarin: the demo host. Opens the embedded demo account (or the account at --db), lets the
// user log in and calls the component's four operations from its main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

#include "common/Helpers.h"
#include "common/Ui.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "demo/DemoAccountFile.h"
#include "demo/DemoWindow.h"
#include "demo/LoginDialog.h"
#include "entry/clsTessarin.h"
#include "gui/QtPrintControl.h"
#include "gui/QtTranslations.h"
#include "gui/QtUi.h"
#include "host/StandInImageLibrary.h"
#include "host/StandInLogin.h"

using namespace tessarin;

int main(int argc, char** argv) {
    // Without a display Qt would stop with a message of its own; say how to start the demo.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "%s xvfb-run -a %s\n",
                     QStringLiteral("没有图形显示，请在虚拟 X 服务器中启动演示宿主：")
                         .toLocal8Bit()
                         .constData(),
                     argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halvic"));
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    const QString missingTranslations = gui::InstallChineseQtTranslations();
    if (!missingTranslations.isEmpty())
        std::fprintf(stderr, "%s\n", missingTranslations.toLocal8Bit().constData());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("条码管理演示宿主"));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("账套：SQLite 文件路径或 postgresql:// 地址"),
                                      QStringLiteral("PATH_OR_URL"));
    parser.addOption(dbOption);
    parser.process(app);
    const QString location =
        parser.isSet(dbOption) ? parser.value(dbOption) : demo::DefaultAccountFile();

    gui::QtUi ui;
    clsTessarin component(ui);
    component.SetPrintControlFactory(gui::QtPrintControl::Factory());
    component.SetImageLibraryFactory(host::StandInImageLibraryFactory());

    try {
        // Only the default account is made on first run; a location typed wrong creates nothing.
        auto connection = demo::OpenDemoAccount(location, !parser.isSet(dbOption));
        demo::LoginDialog login(*connection);
        if (!login.HasUsers()) {
            ui.MsgBox(QStringLiteral(
                          "账套中没有操作员。请先用 tessarin-admin create-demo 创建演示账套。"),
                      MsgButtons::Ok, kBoxTitle);
            return 1;
        }
        if (login.exec() != QDialog::Accepted) return 0;
        host::StandInLogin session(
            *connection, login.UserId(), login.LoginDate(),
            QDir(QApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("..")),
            db::demo::kAccountId);
        demo::DemoWindow window(component, session, GetCompanyName(session));
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        // Also for whoever started the host from a terminal or a script.
        std::fprintf(stderr, "%s\n", DescriptionOf(e).toLocal8Bit().constData());
        ui.MsgBox(DescriptionOf(e), MsgButtons::Ok, kBoxTitle);
        return 1;
    }
}
