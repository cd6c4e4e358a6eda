#pragma once

#include <memory>

#include "controls/Grid.h"
#include "locate/clsLocator.h"

namespace tessarin {

// Finds the grid cells whose text contains the text looked for, case-insensitively, one hit
// per LocateNext, and selects each. The search position is the locator's own: moving the
// grid's cursor between calls does not move it. There is no wrap-around.
class clsGridLocator : public clsLocator {
public:
    void InitGridLocator(controls::Grid& grid) { grid_ = &grid; }
    controls::Grid* grid() const { return grid_; }

    // Refused (with an empty message) without an option; the locator then stays as it was.
    void InitLocator(std::shared_ptr<clsColumnSet> columnSet,
                     std::shared_ptr<clsLocateOption> locOption) override;
    bool LocateNext() override;

    int CurrentRow() const { return curRow; }

private:
    struct Hit {
        std::shared_ptr<clsColumn> column;
        int row = 0;
    };

    void Advance();
    bool Matches(const clsColumn& column) const;
    // Examines curRow; a hit, or a hit without a column when the row gave nothing more.
    Hit FindInRow();
    bool InDataRows() const;

    controls::Grid* grid_ = nullptr;
    std::shared_ptr<clsLocateOption> locOption;
    std::shared_ptr<clsColumnSet> columnSet;
    int curRow = 0;  // the row examined next; rows are counted in 32 bits
    int colPos = 0;  // searching every column: position in Columns (from 1) examined next
};

}  // namespace tessarin
