/*
 * Turns a text into the bars or squares of a barcode, measured in modules, and draws them at a
 * width the caller picks. A printed type or the text itself chooses the symbology; Encode then
 * checks the text against that symbology's rules, lets libzint lay it out as vector rectangles,
 * and tries a less strict symbology when either step refuses. The rectangles are copied into
 * marks, so nothing of libzint's outlives the call. A caller encodes first, asks ModuleWidthFor
 * for a module width that fits its box, and hands that width to Draw.
 */
#include "gui/printing/BarcodeSymbol.h"

#include <zint.h>

#include <QPainter>
#include <cmath>
#include <memory>

#include "ormalind/CheckDigit.h"
#include "ormalind/Gs1ElementString.h"

namespace tessarin::gui {

namespace {

constexpr int kQuietZoneModules = 10;  // each side, for the symbologies whose encoding has none
constexpr double kUnitsPerModule = 2;  // libzint's vector output at scale 1

// Whether the last digit of a digit text is the GS1 check digit of the digits before it.
bool HasGs1CheckDigit(const QString& text) {
    if (text.size() < 2) return false;
    // For 12345670 the digits 1234567, weighted 3 and 1 in turn, sum to 60, so the check digit is
    // 0 and the text passes. A null answer counts as no match.
    const QChar check = ormalind::Gs1CheckDigit(QStringView(text).chopped(1));
    return !check.isNull() && check == text.back();
}

bool IsPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    // The loop finds nothing wrong with an empty text, so it is refused here.
    return !text.isEmpty();
}

// Code 39 holds digits, capitals, blank and - . $ / + % (libzint would turn small letters
// into capitals, which a scanner would then give back).
bool IsCode39Text(const QString& text) {
    static const QString kCode39 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");
    // The search is case-sensitive: "a1" is refused, and Encode goes on to Code 128, which keeps
    // the small letter.
    for (QChar c : text)
        if (!kCode39.contains(c)) return false;
    return !text.isEmpty();
}

// Owns one libzint symbol and frees it on each way out of Encode. The vector rectangles belong to
// it, so they must be copied before it goes; a fallback call makes a symbol of its own.
struct ZintSymbol {
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol{ZBarcode_Create(),
                                                                    &ZBarcode_Delete};
};

// EAN-13 and EAN-8 share one libzint symbology, which tells them apart by length. The _CHK
// variants take the check digit as part of the input, whereas ITF-14 gets its digits without it,
// so this mapping and ZintInput must change together.
int ZintSymbologyOf(Symbology symbology) {
    switch (symbology) {
        case Symbology::Code39:
            return BARCODE_CODE39;
        case Symbology::Ean13:
        case Symbology::Ean8:
            return BARCODE_EANX_CHK;
        case Symbology::UpcA:
            return BARCODE_UPCA_CHK;
        case Symbology::Itf14:
            return BARCODE_ITF14;
        case Symbology::QrCode:
        case Symbology::Gs1Qr:
            return BARCODE_QRCODE;
        case Symbology::Gs1_128:
            return BARCODE_GS1_128;
        case Symbology::DataMatrix:
        case Symbology::Gs1DataMatrix:
            return BARCODE_DATAMATRIX;
        case Symbology::Code128:
            break;
    }
    return BARCODE_CODE128;
}

// What libzint is given: ITF-14 takes the 13 digits before the check digit and adds it itself.
std::optional<QByteArray> ZintInput(const QString& text, Symbology symbology) {
    // No value means that the symbology cannot hold the text as it stands, and Encode then falls
    // back. The lengths are tested as well as the check digit because 12345670 has a valid check
    // digit but is no EAN-13.
    switch (symbology) {
        case Symbology::Ean13:
            if (text.size() != 13 || !HasGs1CheckDigit(text)) return std::nullopt;
            break;
        case Symbology::Ean8:
            if (text.size() != 8 || !HasGs1CheckDigit(text)) return std::nullopt;
            break;
        case Symbology::UpcA:
            if (text.size() != 12 || !HasGs1CheckDigit(text)) return std::nullopt;
            break;
        case Symbology::Itf14:
            if (text.size() != 14 || !HasGs1CheckDigit(text)) return std::nullopt;
            return text.left(13).toLatin1();
        case Symbology::Code39:
            if (!IsCode39Text(text)) return std::nullopt;
            break;
        case Symbology::Code128:
            if (!IsPrintableAscii(text)) return std::nullopt;
            break;
        case Symbology::QrCode:
        case Symbology::DataMatrix:
            // UTF-8 goes with the UNICODE_MODE that Encode sets for these two symbologies; one
            // must not change without the other.
            return text.isEmpty() ? std::nullopt : std::optional(text.toUtf8());
        case Symbology::Gs1_128:
        case Symbology::Gs1DataMatrix:
        case Symbology::Gs1Qr:
            // The leading bracket opens the first application identifier, as in "[01]"; plain text
            // given with a GS1 symbology is refused here and, having no fallback, gives no symbol.
            if (!text.startsWith(u'[') || !IsPrintableAscii(text)) return std::nullopt;
            break;
    }
    // Code 39, Code 128 and GS1 texts that get this far are plain ASCII, so Latin-1 loses none of
    // their characters.
    return text.toLatin1();
}

// Linear symbologies need ten modules of quiet zone each side, QR Code four.
int QuietZoneOf(Symbology symbology) {
    switch (symbology) {
        case Symbology::Ean13:
        case Symbology::Ean8:
        case Symbology::UpcA:
            return 0;  // libzint draws their quiet zones itself
        case Symbology::QrCode:
        case Symbology::Gs1Qr:
            return 4;
        case Symbology::DataMatrix:
        case Symbology::Gs1DataMatrix:
            return 4;  // one module is the least; readers find the symbol surely with more
        default:
            return kQuietZoneModules;
    }
}

// The symbology to try when one cannot hold a text.
std::optional<Symbology> FallbackOf(Symbology symbology) {
    // The chain has to end, since Encode calls itself along it: an EAN-13 text with a Chinese
    // character goes to Code 128, then to QR Code, and stops there because QR Code has no
    // fallback.
    switch (symbology) {
        case Symbology::QrCode:
        case Symbology::Gs1_128:  // GS1 data is never drawn as some other text
        case Symbology::Gs1DataMatrix:
        case Symbology::Gs1Qr:
            return std::nullopt;
        case Symbology::Code128:
        case Symbology::DataMatrix:
            return Symbology::QrCode;
        default:
            return Symbology::Code128;
    }
}

bool IsTwoDimensional(Symbology symbology) {
    return symbology == Symbology::QrCode || symbology == Symbology::DataMatrix ||
           symbology == Symbology::Gs1DataMatrix || symbology == Symbology::Gs1Qr;
}

bool IsGs1(Symbology symbology) {
    return symbology == Symbology::Gs1_128 || symbology == Symbology::Gs1DataMatrix ||
           symbology == Symbology::Gs1Qr;
}

}  // namespace

