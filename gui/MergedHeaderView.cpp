/*
 * Paints a grid's fixed rows as bands of a horizontal header, with merged cells drawn as one
 * block. Painting walks the exposed sections band by band, asks the grid for the block around each
 * cell and draws it at its top row. Grid columns count the fixed columns and sections do not, so
 * every lookup shifts between the two.
 */
#include "MergedHeaderView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace tessarin::gui {

using controls::CellRange;

MergedHeaderView::MergedHeaderView(controls::Grid& grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), grid_(grid) {}

bool MergedHeaderView::DrawsBands() const {
    return grid_.FixedRows() > 1 || grid_.MergeCells;
}

int MergedHeaderView::RowTop(int row) const {
    int total = 0;
    int above = 0;
    // With rows of 20 and 30 in a header 100 high, row 1 starts at 100 * 20 / 50 = 40, and row 2,
    // one past the last, gives 100.
    for (int r = 0; r < grid_.FixedRows(); ++r) {
        total += grid_.RowHeight(r);
        if (r < row) above += grid_.RowHeight(r);
    }
    // The rows share the header's height in the proportion of their heights.
    return total > 0 ? int((long long)height() * above / total) : 0;
}

QRect MergedHeaderView::BlockRect(int row, int col) const {
    CellRange block =
        grid_.MergeCells ? grid_.MergedRange(row, col) : CellRange{row, col, row, col};
    // Fixed columns are the row headers, not sections of this header.
    block.Col1 = std::max(block.Col1, grid_.FixedCols());
    // A merged range is cut to the fixed rows, the only ones that have a band here.
    block.Row2 = std::min(block.Row2, grid_.FixedRows() - 1);
    const int left = sectionViewportPosition(SectionOf(block.Col1));
    const int last = SectionOf(block.Col2);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    // QRect includes both corner points, hence the -1: a block from x = 100 up to a next section
    // at 180 has its right edge at 179.
    return QRect(QPoint(left, RowTop(block.Row1)), QPoint(right - 1, RowTop(block.Row2 + 1) - 1));
}

void MergedHeaderView::paintEvent(QPaintEvent* event) {
    if (!DrawsBands() || count() == 0) {
        QHeaderView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    // logicalIndexAt answers -1 where there is no section, as to the right of the last one; the
    // range then runs to the end of the header.
    const int first = std::max(0, logicalIndexAt(event->rect().left()));
    int lastShown = logicalIndexAt(event->rect().right());
    if (lastShown < 0) lastShown = count() - 1;
    for (int row = 0; row < grid_.FixedRows(); ++row) {
        int drawnUpTo = -1;  // the last grid column of the block drawn last in this row
        for (int section = first; section <= lastShown; ++section) {
            const int col = section + grid_.FixedCols();
            if (isSectionHidden(section) || col <= drawnUpTo) continue;
            const CellRange block =
                grid_.MergeCells ? grid_.MergedRange(row, col) : CellRange{row, col, row, col};
            // Set before the row test below, so the block's other columns are skipped even when it
            // is not drawn here: a block over columns 2 to 4 is handled at 2, and 3 and 4 are
            // passed over.
            drawnUpTo = block.Col2;
            if (block.Row1 < row) continue;  // drawn from the block's top row
            QStyleOptionHeader option;
            initStyleOption(&option);
            // The rectangle starts at the block's own first column, so a block that begins left of
            // the exposed area is still drawn whole with its text centred.
            option.rect = BlockRect(row, col);
            option.section = section;
            option.text = grid_.TextMatrix(block.Row1, block.Col1);
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }
}

}  // namespace tessarin::gui
