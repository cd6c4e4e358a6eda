#pragma once

#include "core/Export.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Adds GS1 traceability to a demo account whose demo barcodes exist: a class of medical
// devices with a few stock items, a GS1-128 rule (GTIN, expiry date, batch, serial) and a GS1
// DataMatrix rule (GTIN, production and expiry date, batch, serial) assigned to them, and a few
// barcodes of each item. Refused when the GS1 demo rules already exist.
TESSARIN_EXPORT void CreateDemoGs1Barcodes(db::Connection& connection);

}  // namespace tessarin::ormalind
