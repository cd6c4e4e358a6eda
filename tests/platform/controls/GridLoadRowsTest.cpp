// Rows loaded from a row source: shown without copying, copied in when written.
#include "GridFixture.h"
#include "core/ComponentError.h"

namespace tessarin::controls::testing {
namespace {

// Row r, field f reads "r.f"; counts its reads.
class NumberedRows : public GridRowSource {
public:
    explicit NumberedRows(int rows) : rows_(rows) {}
    int RowCount() const override { return rows_; }
    QString Text(int row, int field) const override {
        ++reads;
        return QStringLiteral("%1.%2").arg(row).arg(field);
    }
    // Changes only the count; a grid that shows this source takes the new rows in when
    // LoadGrownRows is called.
    void Grow(int rows) { rows_ = rows; }
    // Mutable because Text is const, yet the tests need to see when the grid reads.
    mutable int reads = 0;

private:
    int rows_;
};

class GridLoadRowsTest : public GridTest {
protected:
    GridLoadRowsTest() {
        // Leaves the header alone of the five rows, so source row 0 becomes grid row 1.
        grid.SetRows(1);
        grid.SetTextMatrix(0, 1, QStringLiteral("标题"));
        // The map is indexed by column and gives the field: column 0 shows none, column 1 shows
        // field 2 and column 2 field 0. Grid row 1 therefore reads "", "0.2", "0.0", "".
        grid.LoadRows(source, {kNoField, 2, 0});  // column 3 is past the map
    }
    std::shared_ptr<NumberedRows> source = std::make_shared<NumberedRows>(3);
};

TEST_F(GridLoadRowsTest, RowsFollowTheHeaderAndShowTheMappedFields) {
    // Loading alone must read no text; this has to come before the first TextMatrix call, which
    // raises the count.
    EXPECT_EQ(source->reads, 0);
    ASSERT_EQ(grid.Rows(), 4);
    const QStringList expected[] = {
        {QString(), QStringLiteral("标题"), QString(), QString()},
        {QString(), QStringLiteral("0.2"), QStringLiteral("0.0"), QString()},
        {QString(), QStringLiteral("1.2"), QStringLiteral("1.0"), QString()},
        {QString(), QStringLiteral("2.2"), QStringLiteral("2.0"), QString()},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.TextMatrix(r, c), expected[r][c]) << r << c;
    EXPECT_EQ(grid.RowHeight(2), kDefaultRowHeight);
    EXPECT_THROW(grid.TextMatrix(4, 0), ComponentError);
}

TEST_F(GridLoadRowsTest, WritingARowCopiesItAndTheOthersStayWithTheSource) {
    // Source rows 0, 1, 2 start at grid rows 1, 2, 3. The text goes to source row 1 and the height
    // to source row 2; the added row pushes both down by one, and removing grid row 1 (source row
    // 0) brings them back up. The order is then the added row, source row 1, source row 2.
    grid.SetTextMatrix(2, 3, QStringLiteral("新"));
    grid.SetRowHeight(3, 400);
    grid.AddItem(QStringLiteral("a\tb"), 2);
    grid.RemoveItem(1);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("1.2"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("新"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("2.0"));
    EXPECT_EQ(grid.RowHeight(3), 400);

    // Cut columns come back empty; cleared cells are empty; the source is let go with its rows.
    grid.SetCols(2);
    // Column 2 would read "2.0" if the map still reached the source, so widening must not bring a
    // cut column back. Column 1 was never cut and still shows field 2.
    grid.SetCols(4);
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("2.2"));
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(3, 1), QString());
    EXPECT_EQ(grid.RowHeight(3), 400);
    // Only the fixture's own pointer is left: Clear keeps the rows and their heights but drops the
    // grid's hold on the source.
    EXPECT_EQ(source.use_count(), 1);
}

TEST_F(GridLoadRowsTest, EditingALoadedCellRunsTheSameProtocol) {
    QStringList seen;
    grid.ValidateEdit = [&](QString& text, int& cancel, int row, int col) {
        // During validation the cell already reads as the typed text, which is why "bad" is seen
        // here although the stored text is still "1.0".
        seen << grid.TextMatrix(row, col);
        cancel = text == QStringLiteral("bad");
    };
    EXPECT_FALSE(grid.UserEdit(2, 2, QStringLiteral("bad")));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("1.0"));
    EXPECT_EQ(grid.EditText(), QStringLiteral("bad"));
    // The refused edit is still open with its text, so typing goes on without beginning a new
    // edit.
    ASSERT_TRUE(grid.UserType(QStringLiteral("good")));
    EXPECT_TRUE(grid.UserCommit());
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("good"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("bad"), QStringLiteral("good")}));
    EXPECT_TRUE(grid.RowEdited());
    // The cell is entered once, by the first edit; the second attempt never left it.
    EXPECT_EQ(entered, QStringList{QStringLiteral("2,2")});
}

