/*
 * Spools barcode and stock code pairs to a temporary file and later reads them back into the
 * barcodes' history. All calls to Add() come first, then one Record(), which rewinds the file and
 * reads the pairs in the order written.
 */
#include "labels/PrintedBarcodes.h"

#include <vector>

#include "core/Assert.h"
#include "ormalind/BarCodeSetManager.h"

namespace tessarin::labels {

namespace {
constexpr size_t kBatch = 1000;

QString FileFailure(const QTemporaryFile& file) {
    return QStringLiteral("不能记录打印的条码：%1").arg(file.errorString());
}
}  // namespace

PrintedBarcodes::PrintedBarcodes() {
    Assert(file_.open(), FileFailure(file_));
    out_.setDevice(&file_);
}

void PrintedBarcodes::Add(const QString& barCode, const QString& stockCode) {
    out_ << barCode << stockCode;
    Assert(out_.status() == QDataStream::Ok, FileFailure(file_));
    ++count_;
}

void PrintedBarcodes::Record(ormalind::BarCodeSetManager& barcodes) {
    // Flushed first so that buffered pairs are in the file before it is read from the start.
    Assert(file_.flush() && file_.seek(0), FileFailure(file_));
    QDataStream in(&file_);
    std::vector<ormalind::HistoryTarget> batch;
    batch.reserve(kBatch);
    for (int i = 0; i < count_; ++i) {
        ormalind::HistoryTarget target;
        in >> target.barCode >> target.stockCode;
        Assert(in.status() == QDataStream::Ok, FileFailure(file_));
        batch.push_back(std::move(target));
        // The second test sends the last, partly filled batch: 2500 pairs go as 1000, 1000 and
        // 500. With nothing added the loop does not run and nothing is recorded.
        if (batch.size() == kBatch || i + 1 == count_) {
            barcodes.RecordEvents(ormalind::HistoryAction::LabelPrint, batch);
            batch.clear();
        }
    }
}

}  // namespace tessarin::labels
