#pragma once

#include "controls/Grid.h"
#include "locate/clsColumnSet.h"

namespace tessarin {

class ComponentContext;

// "栏目": offers the row-number and data columns of the set in frmTitle, each selected when
// shown; on "确定" hides (width 0) the columns deselected and shows again, at their earlier
// width (500 when that was below 50), the columns selected. The choice lives in the column set
// and the grid, so reloading the list keeps it. frmTitle is the component's one.
void ChooseShownColumns(ComponentContext& context, clsColumnSet& columnSet, controls::Grid& grid);

}  // namespace tessarin
