/*
 * Plays a user editing cells and checks what ends up in the cell, in the edit text and at the
 * cursor. Typed text stays apart from the stored text until a commit, asked for directly or by
 * moving away. The commit shows the edited text in the cell while ValidateEdit runs, then stores
 * the text the handler left, or brings the old text back when the handler cancels or throws.
 * Leaving an edited row also asks ValidateRow, which can hold the cursor. Handlers may call back
 * into the same grid in the middle of a commit.
 */
#include "GridFixture.h"
#include "core/ComponentError.h"

namespace tessarin::controls::testing {
namespace {

TEST_F(GridTest, AcceptedEditStoresTheHandlersTextAndSawTheEditedTextInTheCell) {
    grid.SetTextMatrix(1, 1, QStringLiteral("旧"));
    QString seenInCell;
    // The handler finds the raw " abc " in the cell and rewrites the text through the reference;
    // what gets stored is its "ABC".
    grid.ValidateEdit = [&](QString& text, int& cancel, int row, int col) {
        seenInCell = grid.TextMatrix(row, col);
        text = text.trimmed().toUpper();
        cancel = 0;
    };
    EXPECT_TRUE(grid.UserEdit(1, 1, QStringLiteral(" abc ")));
    EXPECT_EQ(seenInCell, QStringLiteral(" abc "));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("ABC"));
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridTest, RefusedEditStaysInEditWithTheUsersTextAndKeepsTheStoredText) {
    grid.SetTextMatrix(1, 1, QStringLiteral("旧"));
    // A cancel discards the handler's text too: "handler" may show up neither in the edit nor in
    // the cell.
    grid.ValidateEdit = [](QString& text, int& cancel, int, int) {
        text = QStringLiteral("handler");
        cancel = 1;
    };
    ASSERT_TRUE(grid.UserMoveTo(1, 1));
    ASSERT_TRUE(grid.UserType(QStringLiteral("新")));
    // CommitEdit answers 1 for a refused edit and 0 when none is pending, the opposite sense of
    // UserEdit and UserCommit, which answer true on success.
    EXPECT_EQ(grid.CommitEdit(), 1);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), QStringLiteral("新"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("旧"));

    // A refused edit also stops the user from leaving the cell.
    EXPECT_FALSE(grid.UserMoveTo(2, 1));
    EXPECT_EQ(grid.Row(), 1);

    // The handler would still refuse any text, so the same move passes now only because there is
    // no edit left to check.
    grid.UserCancelEdit();
    EXPECT_EQ(grid.CommitEdit(), 0);
    EXPECT_TRUE(grid.UserMoveTo(2, 1));
}

TEST_F(GridTest, HandlerThatRedrawsTheCellKeepsItsOwnText) {
    grid.ValidateEdit = [&](QString&, int&, int row, int col) {
        // SetRows(1) throws away the cell that holds "03", and the handler then writes "3" into a
        // new one. Its text argument still says "03", so a commit that stored it regardless would
        // overwrite the handler's "3".
        grid.SetRows(1);  // a window redrawing its rows from its records
        grid.SetRows(5);
        grid.SetTextMatrix(row, col, QStringLiteral("3"));
    };
    EXPECT_TRUE(grid.UserEdit(2, 2, QStringLiteral("03")));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("3"));
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridTest, MoveToARowThatTheHandlersRedrewAwayStaysInTheGrid) {
    // A window redrawing its rows from its records while the user leaves a cell or a row.
    enum class RedrawIn { ValidateEdit, ValidateRow };
    for (RedrawIn redrawIn : {RedrawIn::ValidateEdit, RedrawIn::ValidateRow}) {
        // Each pass needs five rows again and no handler from the pass before, which would cut the
        // rows during the set-up edit.
        grid.SetRows(5);
        grid.SetRow(1);
        grid.ValidateEdit = nullptr;
        grid.ValidateRow = nullptr;
        // This accepted edit marks row 1 as edited, so leaving the row runs ValidateRow. The
        // second edit, in column 2, is still open when the cursor leaves, so ValidateEdit has its
        // turn as well.
        ASSERT_TRUE(grid.UserEdit(1, 1, QStringLiteral("a")));
        ASSERT_TRUE(grid.UserMoveTo(1, 2));
        ASSERT_TRUE(grid.UserType(QStringLiteral("b")));
        if (redrawIn == RedrawIn::ValidateEdit)
            grid.ValidateEdit = [&](QString&, int&, int, int) { grid.SetRows(2); };
        else
            grid.ValidateRow = [&](int&, int, int&) { grid.SetRows(2); };
        // Row 4 exists when the move begins, but either handler leaves only rows 0 and 1. A target
        // checked only before the handlers ran would put the cursor outside the grid, where
        // reading the current cell fails.
        EXPECT_FALSE(grid.UserMoveTo(4, 1)) << int(redrawIn);
        EXPECT_LT(grid.Row(), grid.Rows()) << int(redrawIn);
        EXPECT_EQ(grid.Text(), grid.TextMatrix(grid.Row(), grid.Col()));
    }
}

