#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace tessarin::gui {

// The symbologies the printed barcodes use. QR Code carries the texts that no linear
// symbology can give back exactly (characters outside printable ASCII). The GS1 ones encode a
// GS1 element string, given bracketed ("[01]…[17]…").
enum class Symbology {
    Code128,
    Code39,
    Ean13,
    Ean8,
    UpcA,
    Itf14,
    QrCode,
    DataMatrix,  // a label's square symbol in place of its rule's linear one
    Gs1_128,
    Gs1DataMatrix,
    Gs1Qr
};

// The symbology of a rule's barcode type ("EAN-13", "Code 39", ...); 自定义条码 and any other
// type print as Code 128.
Symbology SymbologyOfBarCodeType(const QString& barCodeType);
// Without a rule at hand: a digit text of an EAN-13, EAN-8, UPC-A or ITF-14 length whose last
// digit is its GS1 check digit prints in that symbology, any other text as Code 128.
Symbology SymbologyOfText(const QString& text);
// The symbology of a barcode of a rule of the type, or by the text when the type is unknown
// (empty).
Symbology SymbologyFor(const QString& text, const QString& barCodeType);
// What the symbol of a barcode of the printed type encodes: the bracketed element string of a
// GS1 type, the barcode text itself otherwise.
QString SymbolDataFor(const QString& text, const QString& barCodeType);
// The line printed under a symbol: "(01)…(17)…" for a GS1 symbol's data, the data otherwise.
QString HumanReadableOf(const QString& data, Symbology symbology);

// One encoded barcode symbol: its bars (or, for QR Code, its dark squares) in modules, drawn
// at any module width. Encoding goes through libzint; a text the symbology cannot hold falls
// back to Code 128, and a text Code 128 cannot hold either to QR Code, so every printed symbol
// gives back exactly its text.
class BarcodeSymbol {
public:
    // None for an empty text or one too long for any symbol.
    static std::optional<BarcodeSymbol> Encode(const QString& text, Symbology symbology);

    Symbology symbology() const { return symbology_; }
    // Width in modules, quiet zones included.
    int Modules() const { return modules_; }
    // Height in modules of a two-dimensional symbol, quiet zones included; 0 for bars, which
    // take any height.
    int ModuleRows() const { return rows_; }
    // Draws the symbol, quiet zones included, from the top left corner at a module width; bars
    // are barHeight high (a two-dimensional symbol is ModuleRows() modules high).
    void Draw(QPainter& painter, QPointF topLeft, double moduleWidth, double barHeight) const;

private:
    struct Mark {
        double left;  // in modules
        double top;   // in modules; bars: 0
        double width;
        double height;  // in modules; bars: 0, the whole bar height
    };
    Symbology symbology_ = Symbology::Code128;
    int modules_ = 0;
    int rows_ = 0;
    std::vector<Mark> marks_;
};

// The module width, in the painter's units, for a symbol to fit a box: a whole number of device
// pixels (sharp bars at the device's resolution), at least `minimumPixels`. None when even the
// minimum does not fit.
std::optional<double> ModuleWidthFor(const BarcodeSymbol& symbol, QSizeF available,
                                     double pixelsPerUnit, int minimumPixels = 2);

}  // namespace tessarin::gui
