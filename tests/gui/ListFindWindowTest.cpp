// 定位 and 栏目 of the barcode list in real windows: the found cell selected and scrolled into
// view behind the open dialog, Enter on "下一个" stepping on, and a column hidden and shown
// again through the chooser.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "locate/frmLocator.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Drives the barcode list with real key and mouse events and reads the outcome from the grid
// widget itself. A window's handler is registered before the action that opens the window, and
// handlers nest: the one for the list registers the one for a dialog, then presses the key or
// button that brings it up. Both tests end the list's handler with Ctrl+F4 to close the list. The
// column test carries its measurements out in locals and checks them once the list is gone.
constexpr int kStockCodeCol = 2;  // in the list's grid

class ListFindWindowTest : public ::testing::Test {
protected:
    ~ListFindWindowTest() override { component.Context().TheDialog<frmLocator>().Unload(); }
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

// Whether the grid cell shows selected inside the visible area of the view.
bool SelectedAndVisible(gui::GridView* grid, int row, int col) {
    // The rectangle is in viewport coordinates, as the hit tests below need it.
    const QRect cell = grid->CellRect(row, col);
    // The centre decides: a cell cut off at the edge still counts as visible while its middle
    // shows.
    if (cell.isEmpty() || !grid->viewport()->rect().contains(cell.center())) return false;
    return grid->selectionModel()->isSelected(grid->indexAt(cell.center()));
}

// The view column under a header caption, or -1.
int ViewColumn(gui::GridView* grid, const QString& caption) {
    for (int j = 0; j < grid->model()->columnCount(); ++j)
        if (grid->model()->headerData(j, Qt::Horizontal).toString() == caption) return j;
    return -1;
}

QToolButton* ToolbarButton(QWidget* window, const QString& key) {
    // Several buttons may carry the same object name, so the first visible one is taken.
    for (auto* button : window->findChildren<QToolButton*>(key))
        if (button->isVisible()) return button;
    return nullptr;
}

TEST_F(ListFindWindowTest, CtrlF3FindsACellFarDownAndEnterOnNextStepsOn) {
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        const int rows = grid->Model().Rows();
        ASSERT_GT(rows, 60);
        // A stock code of a row far below the first screen, and every row holding it.
        const QString stock = grid->Model().TextMatrix(rows - 3, kStockCodeCol);
        std::vector<int> holding;
        for (int r = 1; r < rows; ++r)
            if (grid->Model().TextMatrix(r, kStockCodeCol) == stock) holding.push_back(r);
        ASSERT_GE(holding.size(), 2u);

        WhenFormShown(QStringLiteral("frmLocator"), [&](gui::FormView& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("定位"));
            auto* field = qobject_cast<QComboBox*>(dialog.WidgetOf(QStringLiteral("cmbField")));
            ASSERT_NE(field, nullptr);
            ChooseInCombo(field, QStringLiteral("存货编码"));
            QWidget* value = dialog.WidgetOf(QStringLiteral("cmbValue"));
            QTest::mouseClick(value, Qt::LeftButton);
            TypeText(value, stock);
            QTest::keyClick(value, Qt::Key_Return);  // the default button: 开始
            EXPECT_TRUE(
                WaitUntil([&] { return SelectedAndVisible(grid, holding[0], kStockCodeCol); }));
            Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-found"));
            Screenshot(&dialog, QStringLiteral("frmLocator"));
            EXPECT_TRUE(dialog.isVisible());
            // "下一个" clicked once, then Enter on it again.
            QWidget* next = dialog.WidgetOf(QStringLiteral("cmdOK"));
            QTest::mouseClick(next, Qt::LeftButton);
            EXPECT_TRUE(
                WaitUntil([&] { return SelectedAndVisible(grid, holding[1], kStockCodeCol); }));
            if (holding.size() >= 3) {
                QTest::keyClick(next, Qt::Key_Return);
                EXPECT_TRUE(
                    WaitUntil([&] { return SelectedAndVisible(grid, holding[2], kStockCodeCol); }));
            }
            QTest::keyClick(&dialog, Qt::Key_Escape);  // 取消
        });
        QTest::keyClick(grid, Qt::Key_F3, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
}

TEST_F(ListFindWindowTest, ColumnsHiddenAndShownAgainThroughTheChooser) {
    int widthBefore = -1, widthHidden = -1, widthAgain = -1;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        const int name = ViewColumn(grid, QStringLiteral("存货名称"));
        ASSERT_GE(name, 0);
        widthBefore = grid->columnWidth(name);
        // Clicking 存货名称 in the chooser toggles it; then 确定.
        auto toggleName = [&](const QString& screenshot) {
            WhenFormShown(QStringLiteral("frmTitle"), [&](gui::FormView& chooser) {
                EXPECT_EQ(chooser.windowTitle(), QStringLiteral("选择栏目"));
                auto* entries = qobject_cast<QListWidget*>(chooser.WidgetOf("lstTitle"));
                ASSERT_NE(entries, nullptr);
                const auto found = entries->findItems(QStringLiteral("存货名称"), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                entries->scrollToItem(found[0]);
                QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                                  entries->visualItemRect(found[0]).center());
                if (!screenshot.isEmpty()) Screenshot(&chooser, screenshot);
                QTest::mouseClick(chooser.WidgetOf(QStringLiteral("cmdOK")), Qt::LeftButton);
            });
            QToolButton* field = ToolbarButton(&list, QStringLiteral("tlbField"));
            ASSERT_NE(field, nullptr);
            QTest::mouseClick(field, Qt::LeftButton);
        };
        toggleName(QStringLiteral("frmTitle"));
        widthHidden = grid->isColumnHidden(name) ? 0 : grid->columnWidth(name);
        toggleName(QString());
        widthAgain = grid->isColumnHidden(name) ? 0 : grid->columnWidth(name);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    EXPECT_GT(widthBefore, 0);
    EXPECT_EQ(widthHidden, 0);
    EXPECT_EQ(widthAgain, widthBefore);
}

// Ctrl+F3 from the keyboard opens the dialog in 查找内容: typed text goes there at once, and on
// the next opening the text kept from the last one is selected, so typing replaces it.
TEST_F(ListFindWindowTest, OpensInTheTextToFindWithItsTextSelected) {
    QString first, selectedAgain, second;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        auto typeInto = [&](QString& typed, QString* selected) {
            WhenFormShown(QStringLiteral("frmLocator"), [&, selected](gui::FormView& dialog) {
                auto* value = qobject_cast<QComboBox*>(dialog.WidgetOf(QStringLiteral("cmbValue")));
                ASSERT_NE(value, nullptr);
                if (selected) *selected = value->lineEdit()->selectedText();
                TypeOnScreen(QStringLiteral("0100"));
                PressOnScreen({QStringLiteral("Tab")});  // on to the next field: the text stays
                WaitUntil([&] { return !value->hasFocus(); });
                typed = value->currentText();
                if (!selected) Screenshot(&dialog, QStringLiteral("frmLocator-opened"));
                PressOnScreen({QStringLiteral("Escape")});  // 取消
            });
            PressOnScreen({QStringLiteral("ctrl+F3")});
        };
        typeInto(first, nullptr);
        typeInto(second, &selectedAgain);
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeManageWindow(session.Login());
    EXPECT_EQ(first, QStringLiteral("0100"));
    EXPECT_EQ(selectedAgain, QStringLiteral("0100"));
    EXPECT_EQ(second, QStringLiteral("0100"));
}

}  // namespace
}  // namespace tessarin::test
