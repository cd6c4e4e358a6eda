// Windows opened from a list stay where they are while the user types in them: a window moves
// off its owner's current cell only when its own action moved that cell (as the find dialog
// does), never because of its own grid.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// How the window gets a grid row to type into.
enum class Prepare { StockCode, ClickItem };

struct Opened {
    const char* list;    // the list window
    const char* button;  // its button that opens the window
    const char* window;  // the window opened
    Prepare prepare;
};

void PrintTo(const Opened& o, std::ostream* os) {
    *os << o.window;
}

class OwnedWindowsTest : public ::testing::TestWithParam<Opened> {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_P(OwnedWindowsTest, StaysWhereItIsWhileTheUserTypes) {
    const Opened o = GetParam();
    QPoint opened, typed;
    // The closing question of an editor with a typed field: 否, nothing is kept.
    BoxWatch boxes([](QWidget* box) {
        for (QAbstractButton* b : qobject_cast<QMessageBox*>(box)->buttons())
            if (b->text() == QStringLiteral("否")) return ClickOnScreen(b);
        PressOnScreen({QStringLiteral("Return")});
    });
    WhenFormShown(QString::fromLatin1(o.list), [&](gui::FormView& list) {
        WhenFormShown(QString::fromLatin1(o.window), [&](gui::FormView& view) {
            opened = view.pos();
            if (o.prepare == Prepare::StockCode) {
                // A stock item with stored barcodes has a rule: its grid gets a row.
                auto rs = session.Connection().Query(QStringLiteral(
                    "SELECT b.cInvCode FROM InventoryBarCodeSet b JOIN Inventory i ON "
                    "i.cInvCode = b.cInvCode WHERE i.dEDate IS NULL OR i.dEDate = '' "
                    "ORDER BY b.cInvCode LIMIT 1"));
                ASSERT_FALSE(rs->Eof());
                QWidget* code = view.findChild<QWidget*>(QStringLiteral("headItems_0"));
                ClickOnScreen(code);
                ASSERT_TRUE(WaitUntil([&] { return code->hasFocus(); }));
                TypeOnScreen(rs->Value(0).toString());
                PressOnScreen({QStringLiteral("Return")});
                gui::GridView* grid = view.GridOf(QStringLiteral("sgBarCode"));
                ASSERT_TRUE(WaitUntil([&] { return grid->Model().Rows() == 3; }));
                ClickCell(grid, 2, 1);
            } else {
                ClickCell(view.WidgetOf(QStringLiteral("sgRuleItems")), 1, 2);
            }
            gui::GridView* grid = nullptr;
            for (auto* g : view.findChildren<gui::GridView*>())
                if (g->isVisible()) grid = g;
            ASSERT_NE(grid, nullptr);
            if (!WaitUntil([&] {
                    QWidget* focused = view.focusWidget();
                    return (focused == grid || grid->isAncestorOf(focused)) &&
                           grid->Model().Row() >= grid->Model().FixedRows();
                })) {
                QWidget* f = view.focusWidget();
                ADD_FAILURE() << "no row to type into: " << grid->Model().Row() << " "
                              << (f ? f->metaObject()->className() : "none") << " "
                              << (f ? f->objectName().toStdString() : "")
                              << Screenshot(&view, QStringLiteral("failed-") + view.objectName())
                                     .toStdString();
                return PressOnScreen({QStringLiteral("ctrl+F4")});
            }
            // Keys into the current cell, then on along the row.
            TypeOnScreen(QStringLiteral("12"));
            PressOnScreen({QStringLiteral("Tab"), QStringLiteral("Tab")});
            PressOnScreen({QStringLiteral("Escape")});
            TypeOnScreen(QStringLiteral("3"));
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_TRUE(WaitUntil([&] {
                edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                return edit && edit->text().endsWith(u'3');
            }));
            typed = view.pos();
            PressOnScreen({QStringLiteral("Escape"), QStringLiteral("ctrl+F4")});
        });
        ClickOnScreen(VisibleButton(&list, o.button));
        QTest::keyClick(&list, Qt::Key_F4, Qt::ControlModifier);
    });
    if (QString::fromLatin1(o.list) == QStringLiteral("frmRuleSetting"))
        component.ShowRuleWindow(session.Login());
    else
        component.ShowBarCodeManageWindow(session.Login());
    EXPECT_EQ(typed, opened);
}

INSTANTIATE_TEST_SUITE_P(FromLists, OwnedWindowsTest,
                         ::testing::Values(Opened{"frmInventoryBarCodeList", "tlbNew",
                                                  "frmInventoryBarCode", Prepare::StockCode},
                                           Opened{"frmRuleSetting", "tlbModify",
                                                  "frmRuleItemSetting", Prepare::ClickItem}),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace tessarin::test
