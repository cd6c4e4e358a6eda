#pragma once

#include <vector>

namespace tessarin::controls {

// A block of cells, corners included.
struct CellRange {
    int Row1 = 0;
    int Col1 = 0;
    int Row2 = 0;
    int Col2 = 0;
    bool operator==(const CellRange&) const = default;
};

// Rows inserted or removed at once.
struct RowsChange {
    enum class Kind { Inserted, Removed };
    Kind kind;
    int first;
    int count;
    bool operator==(const RowsChange&) const = default;
};

// What changed in a grid since a view last took the changes, so that the view redraws only
// that: rows inserted and removed (in order), settings of columns and rows, and the block of
// cells whose texts or alignments were written.
struct GridChanges {
    // Columns or fixed counts changed, or too many row changes to replay: read all anew.
    bool reshaped = false;
    std::vector<RowsChange> rows;
    bool settings = false;  // widths, alignments, input kinds, heights, merging
    bool cells = false;
    CellRange block;  // the written cells (after the row changes), when `cells`

    void Cell(int row, int col);
    void AllCells(int rows, int cols);
    void Rows(RowsChange change);
    bool Any() const { return reshaped || !rows.empty() || settings || cells; }
};

}  // namespace tessarin::controls
