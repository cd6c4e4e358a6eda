#pragma once

#include <QString>

namespace tessarin::controls {

// Read-only rows that a grid shows without copying them (Grid::LoadRows): the grid asks for a
// field's text only when the cell is read, and copies a row into cells of its own only when
// one of its cells is written. The texts must not change while a grid shows them.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    virtual int RowCount() const = 0;
    // The text of one field of a row; rows and fields count from 0.
    virtual QString Text(int row, int field) const = 0;
};

// What a column map gives a grid column that shows no field of the source: empty cells.
constexpr int kNoField = -1;

}  // namespace tessarin::controls
