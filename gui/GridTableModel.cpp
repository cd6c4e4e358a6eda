/*
 * Presents a grid to Qt's views as a flat table: the fixed rows and columns become header
 * captions, the rest become cells. Texts are read live from the grid, while the row and column
 * counts are the shape last announced to the views. The grid may therefore already be ahead of the
 * table. Apply closes that gap by announcing the recorded row changes one at a time, with ahead_
 * holding those still to be announced, and resets the model when they cannot explain the grid's
 * new shape.
 */
#include "GridTableModel.h"

#include <QColor>

namespace tessarin::gui {

Qt::Alignment QtAlignmentOf(int gridAlignment) {
    switch (gridAlignment) {
        case controls::kAlignCentre:
            return Qt::AlignCenter;
        case controls::kAlignRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

GridTableModel::GridTableModel(controls::Grid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {
    grid_.TakeChanges();  // the table starts from the grid as it is
    // Copies, not live reads: Qt requires the counts to change only between a begin and an end
    // call, but the grid has changed before Apply runs.
    rows_ = grid_.Rows();
    cols_ = grid_.Cols();
    fixedRows_ = grid_.FixedRows();
    fixedCols_ = grid_.FixedCols();
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, hence 0 for a valid parent. The floor of 0 covers a grid
    // with fewer rows than fixed rows.
    return parent.isValid() ? 0 : std::max(0, rows_ - fixedRows_);
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, cols_ - fixedCols_);
}

bool GridTableModel::InGrid(int row, int col) const {
    return row >= 0 && col >= 0 && row < grid_.Rows() && col < grid_.Cols();
}

// Carries a row as the views know it through the changes not yet announced, in order, to its
// present place in the grid. With 2 rows inserted at 3, row 5 becomes 7; with 2 removed at 3, row
// 5 becomes 3 and row 4 gives -1, which InGrid then rejects.
int GridTableModel::SourceRow(int tableRow) const {
    int row = GridRow(tableRow);
    for (const controls::RowsChange& change : ahead_) {
        if (row < change.first) continue;
        if (change.kind == controls::RowsChange::Kind::Inserted)
            row += change.count;
        else if (row < change.first + change.count)
            return -1;  // a row the grid has already removed
        else
            row -= change.count;
    }
    return row;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    const int row = SourceRow(index.row());
    const int col = GridCol(index.column());
    if (!index.isValid() || !InGrid(row, col)) return {};
    // A row the window has something to say about (a store that failed) is drawn red and
    // tells it in its tip.
    if (role == Qt::ToolTipRole && !grid_.RowNote(row).isEmpty()) return grid_.RowNote(row);
    if (role == Qt::ForegroundRole)
        return grid_.RowNote(row).isEmpty() ? QVariant() : QVariant(QColor(Qt::red));
    switch (role) {
        case Qt::DisplayRole:
            return grid_.TextMatrix(row, col);
        case Qt::TextAlignmentRole:
            return int(QtAlignmentOf(grid_.CellAlignmentAt(row, col)));
        default:
            return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    // A caption wider than its column is cut; its tip shows it whole.
    const bool tip = role == Qt::ToolTipRole && orientation == Qt::Horizontal;
    if (role != Qt::DisplayRole && !tip) return {};
    QStringList parts;
    if (orientation == Qt::Horizontal) {
        const int col = GridCol(section);
        for (int r = 0; r < fixedRows_; ++r) {
            if (!InGrid(r, col)) break;
            const QString& text = grid_.TextMatrix(r, col);
            // A caption repeated in the fixed row just below is shown once, so "Amount" over
            // "Amount" gives one line. Different captions stack with line breaks, which
            // FitHeaderCaptions measures line by line.
            if (parts.isEmpty() || parts.back() != text) parts << text;
        }
        return parts.join(QLatin1Char('\n'));
    }
    const int row = SourceRow(section);
    for (int c = 0; c < fixedCols_; ++c) {
        if (!InGrid(row, c) || grid_.IsColHidden(c)) continue;
        parts << grid_.TextMatrix(row, c);
    }
    return parts.join(QLatin1Char(' '));
}

// Announces the first of the changes, which must not be empty. Both refusals come before any begin
// call, so a false return leaves no announcement half made.
bool GridTableModel::Replay(std::span<const controls::RowsChange> changes) {
    const controls::RowsChange& change = changes.front();
    if (change.first < fixedRows_) return false;
    const int first = TableRow(change.first);
    const int last = first + change.count - 1;
    if (change.kind == controls::RowsChange::Kind::Inserted) {
        if (first > rowCount()) return false;
        // Views may read cells while the begin call runs, when they still count the old rows, so
        // this change must still be in ahead_. It leaves ahead_ together with the new count,
        // before the end call lets the views read the new rows.
        ahead_ = changes;
        beginInsertRows({}, first, last);
        rows_ += change.count;
        ahead_ = changes.subspan(1);
        endInsertRows();
    } else {
        // Removed rows must all exist in the table, whereas an insertion may start at rowCount(),
        // which appends.
        if (last >= rowCount()) return false;
        ahead_ = changes;
        beginRemoveRows({}, first, last);
        rows_ -= change.count;
        ahead_ = changes.subspan(1);
        endRemoveRows();
    }
    return true;
}

// Splits a block of grid cells into header and table parts, clamped to the table's shape. With one
// fixed row and column, a block of rows 0 to 3 and columns 2 to 4 announces the captions of
// columns 2 to 4, then the cells of rows 1 to 3.
void GridTableModel::AnnounceCells(const controls::CellRange& block) {
    const int lastRow = std::min(block.Row2, rows_ - 1);
    const int lastCol = std::min(block.Col2, cols_ - 1);
    const int firstRow = std::max(block.Row1, fixedRows_);
    const int firstCol = std::max(block.Col1, fixedCols_);
    if (block.Row1 < fixedRows_ && firstCol <= lastCol)
        Q_EMIT headerDataChanged(Qt::Horizontal, TableCol(firstCol), TableCol(lastCol));
    if (block.Col1 < fixedCols_ && firstRow <= lastRow)
        Q_EMIT headerDataChanged(Qt::Vertical, TableRow(firstRow), TableRow(lastRow));
    if (firstRow > lastRow || firstCol > lastCol) return;
    Q_EMIT dataChanged(index(TableRow(firstRow), TableCol(firstCol)),
                       index(TableRow(lastRow), TableCol(lastCol)),
                       {Qt::DisplayRole, Qt::ToolTipRole, Qt::TextAlignmentRole});
}

// Settings move alignments and may hide a fixed column that row headers show.
void GridTableModel::AnnounceSettings() {
    if (rowCount() == 0) return;
    if (fixedCols_ > 0) Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    if (columnCount() == 0) return;
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                       {Qt::TextAlignmentRole});
}

// Returns true when the model was reset, which costs the views their selection and current index,
// and false when the row changes were replayed and those could be kept.
bool GridTableModel::Apply(const controls::GridChanges& changes) {
    const bool sameShape =
        cols_ == grid_.Cols() && fixedRows_ == grid_.FixedRows() && fixedCols_ == grid_.FixedCols();
    if (!changes.reshaped && sameShape) {
        const std::span<const controls::RowsChange> all(changes.rows);
        bool replayed = true;
        for (std::size_t k = 0; k < all.size() && replayed; ++k) replayed = Replay(all.subspan(k));
        // The span points into the caller's changes, so it must not outlive this call. After a
        // failed replay it must also be empty, so that rows map straight to the grid again.
        ahead_ = {};
        // A replay that went through but ends on another row count than the grid's has missed
        // something, so it falls through to the reset.
        if (replayed && rows_ == grid_.Rows()) {
            if (changes.cells) AnnounceCells(changes.block);
            if (changes.settings) AnnounceSettings();
            return false;
        }
    }
    beginResetModel();
    rows_ = grid_.Rows();
    cols_ = grid_.Cols();
    fixedRows_ = grid_.FixedRows();
    fixedCols_ = grid_.FixedCols();
    endResetModel();
    return true;
}

}  // namespace tessarin::gui
