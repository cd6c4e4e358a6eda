#pragma once

#include <QString>

#include "ormalind/BarCodeSet.h"
#include "ormalind/DataSourceTypes.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// What an edit changed, as the user sees it: one line per value that differs, "caption：old →
// new", with the names of stock items, rules, vendors, warehouses, positions and units rather
// than their codes (a code without a name stays as it is). Empty when nothing differs.
QString ChangedValues(db::Connection& connection, const DataSourceTypes& types,
                      const BarCodeSet& before, const BarCodeSet& after);

}  // namespace tessarin::ormalind
