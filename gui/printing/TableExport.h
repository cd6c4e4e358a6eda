#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tessarin::gui {

// A table to export: the caption row, the data rows and the printed column widths (tenths of
// a millimetre, used for the spreadsheet's column widths).
struct ExportTable {
    QString sheetName;
    QStringList captions;
    std::vector<QStringList> rows;
    std::vector<int> widths;
};

// A minimal Office Open XML workbook with one sheet of inline strings, the caption row bold.
QByteArray XlsxWorkbook(const ExportTable& table, const std::function<void(int)>& rowDone = {});
// UTF-8 with a byte-order mark, CRLF line ends, fields quoted where needed.
QByteArray CsvText(const ExportTable& table, const std::function<void(int)>& rowDone = {});

// The spreadsheet name of a column from 0: A, B, ..., Z, AA, ...
QString ColumnName(int col);

}  // namespace tessarin::gui
