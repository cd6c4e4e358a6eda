#pragma once

#include <QtGlobal>
#include <functional>

#include "core/Export.h"
#include "ormalind/HistoryEvent.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Fills a demo account whose reference data exists (stock items, classes, vendors, warehouses,
// units, user-defined lists) with barcode rules of several shapes (stock code + date + serial;
// vendor + batch + serial; an EAN-13 rule of country prefix, date, serial and check digit; free
// items with unit price; one rule left unused), assignments on stock classes and on single items,
// and barcodeCount barcodes composed by their rules, some retired and some used by vouchers.
// Written in batches, one transaction each; progress is reported every few thousand barcodes and at
// the end. Refused when the demo rules already exist.
// Who the demo account's history names for what its creation stores.
HistoryActor DemoActor(QDate today);

TESSARIN_EXPORT void CreateDemoBarcodes(
    db::Connection& connection, int barcodeCount,
    const std::function<void(qint64 done, qint64 total)>& progress);

}  // namespace tessarin::ormalind
