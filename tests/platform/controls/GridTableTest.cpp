/*
 * Checks the grid as a table: rows and columns that come and go, the texts in them, and the
 * widths, alignments, merged ranges and scroll ranges that result. A change of size has to keep
 * the rest in step, so the fixed counts, the current cell, an open edit and a pending row check
 * are looked at after rows or columns go. Indexes outside the grid throw a ComponentError, whereas
 * fixed counts that are too large are cut to fit.
 */
#include "GridFixture.h"
#include "core/ComponentError.h"

namespace tessarin::controls::testing {
namespace {

TEST_F(GridTest, WritingRowsDropsOrAppendsEmptyRowsAtTheEnd) {
    grid.SetTextMatrix(1, 1, QStringLiteral("keep"));
    grid.SetTextMatrix(4, 1, QStringLiteral("dropped"));
    // Cutting to two rows loses the text of row 4 for good; growing again appends empty rows
    // instead of bringing old ones back.
    grid.SetRows(2);
    grid.SetRows(6);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("keep"));
    EXPECT_EQ(grid.TextMatrix(4, 1), QString());
    EXPECT_EQ(grid.RowHeight(5), kDefaultRowHeight);
}

TEST_F(GridTest, FixedCountsNeverExceedTheTotals) {
    grid.SetFixedRows(9);
    grid.SetFixedCols(9);
    EXPECT_EQ(grid.FixedRows(), 5);
    EXPECT_EQ(grid.FixedCols(), 4);
    grid.SetFixedRows(2);
    // The limit also holds when the total shrinks later: two fixed rows become one.
    grid.SetRows(1);
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.SetCols(0);
    EXPECT_EQ(grid.FixedCols(), 0);
}

TEST_F(GridTest, ShrinkingMovesTheCurrentCellIntoTheGridAndDropsAnEditThere) {
    ASSERT_TRUE(grid.UserMoveTo(4, 3));
    ASSERT_TRUE(grid.UserType(QStringLiteral("x")));
    // The cursor goes from 4,3 to 2,1, the last row and column left. The edit belonged to a cell
    // that is gone, so its text must not follow the cursor into another cell.
    grid.SetRows(3);
    grid.SetCols(2);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridTest, AddItemSplitsAtTabsAndRemoveItemClosesTheGap) {
    grid.SetRows(1);
    // Fields fill the columns from 0 on, and the empty one between two tabs keeps its place, so
    // "ignored" lands in column 3. The fifth field has no column and is lost.
    grid.AddItem(QStringLiteral("1\t甲\t\tignored\textra"));
    grid.AddItem(QStringLiteral("2\t乙"));
    // The index is where the new row will stand, so the two rows added before it move down to 2
    // and 3.
    grid.AddItem(QStringLiteral("0\t首"), 1);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("首"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("甲"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("ignored"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());
    grid.RemoveItem(2);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("乙"));
    EXPECT_THROW(grid.RemoveItem(3), ComponentError);
}

TEST_F(GridTest, RemovingTheCurrentRowDropsItsEditAndItsRowCheck) {
    int validated = 0;
    grid.ValidateRow = [&](int&, int, int&) { ++validated; };
    // This edit leaves row 2 due for ValidateRow, and the text typed next leaves an edit open in
    // it.
    ASSERT_TRUE(grid.UserEdit(2, 1, QStringLiteral("a")));
    ASSERT_TRUE(grid.UserMoveTo(2, 2));
    ASSERT_TRUE(grid.UserType(QStringLiteral("b")));
    grid.SetTextMatrix(3, 1, QStringLiteral("next"));
    // The row below moves up to index 2 under a cursor that stays put. Neither the open edit nor
    // the pending row check may pass to it, so moving on to row 3 validates nothing.
    grid.RemoveItem(2);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Text(), QString());
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("next"));
    EXPECT_TRUE(grid.UserMoveTo(3, 1));
    EXPECT_EQ(validated, 0);

    grid.RemoveItem(3);  // the last row: the cursor moves onto the new last row
    EXPECT_EQ(grid.Row(), 2);
    grid.SetRows(1);
    // A grid may lose its last row, fixed or not. Text then answers empty, although there is no
    // current cell to read.
    grid.RemoveItem(0);
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.Text(), QString());
}

TEST_F(GridTest, ChangingColsKeepsTheCellsOfTheKeptColumns) {
    grid.SetTextMatrix(2, 1, QStringLiteral("a"));
    grid.SetTextMatrix(2, 3, QStringLiteral("b"));
    grid.SetCols(6);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("a"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("b"));
    EXPECT_EQ(grid.TextMatrix(2, 5), QString());
}

TEST_F(GridTest, CellsOutsideTheGridAreRefused) {
    EXPECT_THROW(grid.TextMatrix(5, 0), ComponentError);
    EXPECT_THROW(grid.SetTextMatrix(0, -1, {}), ComponentError);
    EXPECT_THROW(grid.RowHeight(7), ComponentError);
    EXPECT_THROW(grid.SetRow(5), ComponentError);
    EXPECT_THROW(grid.SetRows(-1), ComponentError);
}

