/*
 * Turns a column table into grid settings through setters that address a row or column directly,
 * first growing an empty grid to one row so that the captions have a row 0.
 */
#include "frame/ColumnSpec.h"

namespace tessarin {

void ApplyColumns(controls::Grid& grid, std::span<const ColumnSpec> columns) {
    grid.SetCols(int(columns.size()));
    if (grid.Rows() < 1) grid.SetRows(1);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    for (int c = 0; c < int(columns.size()); ++c) {
        const ColumnSpec& spec = columns[std::size_t(c)];
        grid.SetTextMatrix(0, c, QString::fromUtf16(spec.caption));
        grid.SetColWidth(c, spec.width);
        // The default is skipped, so a column aligned earlier keeps its alignment when its spec
        // says 0.
        if (spec.alignment != kGridAlignment) grid.SetColAlignment(c, spec.alignment);
        grid.SetColumnStyle(c, spec.styleSize, spec.referenceKind, spec.inputKind);
        grid.SetColMaxLength(c, spec.maxLength);
    }
    CentreCaptions(grid);
}

void CentreCaptions(controls::Grid& grid) {
    if (grid.Rows() < 1) return;
    for (int c = 0; c < grid.Cols(); ++c) grid.SetCellAlignmentAt(0, c, controls::kAlignCentre);
}

}  // namespace tessarin
