/*
 * Turns a label's template and values into drawing, with text and symbols placed in dots at a
 * given resolution. DrawLabel walks the fields: a symbol is encoded, given a whole-dot module,
 * aligned and drawn, while text is composed, shrunk to its field's width and painted. The
 * functions share no state; millimetres become dots through the dotsPerMm the caller hands in. A
 * symbol that cannot be encoded or does not fit raises an error out of DrawLabel, leaving the
 * fields before it already painted.
 */
#include "gui/labels/LabelDrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/Assert.h"
#include "gui/Fonts.h"

namespace tessarin::gui {

using labels::Alignment;
using labels::FieldKind;
using labels::LabelField;
using labels::LabelValues;
using labels::SymbolChoice;

namespace {

constexpr double kMmPerPoint = 25.4 / 72;
// Text stops shrinking here even when it is still too wide.
constexpr double kSmallestPoints = 3;

// SymbolData answers the barcode unchanged unless the rule is GS1, so a difference marks a GS1
// label.
bool IsGs1(const LabelValues& values) {
    return SymbolData(values) != values.barCode;
}

Qt::Alignment QtAlignmentOf(Alignment alignment) {
    switch (alignment) {
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

}  // namespace

QString SymbolData(const LabelValues& values) {
    return SymbolDataFor(values.barCode, values.printedType);
}

std::optional<BarcodeSymbol> FieldSymbol(const LabelField& field, const LabelValues& values) {
    Symbology symbology = SymbologyFor(values.barCode, values.printedType);
    // An override has to keep the GS1 form, since Encode is handed the bracketed element string
    // for such labels.
    if (field.symbol == SymbolChoice::DataMatrix)
        symbology = IsGs1(values) ? Symbology::Gs1DataMatrix : Symbology::DataMatrix;
    if (field.symbol == SymbolChoice::QrCode)
        symbology = IsGs1(values) ? Symbology::Gs1Qr : Symbology::QrCode;
    return BarcodeSymbol::Encode(SymbolData(values), symbology);
}

QString FieldText(const LabelField& field, const LabelValues& values) {
    switch (field.kind) {
        case FieldKind::Symbol:
            return {};
        case FieldKind::BarCodeText:
            return values.barCode;
        case FieldKind::Gs1Text:
            return IsGs1(values) ? HumanReadableOf(SymbolData(values),
                                                   SymbologyFor(values.barCode, values.printedType))
                                 : values.barCode;
        case FieldKind::Column: {
            // With a caption, an empty column still prints the caption and its colon; without one
            // the text is empty and nothing is drawn.
            const QString text = values.Column(field.column);
            return field.caption
                       ? labels::InfoOf(field.column).caption + QStringLiteral("：") + text
                       : text;
        }
    }
    return {};
}

QFont FieldFont(const LabelField& field, const QString& text, double dotsPerMm) {
    QFont font = DocumentFont(QStringLiteral("宋体"), field.fontPoints, false, false);
    // Tries sizes half a point apart, starting at the template's own. At 300 dpi (11.811 dots a
    // millimetre) 10 points give 41.67, so 42 pixels; if that is too wide, 9.5 points give 39.58,
    // so 40. The loop ends at the latest when another step would fall below the smallest size.
    for (double points = field.fontPoints;; points -= 0.5) {
        // A pixel size ties the font to dotsPerMm instead of the paint device's own resolution. Qt
        // refuses a pixel size of zero, hence the lower bound.
        font.setPixelSize(std::max(1, int(std::lround(points * kMmPerPoint * dotsPerMm))));
        if (points - 0.5 < kSmallestPoints ||
            QFontMetricsF(font).horizontalAdvance(text) <= field.width * dotsPerMm)
            return font;
    }
}

void DrawFieldText(QPainter& painter, const LabelField& field, const QString& text,
                   const QRectF& box, double dotsPerMm) {
    if (text.isEmpty()) return;
    painter.setFont(FieldFont(field, text, dotsPerMm));
    painter.setPen(Qt::black);
    painter.drawText(box, QtAlignmentOf(field.alignment) | Qt::AlignVCenter | Qt::TextDontClip,
                     text);
}

std::optional<int> ModuleDots(const BarcodeSymbol& symbol, const LabelField& field,
                              double dotsPerMm) {
    double fit = field.width * dotsPerMm / symbol.Modules();
    // A symbol without module rows is limited by the width alone; its bars take the height
    // DrawLabel passes.
    if (symbol.ModuleRows() > 0)
        fit = std::min(fit, field.height * dotsPerMm / symbol.ModuleRows());
    // Rounded down so that modules are equal whole dots and the symbol stays inside its field: 40
    // mm at 203 dpi are 319.7 dots, which for 123 modules gives 2.6, so 2 dots and a symbol 246
    // dots wide.
    const int dots = int(std::floor(fit));
    if (dots < 1) return std::nullopt;
    return dots;
}

BarcodeSymbol RequiredSymbol(const LabelField& field, const LabelValues& values) {
    auto symbol = FieldSymbol(field, values);
    if (!symbol) RaiseError(QStringLiteral("条码“%1”不能画成符号").arg(values.barCode.trimmed()));
    return *symbol;
}

int FittedModuleDots(const BarcodeSymbol& symbol, const labels::LabelTemplate& label,
                     const LabelField& field, const LabelValues& values, double dotsPerMm) {
    const auto dots = ModuleDots(symbol, field, dotsPerMm);
    if (dots) return *dots;
    RaiseError(QStringLiteral("条码“%1”的符号放不进标签模板“%2”的符号字段：在%3 dpi下至少需要 %4 "
                              "毫米宽，字段只有 %5 毫米；请加宽字段或改用二维码")
                   .arg(values.barCode.trimmed(), label.name)
                   .arg(int(std::lround(dotsPerMm * 25.4)))
                   .arg(symbol.Modules() / dotsPerMm, 0, 'f', 1)
                   .arg(field.width, 0, 'f', 1));
}

double AlignedLeft(const LabelField& field, double widthDots, double dotsPerMm) {
    // Counted from the label's left edge, without the origin that DrawLabel adds. At 10 dots a
    // millimetre, a field at 5 mm that is 40 mm wide leaves 100 dots free beside a 300-dot symbol,
    // which starts at 50, 100 or 150 for left, centre or right.
    const double free = field.width * dotsPerMm - widthDots;
    switch (field.alignment) {
        case Alignment::Center:
            return field.x * dotsPerMm + free / 2;
        case Alignment::Right:
            return field.x * dotsPerMm + free;
        case Alignment::Left:
            break;
    }
    return field.x * dotsPerMm;
}

void DrawLabel(QPainter& painter, const labels::LabelTemplate& label, const LabelValues& values,
               QPointF origin, double dotsPerMm) {
    for (const LabelField& field : label.fields) {
        const QRectF box(origin.x() + field.x * dotsPerMm, origin.y() + field.y * dotsPerMm,
                         field.width * dotsPerMm, field.height * dotsPerMm);
        if (field.kind != FieldKind::Symbol) {
            DrawFieldText(painter, field, FieldText(field, values), box, dotsPerMm);
            continue;
        }
        const BarcodeSymbol symbol = RequiredSymbol(field, values);
        const int module = FittedModuleDots(symbol, label, field, values, dotsPerMm);
        const double left = AlignedLeft(field, symbol.Modules() * module, dotsPerMm);
        symbol.Draw(painter, QPointF(origin.x() + left, box.top()), module, box.height());
    }
}

QImage LabelImage(const labels::LabelTemplate& label, const LabelValues& values, int dpi) {
    const double dotsPerMm = dpi / 25.4;
    QImage image(int(std::lround(label.page.labelWidth * dotsPerMm)),
                 int(std::lround(label.page.labelHeight * dotsPerMm)), QImage::Format_RGB32);
    // Stored so that the image keeps the label's physical size: 300 dpi becomes 11811 dots a
    // metre.
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    // A new QImage holds uninitialised pixels, so the ground must be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawLabel(painter, label, values, QPointF(0, 0), dotsPerMm);
    return image;
}

}  // namespace tessarin::gui