TEST_F(GridTest, WidthsAndAlignments) {
    // -1 means that no width was set, and EffectiveColWidth turns it into the default. 0 is a real
    // setting that hides the column, so the two must stay distinct.
    EXPECT_EQ(grid.ColWidth(1), -1);
    EXPECT_EQ(grid.EffectiveColWidth(1), kDefaultColWidth);
    grid.SetColWidth(2, 0);
    EXPECT_TRUE(grid.IsColHidden(2));
    grid.SetColAlignment(1, kAlignRight);
    EXPECT_EQ(grid.CellAlignmentAt(0, 1), kAlignRight);
    grid.SetRow(0);
    grid.SetCol(1);
    // A cell's own alignment wins over its column's, and only for that cell: 1,1 still follows the
    // column.
    grid.SetCellAlignment(kAlignCentre);
    EXPECT_EQ(grid.CellAlignment(), kAlignCentre);
    EXPECT_EQ(grid.CellAlignmentAt(1, 1), kAlignRight);
}

TEST_F(GridTest, EqualTextsMergeAlongMergedRowsThenDownMergedColumns) {
    grid.SetRows(3);
    grid.SetCols(5);
    grid.SetFixedRows(2);  // a two-row header over one row of data
    for (int c = 1; c < 5; ++c) grid.SetTextMatrix(0, c, c <= 2 ? "输入" : "条码段");
    grid.SetTextMatrix(0, 0, QStringLiteral(" "));
    grid.SetTextMatrix(1, 0, QStringLiteral(" "));
    grid.SetMergeRow(0, true);
    grid.SetMergeCol(0, true);
    EXPECT_EQ(grid.MergedRange(0, 1), (CellRange{0, 1, 0, 1}));  // MergeCells still off
    grid.MergeCells = true;
    EXPECT_EQ(grid.MergedRange(0, 1), (CellRange{0, 1, 0, 2}));
    // Any cell of a merged block answers with the whole block, so column 4 reports a range that
    // starts at column 3.
    EXPECT_EQ(grid.MergedRange(0, 4), (CellRange{0, 3, 0, 4}));
    EXPECT_EQ(grid.MergedRange(1, 0), (CellRange{0, 0, 1, 0}));
    EXPECT_EQ(grid.MergedRange(2, 2), (CellRange{2, 2, 2, 2}));

    // Data that repeats a header text does not merge into the header, nor data into captions.
    grid.SetMergeCol(1, true);
    grid.SetMergeRow(2, true);
    grid.SetTextMatrix(1, 1, QStringLiteral("输入"));
    grid.SetTextMatrix(2, 1, QStringLiteral("输入"));
    grid.SetTextMatrix(2, 0, QStringLiteral("输入"));
    EXPECT_EQ(grid.MergedRange(2, 1), (CellRange{2, 1, 2, 1}));
    EXPECT_EQ(grid.MergedRange(0, 1), (CellRange{0, 1, 0, 2}));
    // Row 0 merges along the row, so 0,1 reaches right to column 2 and not down. Row 1 is not a
    // merged row, so 1,1 goes by its column and takes in the equal text above, stopping before the
    // data in row 2. The two ranges overlap at 0,1.
    EXPECT_EQ(grid.MergedRange(1, 1), (CellRange{0, 1, 1, 1}));
}

TEST_F(GridTest, ScrollRangesFollowContentUnlessAViewSetsThem) {
    grid.SetRows(3);
    grid.SetCols(3);  // 3 x 1200 wide, 3 x 285 high
    grid.SetColWidth(2, 0);
    grid.Width = 3000;
    grid.Height = 1000;
    // The hidden column adds nothing, so the content is 2400 wide and 855 high and fits both ways.
    EXPECT_EQ(grid.HorizontalScrollRange(), ScrollRange{});
    EXPECT_EQ(grid.VerticalScrollRange(), ScrollRange{});
    grid.Width = 2000;
    grid.Height = 500;
    // What does not fit is the range: 2400 - 2000 = 400 across and 855 - 500 = 355 down.
    EXPECT_EQ(grid.HorizontalScrollRange(), (ScrollRange{0, 400}));
    EXPECT_EQ(grid.VerticalScrollRange(), (ScrollRange{0, 355}));
    // Content exactly 100 twips too large still shows a bar: 0..100 would read as never set.
    grid.Width = 2300;
    EXPECT_EQ(grid.HorizontalScrollRange(), (ScrollRange{0, 101}));
    grid.Width = 2000;
    // A range that was set wins over the measured one, even when it is 0..100, until the override
    // is cleared.
    grid.SetScrollRanges({0, 100}, {0, 0});
    EXPECT_EQ(grid.HorizontalScrollRange(), (ScrollRange{0, 100}));
    grid.ClearScrollRangesOverride();
    EXPECT_EQ(grid.HorizontalScrollRange(), (ScrollRange{0, 400}));
}

// Three million cells, added row by row. No time is checked here; the list just has to build and
// keep its last cell, at row 100000 because the header is row 0.
TEST(GridLargeList, HundredThousandRowsOfThirtyColumns) {
    Grid grid;
    grid.SetCols(30);
    grid.SetRows(1);
    QStringList cells;
    for (int c = 0; c < 30; ++c) cells << QStringLiteral("c%1").arg(c);
    const QString line = cells.join(u'\t');
    for (int r = 0; r < 100000; ++r) grid.AddItem(line);
    EXPECT_EQ(grid.Rows(), 100001);
    EXPECT_EQ(grid.TextMatrix(100000, 29), QStringLiteral("c29"));
}

}  // namespace
}  // namespace tessarin::controls::testing
