#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "gui/printing/BarcodeSymbol.h"
#include "gui/printing/PrintLayoutDocument.h"

class QPainter;
class QSettings;

namespace tessarin::gui {

// The barcode type of the rule of a printed barcode text ("EAN-13", ...), or empty when
// unknown: the symbology is then chosen by the text.
using BarcodeTypeOf = std::function<QString(const QString& barCode)>;

// The symbols above the texts of a print's barcode column (the column captioned "条形码"):
// which column, the room each row needs and the width the column needs so that every symbol
// fits at a module a 300 dpi printer draws sharply. Lengths in tenths of a millimetre.
class PrintedSymbols {
public:
    // The setting "Print/BarcodeSymbols" (default on) switches the symbols on.
    static bool EnabledIn(QSettings& settings);

    PrintedSymbols(const PrintLayoutDocument& document, const BarcodeTypeOf& typeOf);

    // The barcode column, or -1 when the print has none (or no row holds a barcode).
    int Column() const { return column_; }
    // The height of the symbol band above the text of a data row's barcode cell; 0 when the
    // row's cell is empty.
    int BandHeight(int row) const;
    // The narrowest the barcode column may be printed.
    int MinimumColumnWidth() const { return minimumWidth_; }
    // Draws the row's symbol centred in the band, a rectangle in device pixels; `dpi` is the
    // device's resolution.
    void Paint(QPainter& painter, int row, const QRectF& band, double dpi) const;

private:
    struct RowSymbol {
        Symbology symbology = Symbology::Code128;
        QString data;     // what the symbol encodes
        int modules = 0;  // 0: nothing to draw
        int moduleRows = 0;
    };
    const PrintLayoutDocument& doc_;
    int column_ = -1;
    int minimumWidth_ = 0;
    std::vector<RowSymbol> rows_;
};

}  // namespace tessarin::gui
