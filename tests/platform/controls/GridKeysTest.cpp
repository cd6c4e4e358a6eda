/*
 * Sends keys, clicks and double clicks to the grid and checks where the cursor lands and what
 * happens to an edit. SendKey shows the key to KeyDown before the grid acts, so a handler can
 * consume it by setting it to 0 or replace its default by sending a key of its own. FormKeyDown
 * takes keys that arrive through the form and reports back through the same reference: 0 means the
 * grid used the key, anything else leaves it to others.
 */
#include <QList>

#include "GridFixture.h"
#include "core/Keys.h"

namespace tessarin::controls::testing {
namespace {

TEST_F(GridTest, ArrowKeysMoveWithinTheScrollableCells) {
    grid.SetColWidth(2, 0);
    struct Case {
        int key;
        int row, col;
    };
    grid.SetRow(1);
    grid.SetCol(1);
    // The cases build on each other, each starting where the last one ended. Column 2 is hidden,
    // so Right steps from 1 to 3 and Left from 3 to 1. At an edge the key changes nothing: Up in
    // row 1 does not enter the fixed row.
    for (const Case& c : {Case{keys::Right, 1, 3}, Case{keys::Right, 1, 3}, Case{keys::Down, 2, 3},
                          Case{keys::Left, 2, 1}, Case{keys::Left, 2, 1}, Case{keys::Up, 1, 1},
                          Case{keys::Up, 1, 1}, Case{keys::End, 1, 3}, Case{keys::Home, 1, 1}}) {
        grid.SendKey(c.key);
        EXPECT_EQ(grid.Row(), c.row) << c.key;
        EXPECT_EQ(grid.Col(), c.col) << c.key;
    }
}

TEST_F(GridTest, HomeAndEndStopAtTheFixedColumns) {
    grid.SetCols(6);
    grid.SetFixedCols(2);
    // Columns 0 and 1 are fixed and column 5 is hidden, which leaves 2 to 4 for the keys.
    grid.SetColWidth(5, 0);
    grid.SetRow(0);  // the cursor on a fixed cell, as windows leave it after set-up
    grid.SetCol(0);
    struct Case {
        int key;
        int col;
    };
    // Home brings the cursor out of fixed column 0 to column 2, and Left then stops there. The row
    // stays 0 throughout: sideways keys do not pull the cursor out of a fixed row.
    for (const Case& c : {Case{keys::Home, 2}, Case{keys::Left, 2}, Case{keys::End, 4},
                          Case{keys::Right, 4}, Case{keys::Home, 2}}) {
        grid.SendKey(c.key);
        EXPECT_EQ(grid.Col(), c.col) << c.key;
        EXPECT_EQ(grid.Row(), 0) << c.key;
    }
}

TEST_F(GridTest, EnterCommitsAndGoesToTheNextCellWrappingToTheNextRow) {
    grid.SetRow(1);
    grid.SetCol(3);
    ASSERT_TRUE(grid.UserType(QStringLiteral("x")));
    // Column 3 is the last, so Enter wraps to row 2 and lands in column 1, past the fixed column.
    // The second Enter has no edit to commit and just steps on.
    grid.SendKey(keys::Enter);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("x"));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    grid.SendKey(keys::Enter);
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(GridTest, EnterStaysWhenTheEditIsRefused) {
    grid.ValidateEdit = [](QString&, int& cancel, int, int) { cancel = 1; };
    grid.SetRow(1);
    grid.SetCol(1);
    grid.UserType(QStringLiteral("x"));
    grid.SendKey(keys::Enter);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.IsEditing());
}

TEST_F(GridTest, ConsumedKeyHasNoDefault) {
    QList<int> seen;
    grid.KeyDown = [&](int& key, int) {
        seen << key;
        // Zeroing the key consumes it: Right leaves the cursor in column 1, while Down passes
        // through and moves it.
        if (key == keys::Delete || key == keys::Right) key = 0;
    };
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SendKey(keys::Right);
    EXPECT_EQ(grid.Col(), 1);
    grid.SendKey(keys::Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(seen, (QList<int>{keys::Right, keys::Down}));
}

TEST_F(GridTest, HandlerThatSendsItsOwnKeyReplacesTheDefault) {
    // A window answering Enter with a Right arrow, without consuming the Enter.
    grid.KeyDown = [&](int& key, int) {
        // The inner SendKey calls this handler again, now with Right, which fails the test for
        // Enter and so ends the recursion. Column 2 is reached by that Right alone; if the Enter
        // also took its default step, the cursor would end in column 3.
        if (key == keys::Enter) grid.SendKey(keys::Right);
    };
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SendKey(keys::Enter);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(GridTest, EscapeDropsTheEdit) {
    grid.SetRow(1);
    grid.SetCol(1);
    grid.UserType(QStringLiteral("x"));
    grid.SendKey(keys::Escape);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
}

TEST_F(GridTest, ClickAndDoubleClickMoveFirst) {
    QStringList events;
    // Both handlers read the current row, so the move has to come before the event. The list also
    // shows that UserDblClick raises no Click of its own.
    grid.Click = [&] { events << QStringLiteral("click %1").arg(grid.Row()); };
    grid.DblClick = [&] { events << QStringLiteral("dbl %1").arg(grid.Row()); };
    grid.UserClick(3, 1);
    grid.UserDblClick(2, 1);
    EXPECT_EQ(events, (QStringList{"click 3", "dbl 2"}));
}

TEST_F(GridTest, PageKeysMoveByTheRowsThatFitTheGrid) {
    grid.SetRows(41);
    grid.Height = 285 * 11;  // the caption row and ten data rows: a page is nine rows
    grid.SetRow(1);
    grid.SetCol(2);
    struct Case {
        int key;
        int row;
    };
    // From row 1 the steps are 1 + 9 = 10 and 10 + 9 = 19, then back again. The last PageUp is
    // held at row 1, below the caption, and still counts as handled.
    for (const Case& c : {Case{keys::PageDown, 10}, Case{keys::PageDown, 19},
                          Case{keys::PageUp, 10}, Case{keys::PageUp, 1}, Case{keys::PageUp, 1}}) {
        EXPECT_TRUE(grid.SendKey(c.key));
        EXPECT_EQ(grid.Row(), c.row) << c.key;
        EXPECT_EQ(grid.Col(), 2);
    }
    grid.SetRow(38);
    // 38 + 9 would be row 47, so the move is held at 40.
    grid.SendKey(keys::PageDown);
    EXPECT_EQ(grid.Row(), 40);  // not past the last row
}

TEST_F(GridTest, KeysFromTheFormLeaveTheCellEditorItsOwnKeys) {
    QList<int> seen;
    grid.KeyDown = [&](int& key, int) { seen << key; };
    grid.SetRow(1);
    grid.SetCol(1);
    ASSERT_TRUE(grid.UserBeginEdit());
    struct Case {
        int key;
        bool used;
    };
    // In edit the text box keeps the keys that move within its text and what is typed.
    for (const Case& c : {Case{keys::Left, false}, Case{keys::Home, false},
                          Case{keys::Letter('A'), false}, Case{keys::Down, true}}) {
        // FormKeyDown may zero its argument, so it gets a copy and the case keeps the key for the
        // check and the message.
        int key = c.key;
        grid.FormKeyDown(key, 0);
        EXPECT_EQ(key == 0, c.used) << c.key;
    }
    // Keys left to the text box do not reach KeyDown at all. Down does, and by moving to row 2 it
    // also takes the grid out of edit for the second half.
    EXPECT_EQ(seen, QList<int>{keys::Down});
    EXPECT_EQ(grid.Row(), 2);
    // Out of edit: keys with a default are the grid's; others go on (Tab moves the focus).
    for (const Case& c :
         {Case{keys::Right, true}, Case{keys::Tab, false}, Case{keys::Letter('A'), false}}) {
        int key = c.key;
        grid.FormKeyDown(key, 0);
        EXPECT_EQ(key == 0, c.used) << c.key;
    }
}

TEST_F(GridTest, ADoubleClickWithoutItsOwnMeaningEditsTheCell) {
    grid.SetColReferenceType(3, kReferenceDropDown);
    grid.BeforeDropDown = [](int, int, QStringList& list) { list = {QStringLiteral("甲")}; };
    // With no DblClick handler set, a double click begins an edit in a plain column, opens the
    // list in the drop-down column 3 and starts nothing while the grid is read-only.
    grid.UserDblClick(2, 1);
    EXPECT_TRUE(grid.IsEditing());
    grid.UserCancelEdit();
    grid.UserDblClick(3, 3);
    EXPECT_TRUE(grid.IsDropDownOpen());
    grid.UserCancelEdit();
    grid.ReadOnly = true;
    grid.UserDblClick(2, 2);
    EXPECT_FALSE(grid.IsEditing());
}

}  // namespace
}  // namespace tessarin::controls::testing