TEST_F(GridTest, ErrorInValidateEditKeepsTheStoredTextAndReachesTheCaller) {
    grid.SetTextMatrix(1, 1, QStringLiteral("旧"));
    // An exception passes through UserEdit to the caller, but only after the old text is back in
    // the cell. The edit stays open with "x", so the user's input is not lost.
    grid.ValidateEdit = [](QString&, int&, int, int) {
        throw ComponentError(QStringLiteral("test"), QStringLiteral("数据源类型非法"));
    };
    EXPECT_THROW(grid.UserEdit(1, 1, QStringLiteral("x")), ComponentError);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("旧"));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), QStringLiteral("x"));
}

TEST_F(GridTest, CommitEditWithoutAnEditAnswersZero) {
    EXPECT_EQ(grid.CommitEdit(), 0);
}

TEST_F(GridTest, EnterCellOnlyWhenTheCurrentCellChanges) {
    grid.SetRow(2);
    grid.SetCol(3);
    grid.SetRow(2);
    grid.UserMoveTo(2, 3);
    grid.UserMoveTo(4, 1);
    // SetRow(2) enters 2,1 and SetCol(3) enters 2,3. The next two calls name the cell the cursor
    // is already on and add nothing, and the last move changes row and column together yet counts
    // once.
    EXPECT_EQ(entered, (QStringList{"2,1", "2,3", "4,1"}));
}

TEST_F(GridTest, ReadOnlyFixedAndHiddenCellsCannotBeEdited) {
    grid.SetColWidth(3, 0);
    struct Case {
        int row, col;
        bool readOnly;
        bool editable;
    };
    // After the plain cell come a read-only grid, the fixed row, the fixed column and the hidden
    // column 3. The cursor may stand on all of them; only editing is refused.
    for (const Case& c :
         {Case{1, 1, false, true}, Case{1, 1, true, false}, Case{0, 1, false, false},
          Case{1, 0, false, false}, Case{1, 3, false, false}}) {
        // The first case leaves an edit open, which must not carry over into the next one.
        grid.UserCancelEdit();
        grid.ReadOnly = false;
        ASSERT_TRUE(grid.UserMoveTo(c.row, c.col));
        grid.ReadOnly = c.readOnly;
        EXPECT_EQ(grid.UserBeginEdit(), c.editable) << c.row << "," << c.col;
        EXPECT_EQ(grid.UserType(QStringLiteral("x")), c.editable);
    }
    grid.UserCancelEdit();
    grid.ReadOnly = true;
    EXPECT_FALSE(grid.UserEdit(2, 2, QStringLiteral("x")));
    EXPECT_EQ(grid.TextMatrix(2, 2), QString());
}

