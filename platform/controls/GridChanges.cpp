#include "controls/GridChanges.h"

#include <algorithm>
#include <climits>

namespace tessarin::controls {

namespace {
// More row changes than this between two redraws read as a reshape.
constexpr std::size_t kMostRowChanges = 64;
}  // namespace

void GridChanges::Cell(int row, int col) {
    if (!cells) {
        cells = true;
        block = {row, col, row, col};
        return;
    }
    block = {std::min(block.Row1, row), std::min(block.Col1, col), std::max(block.Row2, row),
             std::max(block.Col2, col)};
}

void GridChanges::AllCells(int rows, int cols) {
    if (rows <= 0 || cols <= 0) return;
    Cell(0, 0);
    Cell(rows - 1, cols - 1);
}

void GridChanges::Rows(RowsChange change) {
    if (change.count <= 0) return;
    // Cells written before rows moved: their rows are no longer known, so all from the first
    // moved row on count as written.
    if (cells && block.Row2 >= change.first) {
        block.Row1 = std::min(block.Row1, change.first);
        block.Row2 = INT_MAX / 2;
    }
    if (reshaped) return;
    if (rows.size() == kMostRowChanges) {
        reshaped = true;
        rows.clear();
        return;
    }
    rows.push_back(change);
}

}  // namespace tessarin::controls
