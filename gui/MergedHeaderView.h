#pragma once

#include <QHeaderView>

#include "controls/Grid.h"

namespace tessarin::gui {

// The column header of a grid view when the grid has several fixed rows or merges its cells:
// one band per fixed row, and a block of header cells that the grid merges (the same text
// along a row or down a column) drawn once over its whole extent, its text centred.
class MergedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    MergedHeaderView(controls::Grid& grid, QWidget* parent);

    // The block's rectangle on the viewport, for the header cell (row, col) of the grid.
    QRect BlockRect(int row, int col) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool DrawsBands() const;
    // The top of a fixed row on the viewport; FixedRows gives the bottom of the last.
    int RowTop(int row) const;
    int SectionOf(int col) const { return col - grid_.FixedCols(); }

    controls::Grid& grid_;
};

}  // namespace tessarin::gui
