/*
 * Turns the assignments fetched from the server library into unchanged grid rows, in the same
 * order.
 */
#include "assign/AssignmentRows.h"

namespace tessarin::assign {

AssignmentRows SavedRows(const std::vector<std::shared_ptr<ormalind::RuleAssignment>>& list) {
    AssignmentRows rows;
    rows.reserve(list.size());
    for (const auto& a : list) rows.push_back({a, RowState::Saved});
    return rows;
}

}  // namespace tessarin::assign
