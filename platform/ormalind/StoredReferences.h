#pragma once

#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <unordered_map>

#include "ormalind/BarCodeData.h"
#include "ormalind/DataSourceTypes.h"

namespace tessarin::db {
class Connection;
class Recordset;
}  // namespace tessarin::db

namespace tessarin::ormalind {

// The stock item and codes a barcode names, checked against what is stored: one statement
// reads the stock item and looks up every code at once, with the version of what it read
// (StoreMemory). What it found is remembered until Forget, so that each stock item and code is
// read once.
class StoredReferences {
public:
    // noted is told the version read with each lookup.
    StoredReferences(db::Connection& connection, const DataSourceTypes& types,
                     std::function<void(const QVariant&)> noted);

    // Takes the stock item's name, model (cInvStd) and class from Inventory, writes the dates
    // as "yyyy-mm-dd" and trims the codes. Refuses a stock code that names no stock item, a
    // date that is no date, and a vendor, warehouse, position, unit or list value that is not
    // blank and names nothing stored.
    void Complete(BarCodeData& data);

    // For a statement that reads the references with something else in one round trip: the
    // lookup, a statement of one row or none and LookupFields() fields, with its values; then
    // TakeLookup takes the row's fields from `first` on. The data are Trimmed first.
    static QString LookupStatement(const BarCodeData& trimmed);
    static int LookupFields(const BarCodeData& trimmed);
    static BarCodeData Trimmed(BarCodeData data);
    bool Knows(const BarCodeData& trimmed) const;
    QVariantList LookupValues(const BarCodeData& trimmed) const;
    void TakeLookup(const db::Recordset& row, int first, const BarCodeData& trimmed);
    void Forget() {
        stock_.clear();
        for (auto& codes : found_) codes.clear();
    }

private:
    // The vendor, warehouse, position, unit and the ten lists, in the statement's order.
    static constexpr int kKinds = 14;
    // What a kind of code is called in messages, and the list of a list value.
    struct Kind {
        QString what;
        QString listId;
    };
    struct StockNames {
        QString name, model, classCode, className;
    };
    static std::array<const QString*, kKinds> ValuesOf(const BarCodeData& data);

    db::Connection& connection_;
    const DataSourceTypes& types_;
    std::function<void(const QVariant&)> noted_;
    std::array<Kind, kKinds> kinds_;
    std::unordered_map<QString, StockNames> stock_;
    std::array<QSet<QString>, kKinds> found_;  // the codes found, per kind
};

}  // namespace tessarin::ormalind
