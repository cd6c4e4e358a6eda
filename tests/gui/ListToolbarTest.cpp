// The barcode list's toolbar in the real window at the size it opens with: every button shows,
// 返回 of pick mode included, none is left in the toolbar's overflow menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

enum class ListMode { Manage, Pick };

class ListToolbarTest : public ::testing::TestWithParam<ListMode> {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_P(ListToolbarTest, EveryButtonShowsAtTheSizeTheWindowOpensWith) {
    QStringList hidden;
    int buttons = 0;
    bool returnShown = false;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        for (QToolBar* bar : list.findChildren<QToolBar*>()) {
            if (!bar->isVisible()) continue;
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || !action->isVisible()) continue;
                ++buttons;
                QWidget* button = bar->widgetForAction(action);
                if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
                    hidden << action->objectName();
                else if (action->objectName() == QStringLiteral("tlbReturn"))
                    returnShown = true;
            }
        }
        Screenshot(&list, GetParam() == ListMode::Pick
                              ? QStringLiteral("frmInventoryBarCodeList-pick")
                              : QStringLiteral("frmInventoryBarCodeList-default"));
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    if (GetParam() == ListMode::Pick)
        component.ShowBarCodeRefWindow(session.Login(), QString());
    else
        component.ShowBarCodeManageWindow(session.Login());
    EXPECT_GE(buttons, 18);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u' ').toStdString();
    EXPECT_TRUE(returnShown);
}

INSTANTIATE_TEST_SUITE_P(Modes, ListToolbarTest,
                         ::testing::Values(ListMode::Manage, ListMode::Pick), [](const auto& info) {
                             return info.param == ListMode::Pick ? "Pick" : "Manage";
                         });

}  // namespace
}  // namespace tessarin::test
