/*
 * Applies a table of column descriptions to a grid and reads every setting back. The table has one
 * entry per column, with unnamed fields falling back to defaults, and the grid's column count
 * comes from its length. The cursor must stay where it was, as moving it would fire the window's
 * cell events.
 */
#include <gtest/gtest.h>

#include "frame/ColumnSpec.h"

namespace tessarin {
namespace {

using namespace controls;

TEST(ColumnSpec, AppliesTheTableWithoutMovingTheCursor) {
    Grid grid(QStringLiteral("sgTest"));
    int enterCells = 0;
    // Counts cursor events, so a cursor that moved away and came back would be noticed too.
    grid.EnterCell = [&] { ++enterCells; };
    // A width left out reads back as -1, while a width of 0 is a real setting and must stay 0. The
    // second entry names nothing but its width, so its other expected values show the defaults:
    // left alignment, plain text input and no length limit.
    static const ColumnSpec kColumns[] = {
        {.caption = u"序号", .alignment = kAlignCentre},
        {.width = 0},
        {.caption = u"编码",
         .width = 1000,
         .alignment = kAlignLeft,
         .styleSize = 16,
         .referenceKind = kReferencePickButton,
         .inputKind = kInputText1,
         .maxLength = 12},
        {.caption = u"数量", .alignment = kAlignRight, .inputKind = kInputNumber},
    };
    ApplyColumns(grid, kColumns);

    EXPECT_EQ(enterCells, 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    const struct {
        QString caption;
        int width, alignment, style, reference, input, maxLength;
    } expected[] = {
        {QStringLiteral("序号"), -1, kAlignCentre, 0, kReferenceNone, kInputText, 0},
        {QString(), 0, kAlignLeft, 0, kReferenceNone, kInputText, 0},
        {QStringLiteral("编码"), 1000, kAlignLeft, 16, kReferencePickButton, kInputText1, 12},
        {QStringLiteral("数量"), -1, kAlignRight, 0, kReferenceNone, kInputNumber, 0},
    };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid.TextMatrix(0, c), expected[c].caption);
        EXPECT_EQ(grid.ColWidth(c), expected[c].width);
        EXPECT_EQ(grid.ColAlignment(c), expected[c].alignment);
        EXPECT_EQ(grid.ColStyleSize(c), expected[c].style);
        EXPECT_EQ(grid.ColReferenceType(c), expected[c].reference);
        EXPECT_EQ(grid.ColEditType(c), expected[c].input);
        EXPECT_EQ(grid.ColMaxLength(c), expected[c].maxLength);
        // Captions are centred; the cells below keep their column's alignment.
        EXPECT_EQ(grid.CellAlignmentAt(0, c), kAlignCentre);
        EXPECT_EQ(grid.CellAlignmentAt(1, c), expected[c].alignment);
    }
}

}  // namespace
}  // namespace tessarin
