// The barcode list's toolbar in the real window at the size it opens with: every button shows,
// 返回 of pick mode included, none is left in the toolbar's overflow menu, and 输出, whose
// arrow opens its menu, shows its caption whole beside that arrow.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

enum class ListMode { Manage, Pick };

// How wide the drawn picture and caption of a drop-down button are, read from its pixels: the
// columns from the first one where anything differs from the button's background in that row
// to the last one before a blank gap wider than any within a caption, which parts them from the
// arrow.
int DrawnWidthBeforeArrow(QToolButton& button) {
    const QImage image = button.grab().toImage();
    const auto inked = [&](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != image.pixel(0, y)) return true;
        return false;
    };
    constexpr int kGapBeforeArrow = 8;
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!inked(x)) continue;
        if (first < 0)
            first = x;
        else if (x - last > kGapBeforeArrow)
            break;
        last = x;
    }
    return first < 0 ? 0 : last - first + 1;
}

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
    int outputDrawn = 0, outputWhole = 0;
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
                auto* tool = qobject_cast<QToolButton*>(button);
                if (tool && action->objectName() == QStringLiteral("tlbOutput")) {
                    outputDrawn = DrawnWidthBeforeArrow(*tool);
                    // The picture and the whole caption, less the few blank pixels at their
                    // edges; a caption cut to "…" is far narrower.
                    outputWhole = tool->iconSize().width() +
                                  tool->fontMetrics().horizontalAdvance(tool->text()) - 4;
                }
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
    EXPECT_GE(outputDrawn, outputWhole) << "输出 shows its caption cut";
}

INSTANTIATE_TEST_SUITE_P(Modes, ListToolbarTest,
                         ::testing::Values(ListMode::Manage, ListMode::Pick), [](const auto& info) {
                             return info.param == ListMode::Pick ? "Pick" : "Manage";
                         });

}  // namespace
}  // namespace tessarin::test