Symbology SymbologyOfBarCodeType(const QString& barCodeType) {
    // Blanks around the type and its case do not matter: " Code 39" matches "CODE 39" below.
    const QString type = barCodeType.trimmed().toUpper();
    if (type == u"EAN-13") return Symbology::Ean13;
    if (type == u"EAN-8") return Symbology::Ean8;
    if (type == u"UPC-A") return Symbology::UpcA;
    if (type == u"ITF-14") return Symbology::Itf14;
    if (type == u"CODE 39") return Symbology::Code39;
    return Symbology::Code128;
}

Symbology SymbologyOfText(const QString& text) {
    // 12345670 becomes EAN-8 and 12345671 becomes Code 128, as its last digit is not the check
    // digit. A valid check digit at some other length also ends as Code 128.
    if (!HasGs1CheckDigit(text)) return Symbology::Code128;
    switch (text.size()) {
        case 13:
            return Symbology::Ean13;
        case 8:
            return Symbology::Ean8;
        case 12:
            return Symbology::UpcA;
        case 14:
            return Symbology::Itf14;
        default:
            return Symbology::Code128;
    }
}

Symbology SymbologyFor(const QString& text, const QString& barCodeType) {
    QString gs1Type;
    QString data;
    // The GS1 split comes first, because such a type also carries the element string and
    // SymbologyOfBarCodeType would take it for Code 128. A GS1 type other than the two named here
    // becomes a GS1 Data Matrix.
    if (ormalind::SplitGs1PrintedType(barCodeType, &gs1Type, &data)) {
        if (gs1Type == u"GS1-128") return Symbology::Gs1_128;
        return gs1Type == u"GS1 QR" ? Symbology::Gs1Qr : Symbology::Gs1DataMatrix;
    }
    return barCodeType.isEmpty() ? SymbologyOfText(text) : SymbologyOfBarCodeType(barCodeType);
}

QString SymbolDataFor(const QString& text, const QString& barCodeType) {
    QString gs1Type;
    QString data;
    // The same split as in SymbologyFor decides, so the data and the symbology of one printed type
    // belong together and should be asked for with the same arguments.
    return ormalind::SplitGs1PrintedType(barCodeType, &gs1Type, &data) ? data : text;
}

