#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tessarin::gui {

// A table to export: the caption row, the data rows and the printed column widths (tenths of
// a millimetre).
struct ExportTable {
    QString sheetName;
    QStringList captions;
    std::vector<QStringList> rows;
    std::vector<int> widths;
};

// Writes an Excel workbook of one sheet, the caption row bold, through libxlsxwriter in its
// constant-memory mode (each row goes to disk as it is written). A column whose every cell
// reads as a number (SpreadsheetNumber) holds numbers, one whose every cell is a date
// ("yyyy-mm-dd") holds dates shown so; any other column, codes among them, holds texts. Each
// column is as wide as its caption and texts need, within limits. The file appears whole or not at all; a failure raises the component's error.
// rowDone (optional) is told the rows written.
void WriteXlsxWorkbook(const ExportTable& table, const QString& path,
                       const std::function<void(int)>& rowDone = {});
// UTF-8 with a byte-order mark, CRLF line ends, fields quoted where needed.
QByteArray CsvText(const ExportTable& table, const std::function<void(int)>& rowDone = {});

// The number a cell's text stands for, or none when the text is no plain number or reads as
// a code: leading zeros ("00012"), a plus sign, blanks, more than 10 digits before the point
// (barcodes such as EAN-13 or ITF-14) or more digits than a spreadsheet number keeps (15).
std::optional<double> SpreadsheetNumber(const QString& text);

}  // namespace tessarin::gui
