#pragma once

#include <span>

#include "controls/Grid.h"

namespace tessarin {

// The column alignment the grid has of its own (left); a spec with it leaves the column as is.
inline constexpr int kGridAlignment = 0;

// One column of a window's grid as the window designs it. Fields left out keep what a new
// column of the grid has.
struct ColumnSpec {
    const char16_t* caption = u"";
    int width = -1;  // twips; 0 hides the column, -1 the grid's default width
    int alignment = kGridAlignment;
    int styleSize = 0;  // SetColumnStyle's arguments
    int referenceKind = controls::kReferenceNone;
    int inputKind = controls::kInputText;
    int maxLength = 0;  // 0: no limit
};

// Sets the grid up from its column table: one fixed caption row and one fixed column, a column
// per entry of the table with its caption in row 0, width, alignment, style and length, and every
// caption centred. The cursor does not move, so no EnterCell is raised.
void ApplyColumns(controls::Grid& grid, std::span<const ColumnSpec> columns);

// Centres the caption of every column (the cells of row 0) without moving the cursor.
void CentreCaptions(controls::Grid& grid);

}  // namespace tessarin
