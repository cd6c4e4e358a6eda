#pragma once

#include "barcodeserver/BarCodeData.h"
#include "barcodeserver/DataSourceTypes.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Takes the stock item's name, model (cInvStd) and class from Inventory; refuses a stock code
// that names no stock item.
void FillStockItem(db::Connection& connection, BarCodeData& data);
// Refuses a vendor, warehouse, position, unit or list value that is not blank and names
// nothing stored, and writes the dates as "yyyy-mm-dd" (refusing one that is no date).
void CheckReferences(db::Connection& connection, BarCodeData& data, const DataSourceTypes& types);

}  // namespace tessarin::ormalind
