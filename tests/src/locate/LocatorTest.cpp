// The column model and the grid locator on a small grid: the walk over rows and columns, the
// three directions, the end of a search and the refusals.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controls/Grid.h"
#include "core/ComponentError.h"
#include "locate/clsColumnSet.h"
#include "locate/clsGridLocator.h"

using namespace tessarin;
using controls::Grid;

namespace {

using Cell = std::pair<int, int>;

// Columns: 0 row number, 1 code, 2 name (hidden), 3 pick mark, 4 state, 5 id.
class LocatorTest : public ::testing::Test {
protected:
    // Row 0 stays as the caption row, so the four lines added after SetRows(1) become rows 1 to 4.
    // The id column holds "ab" in each of them, the text several tests look for, so a walk that
    // entered it would show up as extra hits.
    LocatorTest() {
        const QStringList rows[] = {
            {"1", "A-100", "xABy", "√", "1", "ab"},
            {"2", "B-200", "plain", "", "1", "ab"},
            {"3", "ab-300", "Ab again", "", "1", "ab"},
            {"4", "C-400", "none", "", "1", "ab"},
        };
        grid.SetCols(6);
        grid.SetRows(1);
        for (const QStringList& cells : rows) grid.AddItem(cells.join(u'\t'));
        const std::pair<int, ColumnType> columns[] = {
            {0, ColumnType::RowNumber}, {1, ColumnType::Data},     {2, ColumnType::Data},
            {3, ColumnType::PickMark},  {4, ColumnType::RowState}, {5, ColumnType::HiddenId},
        };
        // Column 2 is the one added as not visible, yet its type is Data. Searches still enter it:
        // the type decides whether a column is searched, not its visibility.
        for (auto [index, type] : columns)
            set->AddColumn(index, QStringLiteral("c%1").arg(index), QString(), type, 10,
                           ColumnDataType::Text, 0, 0, index != 2, QString(), 1, 1000, 1);
        // The grid is bound once; each test then starts its own search with InitLocator, which may
        // be called again on the same locator.
        locator.InitGridLocator(grid);
    }

    std::shared_ptr<clsLocateOption> Option(LocateOrientation direction, const QString& text,
                                            std::shared_ptr<clsColumn> column = nullptr) {
        auto option = std::make_shared<clsLocateOption>();
        option->oriention = direction;
        option->locValue = text;
        // A new option already points at a column with index 0. Overwriting it matters even when
        // the argument is null, because null makes the search cover every searchable column, while
        // the default would limit it to column 0.
        option->locColumn = std::move(column);
        return option;
    }

    // Every hit until the search ends, as (row, col) of the selected cell.
    std::vector<Cell> AllHits() {
        std::vector<Cell> hits;
        while (locator.LocateNext()) {
            // A hit is reported through the grid's selection, so the selected range has to agree
            // with the current cell and with RowSel and ColSel.
            EXPECT_EQ(grid.Selection(),
                      (controls::CellRange{grid.RowSel(), grid.ColSel(), grid.Row(), grid.Col()}));
            hits.emplace_back(grid.RowSel(), grid.ColSel());
            // A locator that never ends stops here with 51 hits, which fails the caller's
            // comparison instead of hanging the run.
            if (hits.size() > 50) break;
        }
        return hits;
    }

