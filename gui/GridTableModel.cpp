/*
 * Serves a grid's scrollable cells and header captions to Qt, shifting table indexes past the
 * fixed rows and columns. Texts are read live from the grid, but the row and column counts are
 * copies, so Qt keeps the old shape until Apply announces the difference. Apply replays row
 * changes in order and resets the table when that does not lead to the grid's present shape.
 */
#include "GridTableModel.h"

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
    // Changes recorded up to here are already in the counts copied below; replaying them later
    // would count them twice.
    grid_.TakeChanges();  // the table starts from the grid as it is
    rows_ = grid_.Rows();
    cols_ = grid_.Cols();
    fixedRows_ = grid_.FixedRows();
    fixedCols_ = grid_.FixedCols();
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, rows_ - fixedRows_);
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, cols_ - fixedCols_);
}

// Checks the grid's live counts, not the copies: until Apply has run, Qt may still ask for rows
// the grid no longer has.
bool GridTableModel::InGrid(int row, int col) const {
    return row >= 0 && col >= 0 && row < grid_.Rows() && col < grid_.Cols();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    const int row = GridRow(index.row());
    const int col = GridCol(index.column());
    if (!index.isValid() || !InGrid(row, col)) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: {
            const QString& text = grid_.TextMatrix(row, col);
            if (role == Qt::ToolTipRole && text.size() < 12) return {};
            return text;
        }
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
            // Only the caption just above is compared: "A", "A", "B" gives two lines, but "A",
            // "B", "A" keeps three.
            if (parts.isEmpty() || parts.back() != text) parts << text;
        }
        return parts.join(QLatin1Char('\n'));
    }
    const int row = GridRow(section);
    for (int c = 0; c < fixedCols_; ++c) {
        if (!InGrid(row, c) || grid_.IsColHidden(c)) continue;
        parts << grid_.TextMatrix(row, c);
    }
    return parts.join(QLatin1Char(' '));
}

// Each change is checked against rows_ as the changes before it left it, so order matters. With 1
// fixed row, removing 2 rows from grid row 3 announces table rows 2 to 3. A change touching the
// fixed rows answers false, since those are headers here.
bool GridTableModel::Replay(const controls::RowsChange& change) {
    if (change.first < fixedRows_) return false;
    const int first = TableRow(change.first);
    const int last = first + change.count - 1;
    if (change.kind == controls::RowsChange::Kind::Inserted) {
        if (first > rowCount()) return false;
        beginInsertRows({}, first, last);
        rows_ += change.count;
        endInsertRows();
    } else {
        if (last >= rowCount()) return false;
        beginRemoveRows({}, first, last);
        rows_ -= change.count;
        endRemoveRows();
    }
    return true;
}

bool GridTableModel::Apply(const controls::GridChanges& changes) {
    const bool sameShape =
        cols_ == grid_.Cols() && fixedRows_ == grid_.FixedRows() && fixedCols_ == grid_.FixedCols();
    if (!changes.reshaped && sameShape) {
        bool replayed = true;
        for (const controls::RowsChange& change : changes.rows)
            if (!(replayed = Replay(change))) break;
        // A replay that ends on another row count than the grid's is not trusted; the reset below
        // replaces it.
        if (replayed && rows_ == grid_.Rows()) return false;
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
