#pragma once

#include <QFile>
#include <QStringDecoder>

#include "sheets/SheetReader.h"

namespace tessarin::sheets {

// A CSV file in UTF-8 (with or without a byte-order mark) or GB18030/GBK, told apart by
// whether the whole file is valid UTF-8. Fields are separated by commas; a quoted field may
// hold commas, doubled quotes and line ends.
class CsvReader : public SheetReader {
public:
    explicit CsvReader(const QString& path);
    bool Next(std::vector<SheetCell>& row) override;
    qint64 RowNumber() const override { return rowNumber_; }
    QString Encoding() const override { return encoding_; }

private:
    // Whether a character is there to read, decoding more of the file when needed.
    bool Fill();

    QFile file_;
    QString encoding_;
    QStringDecoder decoder_;
    QString buffer_;
    qsizetype position_ = 0;
    qint64 rowNumber_ = 0;
};

}  // namespace tessarin::sheets
