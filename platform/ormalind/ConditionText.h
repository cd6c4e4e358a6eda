#pragma once

#include <QString>

namespace tessarin::ormalind {

// The WHERE clause of a condition text handed in by a window or the host: empty for a blank
// condition, else " WHERE (condition)". A condition that could reach outside its parentheses
// (an unbalanced parenthesis, an unterminated literal, a ';', a comment, a bracketed or
// backquoted name) is refused with
// "查询条件'...'不正确".
QString WhereClause(const QString& condition);

}  // namespace tessarin::ormalind
