#pragma once

#include <QAbstractTableModel>

#include "controls/Grid.h"

namespace tessarin::gui {

// The scrollable cells of a grid model as a Qt table: row i is grid row FixedRows + i, column
// j grid column FixedCols + j. Cells are read from TextMatrix only when Qt draws them, so a
// grid of many rows costs nothing until it is seen. The fixed rows give the column headers
// (their texts one above the other), the fixed columns the row headers.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(controls::Grid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Brings the table in step with the grid's changes: rows inserted and removed are
    // announced as such; a changed shape (columns, fixed counts, row changes that cannot be
    // replayed) resets the table. Cells are not announced: the view repaints what it shows of
    // them. Answers whether the table was reset.
    bool Apply(const controls::GridChanges& changes);

    int GridRow(int tableRow) const { return tableRow + fixedRows_; }
    int GridCol(int tableCol) const { return tableCol + fixedCols_; }
    int TableRow(int gridRow) const { return gridRow - fixedRows_; }
    int TableCol(int gridCol) const { return gridCol - fixedCols_; }

private:
    bool InGrid(int row, int col) const;
    bool Replay(const controls::RowsChange& change);

    controls::Grid& grid_;
    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
};

// Qt's alignment of a grid alignment code (1 left, 4 centre, 7 right; others left).
Qt::Alignment QtAlignmentOf(int gridAlignment);

}  // namespace tessarin::gui
