#pragma once

#include <QString>

namespace tessarin::lookups {

// The host's record rights as IN-list bodies. The list becomes part of a statement, so each
// element is checked and anything else is refused.

// Stock items: whole numbers ("12,15,20").
QString CheckedIidList(const QString& recordRights);
// Warehouses: quoted codes ("'01','03'") or plain ones, each written here again as a literal.
QString CheckedCodeList(const QString& warehouseRights);

}  // namespace tessarin::lookups
