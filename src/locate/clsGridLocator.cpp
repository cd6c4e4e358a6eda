/*
 * Walks the bound grid row by row from a start row that InitLocator derives from the chosen
 * direction, and gives out one matching cell per LocateNext. FindInRow examines a single row and
 * calls Advance once that row has nothing more to give. When every column is searched, colPos
 * remembers where in the row to resume. LocateNext finds nothing until InitLocator has stored an
 * option.
 */
#include "locate/clsGridLocator.h"

#include "core/Assert.h"

namespace tessarin {

void clsGridLocator::InitLocator(std::shared_ptr<clsColumnSet> set,
                                 std::shared_ptr<clsLocateOption> option) {
    Assert(option != nullptr, QString());
    Assert(grid_ != nullptr, QStringLiteral("定位对象没有绑定表格"));
    int row = 1;  // the first data row of a grid with one header row
    switch (option->oriention) {
        case LocateOrientation::All:
            break;
        case LocateOrientation::Down:
            // The current row is itself searched. With the cursor on header row 0 of a grid with
            // one fixed row, the search starts at row 1.
            row = std::max(grid_->Row(), grid_->FixedRows());
            break;
        case LocateOrientation::Up:
            row = grid_->Row();
            break;
    }
    locOption = std::move(option);
    columnSet = std::move(set);
    curRow = row;
    colPos = 1;
}

void clsGridLocator::Advance() {
    curRow += locOption->oriention == LocateOrientation::Up ? -1 : 1;
    colPos = 1;
}

bool clsGridLocator::Matches(const clsColumn& column) const {
    return grid_->TextMatrix(curRow, column.Index)
        .contains(locOption->locValue, Qt::CaseInsensitive);
}

clsGridLocator::Hit clsGridLocator::FindInRow() {
    // Read before Advance changes curRow, so that the hit names the row examined.
    const int row = curRow;
    if (const auto& only = locOption->locColumn) {
        const bool hit = Matches(*only);
        Advance();
        return hit ? Hit{only, row} : Hit{};
    }
    if (columnSet) {
        clsColumns& columns = columnSet->Columns();
        for (int position = colPos; position <= columns.Count(); ++position) {
            const auto& column = columns.Item(position);
            if (!column->IsSearchable() || !Matches(*column)) continue;
            // curRow stays, so the next call goes on in the same row: after a hit at position 2 it
            // begins at position 3.
            colPos = position + 1;
            return Hit{column, row};
        }
    }
    Advance();
    return Hit{};
}

bool clsGridLocator::InDataRows() const {
    return curRow >= grid_->FixedRows() && curRow < grid_->Rows();
}

bool clsGridLocator::LocateNext() {
    if (!locOption || grid_ == nullptr) return false;
    while (InDataRows()) {
        const Hit hit = FindInRow();
        if (!hit.column) continue;
        // The found cell becomes the current cell, so the grid shows it selected and in view.
        grid_->SetCol(hit.column->Index);
        grid_->SetRow(hit.row);
        grid_->SetColSel(hit.column->Index);
        grid_->SetRowSel(hit.row);
        return true;
    }
    return false;
}

}  // namespace tessarin
