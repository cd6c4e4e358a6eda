#pragma once

#include <QDate>
#include <QString>

namespace tessarin::barcodes {

// The list condition of pick mode: barcodes that are not retired and whose stock item has no
// end date or one after the login date. A host filter that is not blank comes first, in
// parentheses of its own, so that an OR at its top level cannot widen the restriction.
QString PickCondition(const QString& hostFilter, const QDate& loginDate);

}  // namespace tessarin::barcodes
