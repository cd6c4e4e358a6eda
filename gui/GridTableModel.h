#pragma once

#include <QAbstractTableModel>
#include <span>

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

    // Brings the table in step with the grid's changes and tells every view and proxy: rows
    // inserted and removed are announced as such, written cells as changed data (captions and
    // row headers as changed header data), new settings as changed alignments; a changed shape
    // (columns, fixed counts, row changes that cannot be replayed) resets the table. Answers
    // whether the table was reset.
    bool Apply(const controls::GridChanges& changes);

    int GridRow(int tableRow) const { return tableRow + fixedRows_; }
    int GridCol(int tableCol) const { return tableCol + fixedCols_; }
    int TableRow(int gridRow) const { return gridRow - fixedRows_; }
    int TableCol(int gridCol) const { return gridCol - fixedCols_; }

private:
    bool InGrid(int row, int col) const;
    // The grid row that table row shows now: while row changes are replayed the table is
    // behind the grid, by the changes still ahead (-1: a row the grid no longer has).
    int SourceRow(int tableRow) const;
    bool Replay(std::span<const controls::RowsChange> changes);  // the first of them
    void AnnounceCells(const controls::CellRange& block);
    void AnnounceSettings();

    controls::Grid& grid_;
    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    std::span<const controls::RowsChange> ahead_;
};

// Qt's alignment of a grid alignment code (1 left, 4 centre, 7 right; others left).
Qt::Alignment QtAlignmentOf(int gridAlignment);

}  // namespace tessarin::gui
