#pragma once

#include <QSet>
#include <QString>
#include <unordered_map>

#include "barcodeserver/BarCodeData.h"
#include "barcodeserver/DataSourceTypes.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// The stock item and codes a barcode names, checked against what is stored: one statement
// reads the stock item and looks up every code at once. What it found is remembered, so
// within one transaction each stock item and code is read once.
class StoredReferences {
public:
    StoredReferences(db::Connection& connection, const DataSourceTypes& types);

    // Takes the stock item's name, model (cInvStd) and class from Inventory, writes the dates
    // as "yyyy-mm-dd" and trims the codes. Refuses a stock code that names no stock item, a
    // date that is no date, and a vendor, warehouse, position, unit or list value that is not
    // blank and names nothing stored.
    void Complete(BarCodeData& data);

private:
    struct StockNames {
        QString name, model, classCode, className;
    };
    struct Reference;
    std::vector<Reference> ReferencesOf(const BarCodeData& data) const;
    void Read(const BarCodeData& data, const std::vector<Reference>& references);

    db::Connection& connection_;
    const DataSourceTypes& types_;
    std::unordered_map<QString, StockNames> stock_;
    QSet<QString> found_;  // the references found, as their keys
};

}  // namespace tessarin::ormalind
