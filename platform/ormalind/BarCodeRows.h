#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "db/FailureHandler.h"
#include "ormalind/BarCodeSet.h"

namespace tessarin::db {
class Connection;
class Recordset;
}  // namespace tessarin::db

namespace tessarin::ormalind {

// The columns of InventoryBarCodeSet in the order InsertBarCodeRow binds them.
extern const QString kBarCodeColumns;

// The barcode of the current row of a result that selected kBarCodeColumns.
std::shared_ptr<BarCodeSet> BarCodeSetFromRow(const db::Recordset& row);
// The values of a row in the order of kBarCodeColumns.
QVariantList BarCodeRowValues(const BarCodeSet& set);
// Writes a new row; it may go out with the commit (Connection::ExecuteLater), its failure
// handed to onFailure wherever it comes to light.
void InsertBarCodeRow(db::Connection& connection, const BarCodeSet& set,
                      const db::FailureHandler& onFailure);
// Rewrites the row stored under oldText (its text may change).
void UpdateBarCodeRow(db::Connection& connection, const QString& oldText, const BarCodeSet& set);

// A stored price as decimal text ("12.5"), empty for null.
QString PriceText(const QVariant& stored);
// The price text as a number to store (null when blank); refused when not a number.
QVariant PriceValue(const QString& price);

}  // namespace tessarin::ormalind
