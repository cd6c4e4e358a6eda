#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace tessarin::sheets {

// One cell as the file holds it: its text, and whether a spreadsheet stored it as a number
// (then `text` is the number as the file wrote it, such as "6901234567892" or "4.5E-3").
struct SheetCell {
    QString text;
    bool number = false;
};

// The rows of a CSV file or of the first sheet of an XLSX workbook, one at a time: what is
// read is never kept, so a file of any length takes the same memory.
class SheetReader {
public:
    virtual ~SheetReader() = default;
    // The next row, or false at the end. Cells missing at the end of a row are left out.
    virtual bool Next(std::vector<SheetCell>& row) = 0;
    // The row number of the row Next gave last, counted from 1 as a spreadsheet shows it.
    virtual qint64 RowNumber() const = 0;
    // What the file was read as: "UTF-8", "GB18030" (GBK is part of it) or "XLSX".
    virtual QString Encoding() const = 0;
};

// Opens an .xlsx workbook or a CSV file (any other name); raises the component's error with a
// Chinese message when the file cannot be opened or is no workbook.
std::unique_ptr<SheetReader> OpenSheet(const QString& path);

// The whole number a number cell stands for, written as its digits, or empty when the number
// is not whole or has more significant digits than a spreadsheet keeps (15), so that its
// digits are not known exactly.
QString ExactDigits(const QString& numberText);

}  // namespace tessarin::sheets
