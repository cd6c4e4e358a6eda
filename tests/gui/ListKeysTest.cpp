// Keys in the barcode list from the keyboard: the delete question answers 否 to a reflex
// Enter, and Ctrl+End and Ctrl+Home go to the last and the first row.
#include <gtest/gtest.h>

#include "common/Ui.h"
#include "db/Connection.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/QtPrinters.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Both tests press keys on the real list window and read the grid's model to see where they led.
// Each sets its WhenFormShown handler first, then opens the list; the handler clicks row 1 to give
// the keys a known starting row, waits for the model to follow each key, copies the results into
// locals and closes the window with Ctrl+F4. The expectations after that call work on the locals
// and, for the delete question, on the database.
constexpr int kBarCodeCol = 1;

class ListKeysTest : public ::testing::Test {
protected:
    // Declared before component, which is built from it; members go in reverse order, so component
    // is destroyed while ui still exists.
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(ListKeysTest, EnterOnTheDeleteQuestionDeletesNothing) {
    BoxWatch boxes([](QWidget*) { PressOnScreen({QStringLiteral("Return")}); });
    QString barCode;
    int rowsBefore = 0, rowsAfter = 0;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        ClickCell(grid, 1, kBarCodeCol);
        barCode = grid->Model().TextMatrix(1, kBarCodeCol);
        rowsBefore = grid->Model().Rows();
        PressOnScreen({QStringLiteral("Delete")});
        EXPECT_TRUE(WaitUntil([&] { return boxes.Texts().size() == 1; }));
        // The next key reaches the list again: the question has gone.
        PressOnScreen({QStringLiteral("Down")});
        EXPECT_TRUE(WaitUntil([&] { return grid->Model().Row() == 2; }));
        rowsAfter = grid->Model().Rows();
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeManageWindow(session.Login());
    EXPECT_EQ(boxes.Texts(), QStringList{"确实要删除条形码'" + barCode.trimmed() + "'?"});
    EXPECT_EQ(rowsAfter, rowsBefore);
    // The grid's row count alone could hide a deletion the list has not reloaded, so the table
    // itself is asked for the barcode.
    auto rs = session.Connection().Query(
        QStringLiteral("SELECT COUNT(*) FROM InventoryBarCodeSet WHERE cBarCode = ?"), {barCode});
    EXPECT_EQ(rs->Value(0).toInt(), 1);
}

TEST_F(ListKeysTest, CtrlEndGoesToTheLastRowAndCtrlHomeToTheFirst) {
    // These starting values fail if the handler never runs: last is 0 against rows - 1 = -1, and
    // first is 0 against 1.
    int last = 0, rows = 0, first = 0;
    bool lastShown = false;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        rows = grid->Model().Rows();
        ClickCell(grid, 1, kBarCodeCol);
        PressOnScreen({QStringLiteral("ctrl+End")});
        EXPECT_TRUE(WaitUntil([&] { return grid->Model().Row() == rows - 1; }));
        last = grid->Model().Row();
        // Measured before Ctrl+Home scrolls back to the top. The cell's centre must lie in the
        // viewport, so a row cut by less than half still counts as shown.
        const QRect cell = grid->CellRect(last, kBarCodeCol);
        lastShown = grid->viewport()->rect().contains(cell.center());
        PressOnScreen({QStringLiteral("ctrl+Home")});
        EXPECT_TRUE(WaitUntil([&] { return grid->Model().Row() == 1; }));
        first = grid->Model().Row();
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeManageWindow(session.Login());
    EXPECT_EQ(last, rows - 1);
    EXPECT_TRUE(lastShown);
    EXPECT_EQ(first, 1);
}

}  // namespace
}  // namespace tessarin::test
