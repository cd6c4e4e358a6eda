#pragma once

#include <QVariantList>
#include <vector>

#include "barcodeserver/BarCodeSet.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Writes many barcode rows fast: multi-row INSERT statements (the connection prepares each
// text once) bound per batch, for loading demo data and benchmarks. The caller holds the
// transaction.
class BarCodeRowWriter {
public:
    explicit BarCodeRowWriter(db::Connection& connection);

    void Add(const BarCodeSet& set);
    // Writes a use of the barcode by a voucher.
    void AddUsage(const QString& storedText, const QString& voucherCode, const QString& date);
    // Writes what is held.
    void Flush();

private:
    void Write(std::vector<QVariantList>& rows, int columns, const QString& head);

    db::Connection& connection_;
    std::vector<QVariantList> barCodes_;
    std::vector<QVariantList> usages_;
};

}  // namespace tessarin::ormalind
