#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <optional>

#include "gui/printing/BarcodeSymbol.h"
#include "labels/LabelTemplate.h"
#include "labels/LabelValues.h"

class QPainter;
class QImage;

namespace tessarin::gui {

// The symbol a field prints for a label: the rule's symbology, or the DataMatrix or QR Code the
// field asks for (their GS1 forms for a GS1 rule). None when nothing can encode the text.
std::optional<BarcodeSymbol> FieldSymbol(const labels::LabelField& field,
                                         const labels::LabelValues& values);
// What the symbol of the label encodes: the barcode text, or a GS1 rule's bracketed element
// string.
QString SymbolData(const labels::LabelValues& values);
// The text a field other than a symbol prints.
QString FieldText(const labels::LabelField& field, const labels::LabelValues& values);

// The font of a field's text at a resolution, shrunk until the text fits the field's width:
// nothing is cut.
QFont FieldFont(const labels::LabelField& field, const QString& text, double dotsPerMm);
// Draws a field's text into its box (in dots) with its alignment.
void DrawFieldText(QPainter& painter, const labels::LabelField& field, const QString& text,
                   const QRectF& box, double dotsPerMm);

// The module width in whole dots for a symbol in a field, at least one dot; none when even one
// dot a module does not fit.
std::optional<int> ModuleDots(const BarcodeSymbol& symbol, const labels::LabelField& field,
                              double dotsPerMm);
// The module width in whole dots for a field's symbol of a label, refused in Chinese when the
// symbol cannot be encoded or does not fit its field at one dot a module: a label is never
// printed without its symbol.
int FittedModuleDots(const BarcodeSymbol& symbol, const labels::LabelTemplate& label,
                     const labels::LabelField& field, const labels::LabelValues& values,
                     double dotsPerMm);
// The field's symbol, refused in Chinese when nothing can encode the barcode.
BarcodeSymbol RequiredSymbol(const labels::LabelField& field, const labels::LabelValues& values);
// Where a symbol of `widthDots` starts inside its field, by the field's alignment.
double AlignedLeft(const labels::LabelField& field, double widthDots, double dotsPerMm);

// Draws one label with its top left corner at `origin`; one painter unit is one dot of
// dotsPerMm.
void DrawLabel(QPainter& painter, const labels::LabelTemplate& label,
               const labels::LabelValues& values, QPointF origin, double dotsPerMm);

// One label alone as an image of its size at a resolution (white ground).
QImage LabelImage(const labels::LabelTemplate& label, const labels::LabelValues& values, int dpi);

}  // namespace tessarin::gui
