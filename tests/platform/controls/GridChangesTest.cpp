// What a grid tells its view to redraw.
#include "GridFixture.h"

namespace tessarin::controls::testing {
namespace {

TEST_F(GridTest, ChangesNameTheWrittenCellsTheMovedRowsAndTheSettings) {
    grid.TakeChanges();
    EXPECT_FALSE(grid.TakeChanges().Any());
    grid.SetTextMatrix(2, 1, QStringLiteral("a"));
    ASSERT_TRUE(grid.UserEdit(3, 2, QStringLiteral("b")));
    GridChanges changes = grid.TakeChanges();
    EXPECT_TRUE(changes.cells);
    EXPECT_EQ(changes.block, (CellRange{2, 1, 3, 2}));
    EXPECT_FALSE(changes.settings || changes.reshaped || !changes.rows.empty());

    // Rows moving after a write: the write's rows count from the first moved row on.
    grid.SetTextMatrix(4, 3, QStringLiteral("c"));
    grid.AddItem(QStringLiteral("x"), 1);
    grid.RemoveItem(5);
    grid.SetColWidth(2, 900);
    changes = grid.TakeChanges();
    EXPECT_EQ(changes.rows, (std::vector<RowsChange>{{RowsChange::Kind::Inserted, 1, 1},
                                                     {RowsChange::Kind::Removed, 5, 1}}));
    EXPECT_EQ(changes.block.Row1, 1);
    EXPECT_GE(changes.block.Row2, 5);
    EXPECT_TRUE(changes.settings);

    grid.SetCols(6);
    EXPECT_TRUE(grid.TakeChanges().reshaped);
    for (int i = 0; i < 100; ++i) grid.AddItem(QString());
    EXPECT_TRUE(grid.TakeChanges().reshaped);  // too many to replay one by one
    grid.SetRows(1);
    EXPECT_EQ(grid.TakeChanges().rows,
              (std::vector<RowsChange>{{RowsChange::Kind::Removed, 1, 104}}));
}

}  // namespace
}  // namespace tessarin::controls::testing
