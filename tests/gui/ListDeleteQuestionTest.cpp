// The delete question of the barcode list answers 否 to a reflex Enter: nothing is deleted.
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

// One test drives the real list window and collects what it sees in local variables, which are
// compared after the window has closed. The handler given to WhenFormShown must be set before
// ShowBarCodeManageWindow opens the list. Inside it the click on row 1 decides which barcode
// Delete asks about, BoxWatch presses Return on the question, and Ctrl+F4 ends the window.
constexpr int kBarCodeCol = 1;

class ListDeleteQuestionTest : public ::testing::Test {
protected:
    gui::QtUi ui;
    ScopedUi scope{ui};
    DemoSession session;
};

TEST_F(ListDeleteQuestionTest, EnterOnTheDeleteQuestionDeletesNothing) {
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
    clsTessarin().ShowBarCodeManageWindow(session.Login());
    // Had the list never been shown, both counts would be 0 and equal; the exact question, with
    // the trimmed barcode in it, proves that Delete was really asked about row 1.
    EXPECT_EQ(boxes.Texts(), QStringList{"确实要删除条形码'" + barCode.trimmed() + "'?"});
    EXPECT_EQ(rowsAfter, rowsBefore);
    auto rs = session.Connection().Query(
        QStringLiteral("SELECT COUNT(*) FROM InventoryBarCodeSet WHERE cBarCode = ?"), {barCode});
    EXPECT_EQ(rs->Value(0).toInt(), 1);
}

}  // namespace
}  // namespace tessarin::test
