// The grid's table: counts, cells, column and row settings, merging and scroll ranges.
#include "controls/Grid.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/ComponentError.h"

namespace tessarin::controls {

namespace {

const QString kSource = QStringLiteral("Grid");

[[noreturn]] void Refuse(const QString& description) {
    throw ComponentError(kSource, description);
}

// The range of a scroll bar over content of `total` twips of which `visible` show. A range of
// 0..100 reads as one that was never set, so a bar that shows never answers it.
ScrollRange OverflowRange(long long total, int visible) {
    // Content that just fits needs no bar, so the default 0..0 comes back.
    if (total <= visible) return {};
    // The subtraction runs in long long and is capped before the narrowing, so a very long list
    // cannot overflow int. Content of 5000 twips in a view of 3000 gives 0..2000.
    int max = int(std::min<long long>(total - visible, INT32_MAX));
    // 3100 twips in a view of 3000 would give exactly 100, so it becomes 101.
    if (max == 100) max = 101;
    return {0, max};
}

}  // namespace

// The counts are set first because both setters clamp the current cell: a row_ of 1 set earlier
// would be pulled back to 0 while the grid has no rows. The fixed counts need no change note of
// their own, as SetCols has already flagged the grid as reshaped.
Grid::Grid(QString name) : Control(ControlKind::Grid, std::move(name)) {
    SetCols(2);
    SetRows(2);
    fixedRows_ = 1;
    fixedCols_ = 1;
    row_ = rowSel_ = 1;
    col_ = colSel_ = 1;
}

void Grid::CheckRow(int row) const {
    if (row < 0 || row >= rows_) Refuse(QStringLiteral("表格没有第%1行").arg(row));
}

void Grid::CheckCol(int col) const {
    if (col < 0 || col >= cols_) Refuse(QStringLiteral("表格没有第%1列").arg(col));
}

// The row is tested first, so a cell wrong in both is reported by its row.
void Grid::CheckCell(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
}

void Grid::SetRows(int rows) {
    if (rows < 0) Refuse(QStringLiteral("表格行数不能为负数: %1").arg(rows));
    // An edit in a row about to go is dropped while that row still exists.
    if (editing_ && editRow_ >= rows) EndEdit();
    cells_.SetRows(rows);
    // Both tests compare with the old count, so rows_ is assigned only afterwards. Growing from 5
    // to 8 notes 3 rows inserted at 5, shrinking from 8 to 5 notes 3 removed at 5, and an equal
    // count notes nothing.
    if (rows > rows_) changes_.Rows({RowsChange::Kind::Inserted, rows_, rows - rows_});
    if (rows < rows_) changes_.Rows({RowsChange::Kind::Removed, rows, rows_ - rows});
    rows_ = rows;
    // Both clamps read rows_ and must follow its update.
    ClampFixedRows();
    ClampCurrent();
}

// Only lowers the count: rows added later do not bring back fixed rows lost here.
void Grid::ClampFixedRows() {
    if (fixedRows_ <= rows_) return;
    fixedRows_ = rows_;
    changes_.reshaped = true;
}

void Grid::SetCols(int cols) {
    if (cols < 0) Refuse(QStringLiteral("表格列数不能为负数: %1").arg(cols));
    if (cols == cols_) return;
    if (editing_ && editCol_ >= cols) EndEdit();
    cells_.SetCols(cols);
    changes_.reshaped = true;
    // Added columns start with the defaults of Column. Dropped ones lose their settings for good,
    // even if the grid is widened again.
    columns_.resize(cols);
    cols_ = cols;
    fixedCols_ = std::min(fixedCols_, cols_);  // columns changed: reshaped anyway
    ClampCurrent();
}

void Grid::SetFixedRows(int n) {
    if (n < 0) Refuse(QStringLiteral("表格固定行数不能为负数: %1").arg(n));
    // The cut value is what is kept: asking for 5 fixed rows in a grid of 3 gives 3, and it stays
    // 3 when rows are added.
    const int fixed = std::min(n, rows_);
    if (fixed != fixedRows_) changes_.reshaped = true;
    fixedRows_ = fixed;
}

void Grid::SetFixedCols(int n) {
    if (n < 0) Refuse(QStringLiteral("表格固定列数不能为负数: %1").arg(n));
    const int fixed = std::min(n, cols_);
    if (fixed != fixedCols_) changes_.reshaped = true;
    fixedCols_ = fixed;
}

QString Grid::TextMatrix(int row, int col) const {
    CheckCell(row, col);
    return cells_.Text(row, col);
}

GridCells::RowTexts Grid::RowTexts(int row) const {
    CheckRow(row);
    return cells_.Row(row);
}

void Grid::SetTextMatrix(int row, int col, const QString& text) {
    CheckCell(row, col);
    WriteCell(row, col, text);
}

// Does no range check itself; the caller must have checked the cell.
void Grid::WriteCell(int row, int col, const QString& text) {
    cells_.SetText(row, col, text);
    changes_.Cell(row, col);
}

GridChanges Grid::TakeChanges() {
    // Leaves an empty log behind, so each change is handed out once. Two views taking from the
    // same grid would split the changes between them.
    return std::exchange(changes_, GridChanges{});
}

void Grid::AddItem(const QString& tabSeparatedCells, int beforeRow) {
    if (beforeRow == -1) beforeRow = rows_;
    // A beforeRow equal to rows_ is valid here and means appending, which is why CheckRow is not
    // used.
    if (beforeRow < 0 || beforeRow > rows_) Refuse(QStringLiteral("表格没有第%1行").arg(beforeRow));
    std::vector<QString> texts;
    // Empty fields are kept so that later texts stay in their columns. Fields beyond the last
    // column are dropped: "a", "b" and "c" in a grid of two columns store "a" and "b".
    for (QStringView field : QStringView(tabSeparatedCells).tokenize(u'\t')) {
        if (int(texts.size()) >= cols_) break;
        texts.push_back(field.toString());
    }
    cells_.Insert(beforeRow, texts);
    changes_.Rows({RowsChange::Kind::Inserted, beforeRow, 1});
    // The edit, the current row and the selection follow their content: with row 3 current,
    // inserting before row 2 makes it row 4. An append must skip this, because in an empty grid
    // row_ and beforeRow are both 0 and row_ would end at 1 in a grid of one row.
    if (beforeRow < rows_) {
        if (editing_ && editRow_ >= beforeRow) ++editRow_;
        if (row_ >= beforeRow) ++row_;
        if (rowSel_ >= beforeRow) ++rowSel_;
    }
    ++rows_;
}

void Grid::LoadRows(std::shared_ptr<const GridRowSource> source, std::vector<int> columnMap) {
    if (!source) return;
    cells_.Load(std::move(source), std::move(columnMap));
    // The number of new rows is the difference to the old rows_, so the note comes before the
    // update. Rows land at the end, so no cursor or edit position shifts.
    changes_.Rows({RowsChange::Kind::Inserted, rows_, cells_.Rows() - rows_});
    rows_ = cells_.Rows();
}

int Grid::LoadGrownRows(const GridRowSource& source) {
    const GridCells::Added added = cells_.LoadGrown(source);
    if (added.count == 0) return 0;
    changes_.Rows({RowsChange::Kind::Inserted, added.row, added.count});
    // The new rows may land above others that were added after the source's rows. Three rows
    // gained at row 10 move a current row 12 to 15; rows gained at the very end move nothing.
    if (added.row < rows_) {
        if (editing_ && editRow_ >= added.row) editRow_ += added.count;
        if (row_ >= added.row) row_ += added.count;
        if (rowSel_ >= added.row) rowSel_ += added.count;
    }
    rows_ += added.count;
    return added.count;
}

void Grid::RemoveItem(int row) {
    CheckRow(row);
    // An edit in the removed row ends with it; one further down moves up with its row.
    if (editing_) {
        if (editRow_ == row)
            EndEdit();
        else if (editRow_ > row)
            --editRow_;
    }
    cells_.RemoveRow(row);
    changes_.Rows({RowsChange::Kind::Removed, row, 1});
    --rows_;
    ClampFixedRows();
    // The row that moves up into this index has not been edited, so the flag must not pass to it.
    if (row == row_) rowEdited_ = false;
    // When the current row itself goes, the index stays and names the row that followed. If it was
    // the last, ClampCurrent steps back: removing row 4 of 5 leaves row 3 current.
    if (row < row_) --row_;
    if (row < rowSel_) --rowSel_;
    ClampCurrent();
}

void Grid::Clear() {
    cells_.Clear();
    changes_.AllCells(rows_, cols_);
}

void Grid::ClampCurrent() {
    // Without rows or columns the position rests at 0, not -1, although no such cell exists.
    const int lastRow = std::max(rows_ - 1, 0);
    const int lastCol = std::max(cols_ - 1, 0);
    if (row_ > lastRow) {
        row_ = lastRow;
        // The cursor now stands on another row, which the edited flag does not describe.
        rowEdited_ = false;
    }
    col_ = std::min(col_, lastCol);
    rowSel_ = std::min(rowSel_, lastRow);
    colSel_ = std::min(colSel_, lastCol);
}

void Grid::SetRow(int row) {
    CheckRow(row);
    MoveCurrent(row, col_);
}

void Grid::SetCol(int col) {
    CheckCol(col);
    MoveCurrent(row_, col);
}

// Moves only the far end of the selection, with row_ as its anchor. Call it after SetRow or
// SetCol, which collapse the selection.
void Grid::SetRowSel(int row) {
    CheckRow(row);
    rowSel_ = row;
}

void Grid::SetColSel(int col) {
    CheckCol(col);
    colSel_ = col;
}

CellRange Grid::Selection() const {
    // The selection may run upwards or to the left: row_ 5 with rowSel_ 2 answers rows 2 to 5.
    return {std::min(row_, rowSel_), std::min(col_, colSel_), std::max(row_, rowSel_),
            std::max(col_, colSel_)};
}

QString Grid::Text() const {
    if (rows_ == 0 || cols_ == 0) return {};
    return cells_.Text(row_, col_);
}

// Unlike Text, which answers empty, this raises an error in a grid without cells, through the
// check in SetTextMatrix.
void Grid::SetText(const QString& text) {
    SetTextMatrix(row_, col_, text);
}

int Grid::ColWidth(int col) const {
    CheckCol(col);
    return columns_[col].width;
}

void Grid::SetColWidth(int col, int width) {
    CheckCol(col);
    changes_.settings = true;
    // Any negative width is stored as -1, so ColWidth can still tell a default column from one set
    // to 1200.
    columns_[col].width = width < 0 ? -1 : width;
}

int Grid::EffectiveColWidth(int col) const {
    const int width = ColWidth(col);
    return width < 0 ? kDefaultColWidth : width;
}

int Grid::ColAlignment(int col) const {
    CheckCol(col);
    return columns_[col].alignment;
}

void Grid::SetColAlignment(int col, int alignment) {
    CheckCol(col);
    changes_.settings = true;
    columns_[col].alignment = alignment;
}

int Grid::ColData(int col) const {
    CheckCol(col);
    return columns_[col].data;
}

void Grid::SetColData(int col, int data) {
    CheckCol(col);
    changes_.settings = true;
    columns_[col].data = data;
}

int Grid::ColMaxLength(int col) const {
    CheckCol(col);
    return columns_[col].maxLength;
}

void Grid::SetColMaxLength(int col, int length) {
    CheckCol(col);
    changes_.settings = true;
    // A negative length counts as no limit.
    columns_[col].maxLength = std::max(length, 0);
}

int Grid::ColDecimals(int col) const {
    CheckCol(col);
    return columns_[col].decimals;
}

void Grid::SetColDecimals(int col, int decimals) {
    CheckCol(col);
    changes_.settings = true;
    columns_[col].decimals = std::max(decimals, -1);
}

void Grid::SetColumnStyle(int col, int size, int referenceKind, int inputKind) {
    CheckCol(col);
    changes_.settings = true;
    Column& column = columns_[col];
    // The size goes to styleSize alone; the column's width and maxLength stay as they were.
    column.styleSize = size;
    column.referenceType = referenceKind;
    column.editType = inputKind;
}

int Grid::ColStyleSize(int col) const {
    CheckCol(col);
    return columns_[col].styleSize;
}

int Grid::ColReferenceType(int col) const {
    CheckCol(col);
    return columns_[col].referenceType;
}

void Grid::SetColReferenceType(int col, int referenceKind) {
    CheckCol(col);
    changes_.settings = true;
    columns_[col].referenceType = referenceKind;
}

int Grid::ColEditType(int col) const {
    CheckCol(col);
    return columns_[col].editType;
}

void Grid::SetColEditType(int col, int inputKind) {
    CheckCol(col);
    changes_.settings = true;
    columns_[col].editType = inputKind;
}

bool Grid::MergeCol(int col) const {
    CheckCol(col);
    return columns_[col].merge;
}

void Grid::SetMergeCol(int col, bool merge) {
    CheckCol(col);
    changes_.settings = true;
    columns_[col].merge = merge;
}

int Grid::RowHeight(int row) const {
    CheckRow(row);
    return cells_.Height(row);
}

void Grid::SetRowHeight(int row, int height) {
    CheckRow(row);
    changes_.settings = true;
    // Unlike a column's width, a negative height is replaced at once, so RowHeight then answers
    // 285 and not -1.
    cells_.SetHeight(row, height < 0 ? kDefaultRowHeight : height);
}

bool Grid::MergeRow(int row) const {
    CheckRow(row);
    return cells_.Merge(row);
}

void Grid::SetMergeRow(int row, bool merge) {
    CheckRow(row);
    changes_.settings = true;
    cells_.SetMerge(row, merge);
}

bool Grid::ColScanField(int col) const {
    CheckCol(col);
    return columns_[std::size_t(col)].scanField;
}

void Grid::SetColScanField(int col, bool scanned) {
    CheckCol(col);
    columns_[std::size_t(col)].scanField = scanned;
}

const QString& Grid::RowNote(int row) const {
    CheckRow(row);
    return cells_.Note(row);
}

void Grid::SetRowNote(int row, const QString& note) {
    CheckRow(row);
    cells_.SetNote(row, note);
    // The note concerns the whole row, so both its ends are marked as changed.
    changes_.Cell(row, 0);
    if (cols_ > 0) changes_.Cell(row, cols_ - 1);
}

int Grid::CellAlignment() const {
    return CellAlignmentAt(row_, col_);
}

void Grid::SetCellAlignment(int alignment) {
    SetCellAlignmentAt(row_, col_, alignment);
}

void Grid::SetCellAlignmentAt(int row, int col, int alignment) {
    CheckCell(row, col);
    cells_.SetAlignment(row, col, alignment);
    changes_.Cell(row, col);
}

int Grid::CellAlignmentAt(int row, int col) const {
    CheckCell(row, col);
    const int own = cells_.Alignment(row, col);
    // An own alignment of 0 means none. In a column aligned 7, a cell set to 4 answers 4, and
    // setting it to 0 returns it to 7.
    return own != 0 ? own : columns_[col].alignment;
}

CellRange Grid::MergedRange(int row, int col) const {
    return MergedRangeWithin(row, col, 0, rows_ - 1);
}

// The block grows outwards from the given cell while neighbours hold the same text, so row must
// itself lie within firstRow..lastRow. Empty cells are equal too and merge like others.
CellRange Grid::MergedRangeWithin(int row, int col, int firstRow, int lastRow) const {
    CheckCell(row, col);
    CellRange range{row, col, row, col};
    if (!MergeCells) return range;
    const QString text = cells_.Text(row, col);
    // A block stays on its side of the fixed rows and columns: a header never merges with data.
    const int firstCol = col < fixedCols_ ? 0 : fixedCols_;
    const int endCol = col < fixedCols_ ? fixedCols_ : cols_;
    firstRow = std::max(firstRow, row < fixedRows_ ? 0 : fixedRows_);
    // The end is exclusive. With 100 rows, 1 of them fixed, and rows 20 to 40 asked for, a cell in
    // row 25 can grow from row 20 up to, but not including, row 41.
    const int endRow = std::min(lastRow + 1, row < fixedRows_ ? fixedRows_ : rows_);
    const auto same = [&](int r, int c) { return cells_.Text(r, c) == text; };
    if (cells_.Merge(row)) {
        while (range.Col1 > firstCol && same(row, range.Col1 - 1)) --range.Col1;
        while (range.Col2 + 1 < endCol && same(row, range.Col2 + 1)) ++range.Col2;
        // A block runs in one direction only: a cell merged along its row never also grows down
        // its column. The column gets its turn only when no neighbour in the row matched.
        if (range.Col1 != range.Col2) return range;
    }
    if (columns_[col].merge) {
        while (range.Row1 > firstRow && same(range.Row1 - 1, col)) --range.Row1;
        while (range.Row2 + 1 < endRow && same(range.Row2 + 1, col)) ++range.Row2;
    }
    return range;
}

ScrollRange Grid::HorizontalScrollRange() const {
    // One flag covers both bars, so a view that sets ranges must supply both.
    if (scrollOverride_) return hScroll_;
    long long total = 0;
    // Hidden columns add 0 and default ones 1200: two default columns in a width of 2000 give
    // 0..400.
    for (int c = 0; c < cols_; ++c) total += EffectiveColWidth(c);
    return OverflowRange(total, Width);
}

ScrollRange Grid::VerticalScrollRange() const {
    if (scrollOverride_) return vScroll_;
    return OverflowRange(cells_.TotalHeight(), Height);
}

void Grid::SetScrollRanges(ScrollRange horizontal, ScrollRange vertical) {
    scrollOverride_ = true;
    // Ranges are kept as given, without the step from 100 to 101 that computed ones get.
    hScroll_ = horizontal;
    vScroll_ = vertical;
}

void Grid::ClearScrollRangesOverride() {
    scrollOverride_ = false;
}

const QStringList& Grid::DropDownList() const {
    // The result is a reference, so the empty list has to outlive the call. A reference to a
    // column's own list lasts only until SetCols resizes columns_.
    static const QStringList kNone;
    return cols_ == 0 ? kNone : columns_[col_].dropDown;
}

}  // namespace tessarin::controls