    Grid grid;
    std::shared_ptr<clsColumnSet> set = std::make_shared<clsColumnSet>();
    // Declared after the grid, so it is destroyed before the grid it works on.
    clsGridLocator locator;
};

TEST_F(LocatorTest, EveryColumnGivesEachMatchingCellInSetOrderAndSkipsMarkStateAndIdColumns) {
    locator.InitLocator(set, Option(LocateOrientation::All, QStringLiteral("ab")));
    // Row 1: "xABy" in the hidden name column; row 3: code and name; never the columns 3-5.
    EXPECT_EQ(AllHits(), (std::vector<Cell>{{1, 2}, {3, 1}, {3, 2}}));
    // LocateNext does not wrap round to row 1; it takes another InitLocator to search again.
    EXPECT_FALSE(locator.LocateNext());  // the end stays the end
    EXPECT_FALSE(locator.LocateNext());
}

TEST_F(LocatorTest, RowNumberColumnIsSearchedToo) {
    // "3" is the row number of row 3 and also part of its code "ab-300", so that row gives two
    // hits.
    locator.InitLocator(set, Option(LocateOrientation::All, QStringLiteral("3")));
    EXPECT_EQ(AllHits(), (std::vector<Cell>{{3, 0}, {3, 1}}));
}

TEST_F(LocatorTest, OneColumnGivesOneHitPerRow) {
    locator.InitLocator(set,
                        Option(LocateOrientation::All, QStringLiteral("A"), set->ColumnByIndex(2)));
    // "Ab again" holds the text twice and gives one hit.
    EXPECT_EQ(AllHits(), (std::vector<Cell>{{1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(LocatorTest, DirectionsStartWhereTheyShould) {
    struct Case {
        LocateOrientation direction;
        int currentRow;
        std::vector<Cell> hits;
    };
    const Case cases[] = {
        {LocateOrientation::All, 3, {{1, 1}, {3, 1}}},   // all: from row 1 whatever the cursor
        {LocateOrientation::Down, 3, {{3, 1}}},          // down: the current row first
        {LocateOrientation::Down, 0, {{1, 1}, {3, 1}}},  // down from the header: first data row
        {LocateOrientation::Up, 3, {{3, 1}, {1, 1}}},    // up: the current row first
        {LocateOrientation::Up, 0, {}},                  // up from the header: nothing at once
    };
    for (const Case& c : cases) {
        // Each case places the cursor before InitLocator, so where the previous case left the grid
        // does not matter.
        grid.SetRow(c.currentRow);
        locator.InitLocator(set, Option(c.direction, QStringLiteral("a"), set->ColumnByIndex(1)));
        EXPECT_EQ(AllHits(), c.hits) << int(c.direction) << " from row " << c.currentRow;
    }
}

TEST_F(LocatorTest, MovingTheCursorBetweenHitsDoesNotMoveTheSearch) {
    locator.InitLocator(set, Option(LocateOrientation::All, QStringLiteral("ab")));
    ASSERT_TRUE(locator.LocateNext());
    // The first hit was in row 1. A locator that went on from the cursor would start at row 4 and
    // miss the hits in row 3.
    grid.SetRow(4);
    ASSERT_TRUE(locator.LocateNext());
    EXPECT_EQ(Cell(grid.RowSel(), grid.ColSel()), Cell(3, 1));
}

TEST_F(LocatorTest, RowsAddedDuringASearchAreSeen) {
    locator.InitLocator(set, Option(LocateOrientation::All, QStringLiteral("new")));
    EXPECT_FALSE(locator.LocateNext());
    locator.InitLocator(set, Option(LocateOrientation::All, QStringLiteral("new")));
    // The row is added after InitLocator and is still found as row 5, so the end of the walk must
    // come from the grid's row count during the search, not from a count taken at the start.
    grid.AddItem(QStringLiteral("5\tnew\t\t\t1\t"));
    EXPECT_TRUE(locator.LocateNext());
    EXPECT_EQ(Cell(grid.RowSel(), grid.ColSel()), Cell(5, 1));
}

TEST_F(LocatorTest, DefaultOptionSearchesColumnZeroFromRowOneDown) {
    // Built without the Option helper, to keep the default column. "C-400" in column 1 also
    // contains "4" but is not a hit, which shows that column 0 alone is searched.
    auto option = std::make_shared<clsLocateOption>();
    option->locValue = QStringLiteral("4");
    locator.InitLocator(set, option);
    EXPECT_EQ(AllHits(), (std::vector<Cell>{{4, 0}}));
}

TEST_F(LocatorTest, EmptyTextMatchesEveryCell) {
    locator.InitLocator(set, Option(LocateOrientation::All, QString(), set->ColumnByIndex(1)));
    // One hit for each of the four data rows; the caption row is not counted.
    EXPECT_EQ(AllHits().size(), 4u);
}

TEST_F(LocatorTest, UnknownIndexGivesNothingAndThenEveryColumnIsSearched) {
    EXPECT_EQ(set->ColumnByIndex(17), nullptr);
    locator.InitLocator(
        set, Option(LocateOrientation::All, QStringLiteral("plain"), set->ColumnByIndex(17)));
    // The failed lookup passes null as the column, so the search finds "plain" in column 2 without
    // having been pointed there.
    EXPECT_EQ(AllHits(), (std::vector<Cell>{{2, 2}}));
}

TEST_F(LocatorTest, SearchBeyondSixteenBitRowsReachesTheEnd) {
    // 40001 rows make 40000 the last row index, above the 16-bit signed limit of 32767.
    grid.SetRows(40001);
    grid.SetTextMatrix(40000, 1, QStringLiteral("last"));
    locator.InitLocator(
        set, Option(LocateOrientation::All, QStringLiteral("last"), set->ColumnByIndex(1)));
    EXPECT_EQ(AllHits(), (std::vector<Cell>{{40000, 1}}));
}

TEST_F(LocatorTest, InitWithoutOptionIsRefusedWithAnEmptyMessageAndKeepsTheSearch) {
    locator.InitLocator(set, Option(LocateOrientation::All, QStringLiteral("ab")));
    ASSERT_TRUE(locator.LocateNext());
    try {
        locator.InitLocator(set, nullptr);
        FAIL() << "no error";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Assert"));
        EXPECT_TRUE(e.Description().isEmpty());
    }
    // The refused call must leave the position alone: the search goes on to (3, 1), where a
    // restart would select (1, 2) again.
    ASSERT_TRUE(locator.LocateNext());
    EXPECT_EQ(Cell(grid.RowSel(), grid.ColSel()), Cell(3, 1));
}

TEST(ColumnSetTest, KeepsOrderFieldsAndRefusesADuplicateIndex) {
    clsColumnSet set;
    EXPECT_EQ(set.Columns().Count(), 0);  // created empty when first read
    set.AddColumn(2, "cbarcode", QStringLiteral("条形码"), ColumnType::Data, 200,
                  ColumnDataType::Text, 0, 1, true, QString(), 1, 1000, 1);
    set.AddColumn(0, "index", QStringLiteral("序号"), ColumnType::RowNumber, 6,
                  ColumnDataType::Integer32, 0, 0, true, QString(), 4, 600, 1);
    // The refused column must not be stored either, so the count below stays at 2.
    EXPECT_THROW(set.AddColumn(2, "again", QString(), ColumnType::Data, 1, ColumnDataType::Text, 0,
                               0, true, QString(), 1, 1, 1),
                 ComponentError);
    ASSERT_EQ(set.Columns().Count(), 2);
    // Item counts from 1 and follows the order of adding, so Item(1) is the column with index 2.
    // ColumnByIndex looks for the column's own Index instead.
    const clsColumn& first = *set.Columns().Item(1);
    EXPECT_EQ(first.Index, 2);
    EXPECT_EQ(first.caption, QStringLiteral("条形码"));
    EXPECT_EQ(first.length, 200);
    EXPECT_EQ(first.editType, 1);
    EXPECT_EQ(set.ColumnByIndex(0)->align, 4);
    EXPECT_EQ(set.ColumnByIndex(0)->width, 600);
    EXPECT_EQ(set.ColumnByIndex(0)->dataType, ColumnDataType::Integer32);
    EXPECT_THROW(set.Columns().Item(3), ComponentError);
}

TEST(ColumnSetTest, DefaultsOfANewColumnAndOption) {
    const clsColumn column;
    EXPECT_EQ(column.Index, 0);
    EXPECT_TRUE(column.visible);
    EXPECT_EQ(column.dataType, ColumnDataType::Text);
    EXPECT_EQ(column.length, 18);
    EXPECT_EQ(column.width, 1000);
    EXPECT_EQ(column.align, 1);
    const clsLocateOption option;
    EXPECT_EQ(option.oriention, LocateOrientation::All);
    // The default column is a real object, not null, so an untouched option searches one column
    // rather than all of them.
    ASSERT_NE(option.locColumn, nullptr);
    EXPECT_EQ(option.locColumn->Index, 0);
}

TEST(ColumnSetTest, DirectionsAreOfferedUnderTheirNames) {
    EXPECT_EQ(OrientationCaption(LocateOrientation::All), QStringLiteral("全部"));
    EXPECT_EQ(OrientationCaption(LocateOrientation::Down), QStringLiteral("向下"));
    EXPECT_EQ(OrientationCaption(LocateOrientation::Up), QStringLiteral("向上"));
}

TEST(ColumnSetTest, PlainLocatorFindsNothing) {
    clsLocator locator;
    // The plain locator takes a null set and a null option without raising, unlike the grid
    // locator, which refuses a missing option.
    locator.InitLocator(nullptr, nullptr);
    EXPECT_FALSE(locator.LocateNext());
}

}  // namespace