QString HumanReadableOf(const QString& data, Symbology symbology) {
    if (!IsGs1(symbology)) return data;
    QString line = data;
    // The result is for reading only: Encode needs the square brackets to accept GS1 data.
    line.replace(u'[', u'(').replace(u']', u')');
    return line;
}

std::optional<BarcodeSymbol> BarcodeSymbol::Encode(const QString& text, Symbology symbology) {
    const std::optional<QByteArray> input = ZintInput(text, symbology);
    ZintSymbol zint;
    zint_symbol* s = zint.symbol.get();
    s->symbology = ZintSymbologyOf(symbology);
    // The caller prints the readable line itself, so libzint must not add text to its output.
    s->show_hrt = 0;
    // Without this mode libzint would not read the bytes as UTF-8 characters.
    if (symbology == Symbology::QrCode || symbology == Symbology::DataMatrix)
        s->input_mode = UNICODE_MODE;
    if (IsGs1(symbology)) s->input_mode = GS1_MODE;
    const auto* bytes =
        reinterpret_cast<const unsigned char*>(input ? input->constData() : nullptr);
    // The tests run in this order because the bytes are null when there is no input. libzint's
    // warnings lie below ZINT_ERROR and count as success.
    if (!input || ZBarcode_Encode(s, bytes, int(input->size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(s, 0) >= ZINT_ERROR || s->vector == nullptr) {
        const std::optional<Symbology> fallback = FallbackOf(symbology);
        // The fallback gets the original text, not the prepared input, which for ITF-14 lacks the
        // check digit.
        return fallback ? Encode(text, *fallback) : std::nullopt;
    }
    BarcodeSymbol symbol;
    symbol.symbology_ = symbology;
    const bool twoDimensional = IsTwoDimensional(symbology);
    const int quiet = QuietZoneOf(symbology);
    const double vectorWidth = s->vector->width / kUnitsPerModule;
    const double vectorHeight = s->vector->height / kUnitsPerModule;
    for (const zint_vector_rect* r = s->vector->rectangles; r != nullptr; r = r->next) {
        const double left = r->x / kUnitsPerModule + quiet;
        const double width = r->width / kUnitsPerModule;
        if (twoDimensional) {
            symbol.marks_.push_back(
                {left, r->y / kUnitsPerModule + quiet, width, r->height / kUnitsPerModule});
            continue;
        }
        // Only full-height bars: ITF-14's bearer bars run across the top and bottom.
        if (r->height >= s->vector->height * 0.5) symbol.marks_.push_back({left, 0, width, 0});
    }
    // A QR Code of 21 modules has a vector width of 42, which gives 21 + 2 * 4 = 29 modules here.
    symbol.modules_ = int(std::ceil(vectorWidth)) + 2 * quiet;
    // Zero rows is how Draw and ModuleWidthFor recognise bars.
    symbol.rows_ = twoDimensional ? int(std::ceil(vectorHeight)) + 2 * quiet : 0;
    return symbol;
}

void BarcodeSymbol::Draw(QPainter& painter, QPointF topLeft, double moduleWidth,
                         double barHeight) const {
    const double height = rows_ > 0 ? rows_ * moduleWidth : barHeight;
    painter.save();
    // An outline would widen the bars beyond their modules.
    painter.setPen(Qt::NoPen);
    // The white ground covers the quiet zones too, so that nothing painted earlier shows through
    // them.
    painter.fillRect(QRectF(topLeft, QSizeF(modules_ * moduleWidth, height)), Qt::white);
    painter.setBrush(Qt::black);
    for (const Mark& mark : marks_)
        painter.drawRect(QRectF(topLeft.x() + mark.left * moduleWidth,
                                topLeft.y() + mark.top * moduleWidth, mark.width * moduleWidth,
                                mark.height > 0 ? mark.height * moduleWidth : height));
    painter.restore();
}

std::optional<double> ModuleWidthFor(const BarcodeSymbol& symbol, QSizeF available,
                                     double pixelsPerUnit, int minimumPixels) {
    if (symbol.Modules() <= 0 || pixelsPerUnit <= 0) return std::nullopt;
    // With 300 pixels for 113 modules the fit is 2.65, which is rounded down to 2 pixels; the
    // symbol then takes 226 and the caller places it in the rest. Rounding up would overrun the
    // box.
    double fit = available.width() * pixelsPerUnit / symbol.Modules();
    if (symbol.ModuleRows() > 0)
        fit = std::min(fit, available.height() * pixelsPerUnit / symbol.ModuleRows());
    const int pixels = int(std::floor(fit));
    if (pixels < minimumPixels) return std::nullopt;
    return pixels / pixelsPerUnit;
}

}  // namespace tessarin::gui
