// The desktop's message boxes: the icon of their kind and room for their whole title.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <functional>

#include "gui/QtUi.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Opens message boxes through QtUi, records what each one showed and answers it, so that the call
// which opened it can return. ShowAndAnswer fills this record from a handler set up before the box
// appears, and the tests compare it with the expected icon, buttons or width. The defaults stand
// for a box that was not seen: no icon, no width, no buttons.
struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int width = 0;
    QStringList buttons;
};

// Shows a box through the Ui and answers it by its first button.
Shown ShowAndAnswer(const std::function<void()>& show) {
    Shown shown;
    WhenShown(QStringLiteral("MsgBox"), [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // The width is read once the box is on screen, when its layout has settled.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        shown.icon = box->icon();
        shown.width = box->width();
        for (QAbstractButton* b : box->buttons()) shown.buttons << b->text();
        // Clicking ends the box; the record must be complete by then.
        box->buttons().constFirst()->click();
    });
    show();
    return shown;
}

TEST(MessageBoxes, EachKindShowsItsIconAndChineseButtons) {
    gui::QtUi ui;
    const QString title = QStringLiteral("条码管理");
    // The lambdas hold ui and title by reference; both live until the loop is over.
    struct Case {
        std::function<void()> show;
        QMessageBox::Icon icon;
        QStringList buttons;
    } cases[] = {
        {[&] { ui.MsgBox(QStringLiteral("您没有删除条码规则的权限."), MsgButtons::Ok, title); },
         QMessageBox::Warning,
         {QStringLiteral("确定")}},
        {[&] { ui.MsgBox(QStringLiteral("数据已修改，是否保存？"), MsgButtons::YesNo, title); },
         QMessageBox::Question,
         {QStringLiteral("是"), QStringLiteral("否")}},
        {[&] { ui.MsgBox(QStringLiteral("是否继续？"), MsgButtons::YesNoCancel, title); },
         QMessageBox::Question,
         {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}},
        {[&] { ui.Notify(QStringLiteral("已到达搜索的终点"), QStringLiteral("定位")); },
         QMessageBox::Information,
         {QStringLiteral("确定")}},
    };
    for (const Case& c : cases) {
        const Shown shown = ShowAndAnswer(c.show);
        EXPECT_EQ(shown.icon, c.icon);
        QStringList buttons = shown.buttons;
        // The order of a QMessageBox's buttons depends on the platform's style, so only the set of
        // texts is compared.
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

TEST(MessageBoxes, AShortTextLeavesRoomForTheWholeTitle) {
    gui::QtUi ui;
    const QString title = QStringLiteral("条码规则设置——修改规则项信息");
    // A one-character text cannot widen the box by itself, so the width has to come from the
    // title.
    const Shown shown =
        ShowAndAnswer([&] { ui.MsgBox(QStringLiteral("好"), MsgButtons::Ok, title); });
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // The title is measured in the bold title bar font, and the box must exceed it by more than
    // 100 pixels.
    EXPECT_GT(shown.width, QFontMetrics(titleFont).horizontalAdvance(title) + 100);
}

}  // namespace
}  // namespace tessarin::test
