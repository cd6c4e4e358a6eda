#pragma once

#include <memory>
#include <vector>

#include "ormalind/RuleAssignment.h"

namespace tessarin::assign {

// What a row of the assignment grid holds against the server library; the numbers are the
// codes the grid shows in its hidden state column.
enum class RowState {
    New = 0,       // not stored yet
    Saved = 1,     // stored and unchanged
    Modified = 2,  // stored and changed since
};

// One data row of the assignment grid: the assignment as stored (none while the row is new)
// and the row's state.
struct AssignmentRow {
    std::shared_ptr<ormalind::RuleAssignment> stored;
    RowState state = RowState::New;
};

// The data rows in grid order: element i is grid row i + 1.
using AssignmentRows = std::vector<AssignmentRow>;

// The stored assignments as saved rows.
AssignmentRows SavedRows(const std::vector<std::shared_ptr<ormalind::RuleAssignment>>& list);

}  // namespace tessarin::assign