TEST_F(GridTest, ValidateRowCancelKeepsTheUserInTheRowInTheHandlersColumn) {
    int validatedRow = -1;
    int cancelNext = 1;
    // The handler writes 3 into col on each call. With cancel set, the cursor stays in row 1 but
    // goes to that column, so EnterCell reports 1,3 although the user was in column 2 and aimed
    // for 2,1.
    grid.ValidateRow = [&](int& cancel, int row, int& col) {
        validatedRow = row;
        cancel = cancelNext;
        col = 3;
    };
    ASSERT_TRUE(grid.UserEdit(1, 1, QStringLiteral("a")));
    EXPECT_TRUE(grid.UserMoveTo(1, 2));  // same row: no row check
    EXPECT_EQ(validatedRow, -1);

    EXPECT_FALSE(grid.UserMoveTo(2, 1));
    EXPECT_EQ(validatedRow, 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(entered.last(), QStringLiteral("1,3"));

    // With cancel 0 the same move goes through, even though the handler still writes 3 into col.
    cancelNext = 0;
    EXPECT_TRUE(grid.UserMoveTo(2, 1));
    validatedRow = -1;
    EXPECT_TRUE(grid.UserMoveTo(3, 1));  // row 2 was not edited
    EXPECT_EQ(validatedRow, -1);
}

TEST_F(GridTest, UnchangedEditDoesNotMarkTheRowEdited) {
    grid.SetTextMatrix(1, 1, QStringLiteral("a"));
    // The commit succeeds but leaves "a" as it was. Only a real difference marks the row, so a
    // user who just passes through a cell does not set off ValidateRow.
    ASSERT_TRUE(grid.UserEdit(1, 1, QStringLiteral("a")));
    EXPECT_FALSE(grid.RowEdited());
}

TEST_F(GridTest, TypingRespectsMaxLengthAndNumberKinds) {
    struct Case {
        // A maxLength of 0 and decimals of -1 set no limit. allTaken is the answer of UserType:
        // false as soon as one character was dropped, even if others got in.
        int inputKind, maxLength, decimals;
        QString typed, expected;
        bool allTaken;
    };
    // A refused character is skipped and those after it are still tried: "1.2.3" loses its second
    // point and gives "1.23", "12.5" without decimals gives "125", and "1-2" loses the sign, which
    // is taken only in front. Sign and point count towards the length, so "+12.345678" with a
    // limit of 6 ends at "+12.34".
    const Case cases[] = {
        {kInputText, 4, -1, "12345", "1234", false},
        {kInputText, 0, -1, "条码管理系统", "条码管理系统", true},
        {kInputWholeNumber, 0, -1, "-12a3", "-123", false},
        {kInputWholeNumber, 0, -1, "1-2", "12", false},
        {kInputNumber, 0, 2, "-3.14159", "-3.14", false},
        {kInputNumber, 0, 2, "1.2.3", "1.23", false},
        {kInputNumber, 0, 0, "12.5", "125", false},
        {kInputNumber, 6, -1, "+12.345678", "+12.34", false},
        {kInputDate, 0, -1, "2024-01-3x", "2024-01-3", false},
    };
    for (const Case& c : cases) {
        grid.UserCancelEdit();
        grid.SetColumnStyle(2, 0, kReferenceNone, c.inputKind);
        grid.SetColMaxLength(2, c.maxLength);
        grid.SetColDecimals(2, c.decimals);
        ASSERT_TRUE(grid.UserMoveTo(1, 2));
        EXPECT_EQ(grid.UserType(c.typed), c.allTaken) << c.typed.toStdString();
        EXPECT_EQ(grid.EditText(), c.expected) << c.typed.toStdString();
    }
}

TEST_F(GridTest, EditChangedOnlyWhenTheTextChanges) {
    int changes = 0;
    grid.EditChanged = [&](bool& changed) { changes += changed ? 1 : 0; };
    grid.SetTextMatrix(1, 1, QStringLiteral("a"));
    ASSERT_TRUE(grid.UserMoveTo(1, 1));
    // Typing replaces the whole edit text, so "a" over the stored "a" changes nothing, and "b" is
    // the first change.
    grid.UserType(QStringLiteral("a"));
    EXPECT_EQ(changes, 0);
    grid.UserType(QStringLiteral("b"));
    EXPECT_EQ(changes, 1);
}

TEST_F(GridTest, PickButtonPutsTheHandlersCodeIntoTheEditAndCommitsThroughValidateEdit) {
    grid.SetColumnStyle(1, 0, kReferencePickButton, kInputText);
    QString seenInCell;
    grid.CellButtonClick = [&](QString& text, int row, int col) {
        seenInCell = grid.TextMatrix(row, col);
        text = QStringLiteral("01001");
    };
    QString validated;
    grid.ValidateEdit = [&](QString& text, int&, int, int) { validated = text; };
    ASSERT_TRUE(grid.UserMoveTo(1, 1));
    grid.UserType(QStringLiteral("01"));
    ASSERT_TRUE(grid.UserPressCellButton());
    EXPECT_EQ(seenInCell, QStringLiteral("01"));
    // The typed "01" was in the cell only while the button's handler ran. Afterwards the cell is
    // empty again and the picked code waits in the edit, so ValidateEdit still gets to check it at
    // the commit.
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(grid.EditText(), QStringLiteral("01001"));
    EXPECT_TRUE(grid.UserCommit());
    EXPECT_EQ(validated, QStringLiteral("01001"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("01001"));

    ASSERT_TRUE(grid.UserMoveTo(1, 2));  // a column without a pick button
    EXPECT_FALSE(grid.UserPressCellButton());
}

TEST_F(GridTest, DropDownListKeepsItsEntriesAndOffersOnlyThem) {
    grid.SetColumnStyle(3, 0, kReferenceDropDown, kInputText1);
    int fills = 0;
    grid.BeforeDropDown = [&](int, int, QStringList& list) {
        if (fills++ == 0) list = QStringList{"yyyymmdd", "yymm"};  // later: left unchanged
    };
    ASSERT_TRUE(grid.UserMoveTo(1, 3));
    EXPECT_EQ(grid.UserOpenDropDown(), (QStringList{"yyyymmdd", "yymm"}));
    // A refused choice leaves the list open, so the next choice needs no new opening; an accepted
    // one closes it.
    EXPECT_FALSE(grid.UserChoose(QStringLiteral("dd")));
    EXPECT_TRUE(grid.UserChoose(QStringLiteral("yymm")));
    EXPECT_EQ(grid.EditText(), QStringLiteral("yymm"));
    EXPECT_FALSE(grid.IsDropDownOpen());
    // The handler adds nothing this time, so the two entries must have outlasted the closing of
    // the list.
    EXPECT_EQ(grid.UserOpenDropDown(), (QStringList{"yyyymmdd", "yymm"}));

    // The choice is committed like a typed text: the handler finds it in the cell.
    ASSERT_TRUE(grid.UserChoose(QStringLiteral("yyyymmdd")));
    QString seenInCell;
    grid.ValidateEdit = [&](QString&, int&, int row, int col) {
        seenInCell = grid.TextMatrix(row, col);
    };
    EXPECT_TRUE(grid.UserCommit());
    EXPECT_EQ(seenInCell, QStringLiteral("yyyymmdd"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("yyyymmdd"));

    grid.ReadOnly = true;  // a read-only cell opens no list
    EXPECT_TRUE(grid.UserOpenDropDown().isEmpty());
    EXPECT_FALSE(grid.IsEditing());
}

}  // namespace
}  // namespace tessarin::controls::testing
