#pragma once

#include <QString>
#include <functional>

#include "core/Export.h"

namespace tessarin::db {
class Connection;
}
namespace tessarin::ormalind {
class ServiceRoot;
}

namespace tessarin::admin {

// Writes a label sheet PDF of the stored barcodes that satisfy a condition over the barcode
// list's columns (blank for all), in barcode order, each in the symbology of its rule's
// barcode type, laid out as the "Labels" settings say. The condition runs as one read-only
// statement. Answers the number of labels written; with none to write, raises the
// component's error and writes no file.
// The history names this program's system user as who printed them.
TESSARIN_EXPORT int WriteBarcodeLabels(db::Connection& connection, const QString& condition,
                                       const QString& pdfPath,
                                       const std::function<void(int, int)>& progress);
// The same through the server root of a login, which the history names.
TESSARIN_EXPORT int WriteBarcodeLabels(ormalind::ServiceRoot& root, const QString& condition,
                                       const QString& pdfPath,
                                       const std::function<void(int, int)>& progress);

}  // namespace tessarin::admin
