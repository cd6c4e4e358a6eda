#pragma once

#include <QDataStream>
#include <QString>
#include <QTemporaryFile>

namespace tessarin::ormalind {
class BarCodeSetManager;
}

namespace tessarin::labels {

// The barcodes a label job has written, kept in a temporary file as they come, so that a job
// of any length holds none of them in memory. Once the labels are out they go into each
// barcode's history as printed.
class PrintedBarcodes {
public:
    PrintedBarcodes();
    void Add(const QString& barCode, const QString& stockCode);
    int Count() const { return count_; }
    // Records every barcode added as printed, a transaction for each thousand.
    void Record(ormalind::BarCodeSetManager& barcodes);

private:
    QTemporaryFile file_;
    QDataStream out_;
    int count_ = 0;
};

}  // namespace tessarin::labels
