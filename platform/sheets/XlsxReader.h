#pragma once

#include <QXmlStreamReader>
#include <memory>

#include "sheets/SharedStrings.h"
#include "sheets/SheetReader.h"
#include "sheets/ZipEntry.h"

namespace tessarin::sheets {

// The first sheet of an XLSX workbook, its XML read as a stream out of the zip file (libzip).
// The shared strings are read first into a scratch file, since the cells refer to them by
// number.
class XlsxReader : public SheetReader {
public:
    explicit XlsxReader(const QString& path);
    ~XlsxReader() override;
    bool Next(std::vector<SheetCell>& row) override;
    qint64 RowNumber() const override { return rowNumber_; }
    QString Encoding() const override { return QStringLiteral("XLSX"); }

private:
    QString FirstSheetPath();
    QByteArray ReadEntry(const QString& name);
    void ReadSharedStrings();
    void ReadCell(std::vector<SheetCell>& row, qsizetype& nextColumn);

    QString path_;
    zip* zip_ = nullptr;
    std::unique_ptr<ZipEntry> sheet_;
    QXmlStreamReader xml_;
    SharedStrings shared_;
    qint64 rowNumber_ = 0;
};

}  // namespace tessarin::sheets
