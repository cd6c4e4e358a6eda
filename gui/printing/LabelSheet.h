#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "gui/printing/BarcodeSymbol.h"
#include "labels/LabelTemplate.h"

class QSettings;

namespace tessarin::gui {

// One label: the barcode as a symbol above its text, then the stock code and name.
struct BarcodeLabel {
    QString barCode;
    Symbology symbology = Symbology::Code128;
    QString stockCode;
    QString stockName;
    QString symbolData;  // what the symbol encodes when it is not the barcode text (GS1 data)
};

// The label of a barcode of a printed barcode type (see SymbologyFor).
BarcodeLabel LabelOf(const QString& barCode, const QString& barCodeType, const QString& stockCode,
                     const QString& stockName);

// Where the labels sit on an A4 sheet, in millimetres. The defaults are a common sheet of
// 3 × 8 labels of 70 × 37 mm.
struct LabelSheetLayout {
    double labelWidth = 70;
    double labelHeight = 37;
    int columns = 3;
    int rows = 8;
    double leftMargin = 0;
    double topMargin = 0.5;
    double padding = 3;  // inside each label

    int LabelsPerPage() const { return columns * rows; }
    // The layout of the settings group "Labels" (Width, Height, Columns, Rows, LeftMargin,
    // TopMargin, in millimetres), each missing or unusable value at its default.
    static LabelSheetLayout FromSettings(QSettings& settings);
    // Refuses a layout whose labels do not fit on A4 or are too small to hold a symbol.
    void Check() const;
};

// The sheet as a label template: the layout's A4 sheet of labels, each with the symbol above
// the barcode's text (a GS1 rule's "(01)…" text), the stock code and name below, inside the
// layout's padding.
labels::LabelTemplate SheetTemplateOf(const LabelSheetLayout& layout);

// The labels of a printed list: one per row with a barcode in the column captioned "条形码",
// with the stock code and name of the columns "存货编码" and "存货名称" where the list has them;
// typeOf (optional) gives each barcode's rule type. Empty when the list has no barcode column.
std::vector<BarcodeLabel> LabelsOfList(const QStringList& captions,
                                       const std::vector<QStringList>& rows,
                                       const std::function<QString(const QString&)>& typeOf);

// Writes the labels, a page per LabelsPerPage(), into a PDF file; progress (optional) is told
// each page done and the page count. Refused when the file cannot be written.
void WriteLabelSheet(const QString& pdfPath, const std::vector<BarcodeLabel>& labels,
                     const LabelSheetLayout& layout,
                     const std::function<void(int, int)>& progress = {});

}  // namespace tessarin::gui
