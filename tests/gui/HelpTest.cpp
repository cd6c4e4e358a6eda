// F1 and the 帮助 button open the window's own Chinese help page in the help browser when the
// host has no compiled help file; every window of the component has its page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/HelpBrowser.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Opens windows of the component by the calls a host makes and asks for help in them. The checks
// on a window are handed to WhenFormShown before the call that opens it, because the windows are
// modal; what they find is kept in locals and compared after the call returns.
class Help : public ::testing::Test {
protected:
    // Waits for the help browser; answers the page's file name and its text, then closes it.
    std::pair<QString, QString> ShownPage() {
        std::pair<QString, QString> shown;
        // On a timeout the empty pair is returned, so the callers' comparisons fail instead of a
        // null window being used.
        if (!WaitUntil([&] { return ui.HelpWindow() && ui.HelpWindow()->isVisible(); })) {
            ADD_FAILURE() << "no help window";
            return shown;
        }
        gui::HelpBrowser* help = ui.HelpWindow();
        // Read before Escape, since the browser is gone afterwards.
        shown = {QFileInfo(help->Page().toLocalFile()).fileName(), help->Browser()->toPlainText()};
        Screenshot(help, QStringLiteral("HelpBrowser-") + QFileInfo(shown.first).baseName());
        QTest::keyClick(help, Qt::Key_Escape);
        // The next call must not find this window still open, or it would answer the old page for
        // another form.
        EXPECT_TRUE(WaitUntil([&] { return !ui.HelpWindow(); }));
        return shown;
    }

    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(Help, F1InEachWindowOpensItsOwnPage) {
    // Keyed by the form's name, so each window's page can be looked up after all of them have
    // closed.
    std::map<QString, std::pair<QString, QString>> pages;
    auto pressF1 = [&](gui::FormView& view, QWidget* target) {
        QTest::keyClick(target, Qt::Key_F1);
        pages[view.Model().Name()] = ShownPage();
    };
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        gui::GridView* rules = list.GridOf(QStringLiteral("sgRules"));
        pressF1(list, rules);
        // Set up before F5 opens the editor. Once the editor has closed, the list goes on to its
        // own Ctrl+F4.
        WhenFormShown(QStringLiteral("frmRuleItemSetting"), [&](gui::FormView& editor) {
            pressF1(editor, editor.GridOf(QStringLiteral("sgRuleItems")));
            // The answer is prepared before the key, because the box that closing the editor
            // brings up waits for it.
            AnswerBox(QStringLiteral("否"));
            QTest::keyClick(&editor, Qt::Key_F4, Qt::ControlModifier);
        });
        QTest::keyClick(rules, Qt::Key_F5);
        QTest::keyClick(rules, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    WhenFormShown(QStringLiteral("frmRuleAssign"), [&](gui::FormView& view) {
        gui::GridView* grid = view.GridOf(QStringLiteral("sgAssigns"));
        pressF1(view, grid);
        WhenFormShown(QStringLiteral("frmRuleAssignFilter"), [&](gui::FormView& filter) {
            // F1 is pressed in a field of the filter and has to find its way from there to the
            // window's page.
            pressF1(filter, filter.findChild<QWidget*>(QStringLiteral("headItems_0")));
            QTest::keyClick(&filter, Qt::Key_Escape);
        });
        QTest::keyClick(grid, Qt::Key_F3);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleAssignWindow(session.Login());

    const std::map<QString, QString> captions = {
        {QStringLiteral("frmRuleSetting"), QStringLiteral("条形码规则")},
        {QStringLiteral("frmRuleItemSetting"), QStringLiteral("条形码规则定义")},
        {QStringLiteral("frmRuleAssign"), QStringLiteral("条码规则分配")},
        {QStringLiteral("frmRuleAssignFilter"), QStringLiteral("条码规则分配过滤")}};
    for (const auto& [form, caption] : captions) {
        // Indexing the map makes an empty pair for a window that never opened, so a missing one
        // fails here too.
        EXPECT_EQ(pages[form].first, form + QStringLiteral(".html"));
        EXPECT_TRUE(pages[form].second.startsWith(caption)) << form.toStdString();
    }
}

TEST_F(Help, TheHelpButtonOpensThePageAndTheBrowserTakesClicksBesideTheModalWindow) {
    std::pair<QString, QString> page;
    QString contents;
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        QWidget* help = nullptr;
        // Only a visible toolbar is searched: a button on a hidden one could not be clicked.
        for (QToolBar* bar : list.findChildren<QToolBar*>())
            if (bar->isVisible()) help = bar->findChild<QWidget*>(QStringLiteral("tlbHelp"));
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(help, Qt::LeftButton);
        // The browser is no modal window, yet the modal list does not block it: a click on
        // 目录 reaches it.
        ASSERT_TRUE(WaitUntil([&] { return ui.HelpWindow() && ui.HelpWindow()->isVisible(); }));
        // A click through the X server needs the window to be on the screen, not just marked
        // visible.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui.HelpWindow()));
        // Clicked through the X server, as a person clicks: input to a window that the modal
        // window blocks would be dropped.
        auto click = [&](const QString& caption) {
            for (QPushButton* b : ui.HelpWindow()->findChildren<QPushButton*>())
                if (b->text() == caption) {
                    // Such a click arrives some time later, so the page's address is remembered
                    // and the change awaited. If the page never changes, the comparisons at the
                    // end of the test tell.
                    const QString before = ui.HelpWindow()->Page().toString();
                    ClickOnScreen(b);
                    WaitUntil([&] { return ui.HelpWindow()->Page().toString() != before; });
                }
        };
        click(QStringLiteral("目录"));
        // The contents page must be noted now, as 后退 leaves it again.
        contents = QFileInfo(ui.HelpWindow()->Page().toLocalFile()).fileName();
        click(QStringLiteral("后退"));
        // This reads the page that 后退 came back to and also closes the browser, so that only the
        // list is left to close.
        page = ShownPage();
        QTest::keyClick(list.GridOf(QStringLiteral("sgRules")), Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    EXPECT_EQ(contents, QStringLiteral("index.html"));
    EXPECT_EQ(page.first, QStringLiteral("frmRuleSetting.html"));
    EXPECT_TRUE(page.second.contains(QStringLiteral("按钮与按键")));
}

// Checks the page files alone, without opening a window. The folder of the pages is worked out
// from the path of the compiled help file.
TEST(HelpPages, EveryWindowHasAChinesePageWithItsPurposeButtonsAndFields) {
    const QString folder =
        gui::HelpPagesFolder(DemoSession::InstallDir() + QStringLiteral("/Help/库存管理.chm"));
    for (const char* form : {"index", "frmRuleSetting", "frmRuleItemSetting", "frmRuleAssign",
                             "frmRuleAssignFilter", "frmInventoryBarCodeList", "frmBarCodeFilter",
                             "frmInventoryBarCode", "frmLocator", "frmTitle"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(form) + QStringLiteral(".html")));
        // A page that is missing ends the test here, as nothing in it can be checked.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << form;
        const QString page = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(page.contains(QStringLiteral("lang=\"zh-CN\""))) << form;
        // The contents page describes no window, so only its language is checked.
        if (QByteArray(form) == "index") continue;
        for (const QString& section :
             {QStringLiteral("<h2>用途</h2>"), QStringLiteral("<h2>按钮与按键</h2>")})
            EXPECT_TRUE(page.contains(section)) << form << " " << section.toStdString();
        // A page may call its fields either 字段 or 栏目; one of the two headings is enough.
        EXPECT_TRUE(page.contains(QStringLiteral("<h2>字段</h2>")) ||
                    page.contains(QStringLiteral("<h2>栏目</h2>")))
            << form;
    }
}

}  // namespace
}  // namespace tessarin::test