TEST_F(GridLoadRowsTest, ShrinkingRowsLetsTheSourceGoAndANewLoadAppends) {
    grid.SetRows(1);
    EXPECT_EQ(source.use_count(), 1);
    grid.LoadRows(std::make_shared<NumberedRows>(2), {0});
    grid.LoadRows(std::make_shared<NumberedRows>(0), {0});
    grid.LoadRows(source, {1});
    // One header row, then 2 + 0 + 3 loaded rows. The empty source adds nothing, and grid row 5 is
    // the last row of the third load.
    ASSERT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("1.0"));
    EXPECT_EQ(grid.TextMatrix(5, 0), QStringLiteral("2.1"));
    grid.Height = 1000;
    EXPECT_EQ(grid.VerticalScrollRange(), (ScrollRange{0, 6 * kDefaultRowHeight - 1000}));
}

// A source of a hundred million rows is one entry of the grid, cut only where it is written,
// and rows it gains (a list still being counted) come after its last row, before rows the
// window added at the end, with the cursor staying on its row.
TEST(GridLoadRows, ALongSourceIsOneEntryAndRowsItGainsComeAfterItsLastRow) {
    Grid grid;
    grid.SetCols(2);
    grid.SetRows(1);
    auto big = std::make_shared<NumberedRows>(100'000'000);
    grid.LoadRows(big, {0, 1});
    ASSERT_EQ(grid.Rows(), 100'000'001);
    // At most one entry for the header and one for the whole run.
    EXPECT_LE(grid.RowEntries(), 2u);
    EXPECT_EQ(grid.TextMatrix(100'000'000, 1), QStringLiteral("99999999.1"));
    // Grid row 50,000,001 shows source row 50,000,000. Removing grid row 2 then moves the written
    // row to 50,000,000, and the row after it still reads from the source.
    grid.SetTextMatrix(50'000'001, 1, QStringLiteral("改"));
    grid.RemoveItem(2);
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2.0"));
    EXPECT_EQ(grid.TextMatrix(50'000'000, 1), QStringLiteral("改"));
    EXPECT_EQ(grid.TextMatrix(50'000'001, 1), QStringLiteral("50000001.1"));
    EXPECT_LE(grid.RowEntries(), 6u);

    Grid growing;
    growing.SetCols(2);
    growing.SetRows(1);
    auto counted = std::make_shared<NumberedRows>(3);
    growing.LoadRows(counted, {0, 1});
    growing.AddItem(QStringLiteral("新\t行"));
    // The cursor stands on the window's own row, which follows the header and three loaded rows.
    growing.SetRow(4);
    EXPECT_EQ(growing.LoadGrownRows(*counted), 0);
    // Empties the record of changes, so that the last check sees only what the growth causes.
    growing.TakeChanges();
    counted->Grow(5);
    // The two new rows go in at 4 and 5, ahead of the added row, which moves from 4 to 6 and takes
    // the cursor along.
    EXPECT_EQ(growing.LoadGrownRows(*counted), 2);
    ASSERT_EQ(growing.Rows(), 7);
    EXPECT_EQ(growing.TextMatrix(5, 0), QStringLiteral("4.0"));
    EXPECT_EQ(growing.TextMatrix(6, 0), QStringLiteral("新"));
    EXPECT_EQ(growing.Row(), 6);
    const GridChanges changes = growing.TakeChanges();
    EXPECT_EQ(changes.rows, (std::vector<RowsChange>{{RowsChange::Kind::Inserted, 4, 2}}));
}

}  // namespace
}  // namespace tessarin::controls::testing
