// The demo host's own windows: the login dialog over a freshly created demo account and the
// main window whose buttons call the component's four operations.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Location.h"
#include "demo/DemoAccountFile.h"
#include "demo/DemoWindow.h"
#include "demo/LoginDialog.h"
#include "gui/FormView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Tests the demo host at three depths: its login dialog over an account created in a temporary
// folder, the built program as a process of its own, and its main window clicked within the test.
// Button finds a push button by object name; a wrong name is reported as a failure and still
// returned as null. The window tests set up the answer to a message box or form before the click
// that opens it, because the result is checked directly after that click.
QPushButton* Button(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

TEST(DemoHost, FirstRunCreatesTheAccountAndTheLoginListsItsUsers) {
    QTemporaryDir dir;
    // The data folder does not exist yet in the fresh temporary directory, so creating the account
    // has to create the folder too.
    const QString location = dir.filePath(QStringLiteral("data/demo-account.sqlite"));
    QStringList users;
    {
        // The surrounding block limits the first start: at its end the dialog goes first and the
        // connection after it, so the second start below opens the account anew. The users are
        // copied out because the combo box goes with the dialog.
        auto connection = demo::OpenDemoAccount(location, true);
        demo::LoginDialog login(*connection);
        auto* list = login.findChild<QComboBox*>(QStringLiteral("users"));
        ASSERT_NE(list, nullptr);
        // The user id is in the item's data, which is compared here in place of the visible text.
        for (int i = 0; i < list->count(); ++i) users << list->itemData(i).toString();
        EXPECT_EQ(login.UserId(), db::demo::kUserDemo);
        EXPECT_EQ(login.LoginDate(), QDate::currentDate());
        login.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&login));
        Screenshot(&login, QStringLiteral("LoginDialog"));
    }
    // The order counts as well as the content, since the list is compared unsorted.
    EXPECT_EQ(users, (QStringList{db::demo::kUserDemo, db::demo::kUserGuest, db::demo::kUserLimited,
                                  db::demo::kUserViewer}));
    EXPECT_TRUE(QFileInfo::exists(location));
    // The second start opens the account made by the first.
    auto again = demo::OpenDemoAccount(location, false);
    EXPECT_TRUE(demo::LoginDialog(*again).HasUsers());
}

TEST(DemoHost, AMistypedLocationIsRefusedInChineseAndCreatesNothing) {
    QTemporaryDir dir;
    const QString typo = dir.filePath(QStringLiteral("typo.sqlite"));
    // Run as a real process because the exit code and the error output are part of what is
    // checked.
    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tessarin"),
               {QStringLiteral("--db"), typo});
    ASSERT_TRUE(host.waitForStarted());
    // The person at the screen reads the box and presses Enter.
    QProcess person;
    // The search with --sync waits until a visible window of that title appears, then the window
    // gets the focus and the Return key. If no box comes up, xdotool keeps waiting and the 60
    // second limit below turns that into a failure.
    person.start(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
         QStringLiteral("--name"), QStringLiteral("条码管理"), QStringLiteral("windowfocus"),
         QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(person.waitForFinished(60000)) << "no message box";
    if (!host.waitForFinished(60000)) host.kill();
    EXPECT_EQ(host.exitCode(), 1);
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("账套数据库'%1'不存在").arg(typo)))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(typo));
    EXPECT_FALSE(QFileInfo::exists(db::SystemFileOf(typo)));
    // Covers whatever else a start could leave behind besides the two files named above, such as a
    // subfolder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

class DemoWindowTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so ui has to stand before component,
    // which is built from it.
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(DemoWindowTest, ButtonsOfARefusedUserShowTheRefusals) {
    // A second login over the session's connection: the same account, but seen by the guest user
    // and not by the session's own.
    host::StandInLogin guest(session.Connection(), db::demo::kUserGuest,
                             QDate::fromString(db::demo::kLoginDate, Qt::ISODate), QString());
    demo::DemoWindow window(component, guest, db::demo::kCompanyName);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Screenshot(&window, QStringLiteral("DemoWindow"));
    const std::pair<const char*, QString> cases[] = {
        {"btnRules", QStringLiteral("您没有查询条码规则的权限.")},
        {"btnAssign", QStringLiteral("您没有查询条码规则分配的权限.")},
        {"btnBarcodes", QStringLiteral("您没有查询条码的权限.")},
        {"btnGenerate", QStringLiteral("您没有生成条码的权限.")},
    };
    for (const auto& [name, refusal] : cases) {
        // A new string for each button, so the refusal of the previous button cannot satisfy this
        // check when no box appears.
        QString text;
        AnswerBox(QStringLiteral("确定"), &text);
        QTest::mouseClick(Button(window, name), Qt::LeftButton);
        EXPECT_EQ(text, refusal) << name;
    }
    // The pick window takes no right; closed without returning, it picks nothing.
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [](gui::FormView& view) {
        // Ctrl+F4 closes the form without 返回.
        QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
    });
    QTest::mouseClick(Button(window, "btnPick"), Qt::LeftButton);
    // One item does not mean one barcode: after an empty pick the list holds a single line saying
    // that nothing was picked.
    ASSERT_EQ(window.PickedList()->count(), 1);
    EXPECT_EQ(window.PickedList()->item(0)->text(), QStringLiteral("（未选取条码）"));
}

TEST_F(DemoWindowTest, ButtonsOpenTheWindowsAndGiveTheRightsBack) {
    demo::DemoWindow window(component, session.Login(), db::demo::kCompanyName);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::pair<const char*, QString> cases[] = {
        {"btnRules", QStringLiteral("frmRuleSetting")},
        {"btnAssign", QStringLiteral("frmRuleAssign")},
        {"btnGenerate", QStringLiteral("frmInventoryBarCode")},
        {"btnBarcodes", QStringLiteral("frmInventoryBarCodeList")}};
    for (const auto& [name, form] : cases) {
        // Set only by the handler, so it stays false when the click opens no form or a form of
        // another name.
        bool shown = false;
        WhenFormShown(form, [&](gui::FormView& view) {
            shown = true;
            QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
        });
        QTest::mouseClick(Button(window, name), Qt::LeftButton);
        EXPECT_TRUE(shown) << name;
    }
    // Checked once after all four windows have closed: a right that any of them took and kept
    // would still be listed, though the failure does not tell which window it was.
    EXPECT_TRUE(session.Login().TakenRights().isEmpty());
}

}  // namespace
}  // namespace tessarin::test
