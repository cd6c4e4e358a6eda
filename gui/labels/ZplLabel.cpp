#include "gui/labels/ZplLabel.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "gui/labels/LabelDrawing.h"
#include "ormalind/Gs1ApplicationIdentifiers.h"

namespace tessarin::gui {

using labels::FieldKind;
using labels::LabelField;
using labels::LabelValues;

namespace {

constexpr double kMmPerPoint = 25.4 / 72;
constexpr int kZplBarRatio = 3;  // wide to narrow bars of Code 39 and ITF
// A printer keeps ^BY from one label to the next; every label starts from its defaults, which
// two-dimensional symbols take.
constexpr const char* kBarDefaults = "^BY2,3,10";

bool IsPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

bool IsLatin1(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xff) return false;
    return true;
}

// Field data with ^FH: the characters that start ZPL commands, and the escape itself, as hex.
QByteArray FieldData(const QByteArray& data) {
    QByteArray out = "^FH_^FD";
    for (char c : data) {
        if (c == '^' || c == '~' || c == '_')
            out += '_' + QByteArray::number(uchar(c), 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out + "^FS";
}

QByteArray Number(double value) {
    return QByteArray::number(int(std::lround(value)));
}

// The elements of a bracketed element string "[01]…[17]…" with the separator the symbology
// writes after every element that needs one and is not the last.
QByteArray Gs1Data(const QString& bracketed, const QByteArray& fnc1, bool parenthesised = false) {
    QByteArray out;
    const QStringList parts = bracketed.split(u'[', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const int close = int(parts[i].indexOf(u']'));
        const QString ai = parts[i].left(close);
        out +=
            (parenthesised ? u'(' + ai + u')' : ai).toLatin1() + parts[i].mid(close + 1).toLatin1();
        const auto* known = ormalind::FindGs1ApplicationIdentifier(ai);
        if (i + 1 < parts.size() && (!known || ormalind::NeedsSeparator(*known))) out += fnc1;
    }
    return out;
}

// The barcode command and its data for a symbol; none for one the printer cannot draw from
// its own commands (then it is sent as a graphic).
std::optional<QByteArray> BarcodeCommand(const BarcodeSymbol& symbol, const QString& data,
                                         int height) {
    const QByteArray h = QByteArray::number(height);
    switch (symbol.symbology()) {
        case Symbology::Code128: {
            // Automatic mode: the printer picks the subsets, as the symbol that sized the field.
            return "^BCN," + h + ",N,N,N,A" + FieldData(data.toLatin1());
        }
        case Symbology::Gs1_128:
            // GS1 mode: "(01)…", the printer starts with FNC1; ">8" separates a value of
            // variable length from the identifier after it.
            return "^BCN," + h + ",N,N,N,D" + FieldData(Gs1Data(data, ">8", true));
        case Symbology::Code39:
            return "^B3N,N," + h + ",N,N" + FieldData(data.toLatin1());
        case Symbology::Ean13:
            return "^BEN," + h + ",N,N" + FieldData(data.left(12).toLatin1());
        case Symbology::Ean8:
            return "^B8N," + h + ",N,N" + FieldData(data.left(7).toLatin1());
        case Symbology::UpcA:
            return "^BUN," + h + ",N,N,Y" + FieldData(data.left(11).toLatin1());
        case Symbology::Itf14:
            return "^B2N," + h + ",N,N,N" + FieldData(data.toLatin1());
        case Symbology::DataMatrix:
        case Symbology::QrCode:
        case Symbology::Gs1DataMatrix:
        case Symbology::Gs1Qr:
            break;
    }
    return std::nullopt;
}

// Modules the printer's command leaves of the symbol's quiet zones (EAN and UPC carry theirs).
int QuietModules(const BarcodeSymbol& symbol) {
    switch (symbol.symbology()) {
        case Symbology::Ean13:
        case Symbology::Ean8:
        case Symbology::UpcA:
            return symbol.symbology() == Symbology::Ean8 ? 7 : 11;
        case Symbology::QrCode:
        case Symbology::Gs1Qr:
        case Symbology::DataMatrix:
        case Symbology::Gs1DataMatrix:
            return 4;
        default:
            return 10;
    }
}

// The modules a printer may draw for a Code 128 symbol, quiet zones included: the printer picks
// its subsets itself, at worst every character in subset B (start, check and stop around it).
int PrinterCode128Modules(const BarcodeSymbol& symbol, const QString& data) {
    if (symbol.symbology() == Symbology::Code128) return 11 * (int(data.size()) + 2) + 13 + 20;
    if (symbol.symbology() == Symbology::Gs1_128) {
        const int fnc1 = 1 + int(Gs1Data(data, ">").count('>'));
        return 11 * (int(Gs1Data(data, {}).size()) + fnc1 + 2) + 13 + 20;
    }
    return symbol.Modules();
}

QByteArray SymbolField(const labels::LabelTemplate& label, const LabelField& field,
                       const LabelValues& values, double dotsPerMm) {
    const std::optional<BarcodeSymbol> symbol = RequiredSymbol(field, values);
    std::optional<int> module = FittedModuleDots(*symbol, label, field, values, dotsPerMm);
    // Room for the widest symbol the printer may draw, where the field has it; else the
    // printer's own choice of subsets is trusted to be as narrow as the symbol's.
    int modules = PrinterCode128Modules(*symbol, SymbolData(values));
    if (const int widest = int(std::floor(field.width * dotsPerMm / modules)); widest >= 1)
        module = std::min(*module, widest);
    else
        modules = symbol->Modules();
    const int m = *module;
    const double left = AlignedLeft(field, std::max(modules, symbol->Modules()) * m, dotsPerMm);
    const double top = field.y * dotsPerMm;
    const int quiet = QuietModules(*symbol) * m;
    const QString data = SymbolData(values);
    const QByteArray origin =
        "^FO" + Number(left + quiet) + "," + Number(top + (symbol->ModuleRows() > 0 ? quiet : 0));
    const int height = int(std::floor(field.height * dotsPerMm));
    if (const auto command = BarcodeCommand(*symbol, data, height))
        return origin + "^BY" + QByteArray::number(m) + "," + QByteArray::number(kZplBarRatio) +
               "," + QByteArray::number(height) + *command + "\n";
    switch (symbol->symbology()) {
        case Symbology::DataMatrix:
            // Beyond Latin-1 the printer's DataMatrix is not to be relied on: a graphic below.
            if (!IsLatin1(data)) break;
            return origin + "^BXN," + QByteArray::number(m) + ",200,,,,_" +
                   FieldData(data.toUtf8().replace("_", "__")) + "\n";
        case Symbology::Gs1DataMatrix:
            return origin + "^BXN," + QByteArray::number(m) + ",200,,,,_" +
                   FieldData("_1" + Gs1Data(data, "_1")) + "\n";
        case Symbology::QrCode:
            return origin + "^BQN,2," + QByteArray::number(m) + FieldData("MA," + data.toUtf8()) +
                   "\n";
        default:
            break;
    }
    // GS1 QR, and a DataMatrix of text beyond Latin-1: the symbol drawn at the printer's dots,
    // one whole dot per module part.
    QImage image(symbol->Modules() * m, symbol->ModuleRows() * m, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        symbol->Draw(painter, QPointF(0, 0), m, image.height());
    }
    return "^FO" + Number(left) + "," + Number(top) + ZplGraphicField(image) + "\n";
}

QByteArray TextField(const LabelField& field, const QString& text, double dotsPerMm) {
    if (text.isEmpty()) return {};
    const double left = field.x * dotsPerMm;
    const double top = field.y * dotsPerMm;
    if (IsPrintableAscii(text)) {
        const int height =
            std::max(9, int(std::lround(field.fontPoints * kMmPerPoint * dotsPerMm)));
        const int width = int(std::lround(field.width * dotsPerMm));
        const char* justify = field.alignment == labels::Alignment::Center  ? "C"
                              : field.alignment == labels::Alignment::Right ? "R"
                                                                            : "L";
        const int boxTop = int(std::lround(top + (field.height * dotsPerMm - height) / 2));
        return "^FO" + Number(left) + "," + QByteArray::number(boxTop) + "^A0N," +
               QByteArray::number(height) + "," + QByteArray::number(height * 8 / 10) + "^FB" +
               QByteArray::number(width) + ",1,0," + justify + ",0" + FieldData(text.toLatin1()) +
               "\n";
    }
    // The printer's fonts hold no Chinese: the text drawn at the printer's dots.
    QImage image(int(std::ceil(field.width * dotsPerMm)), int(std::ceil(field.height * dotsPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawFieldText(painter, field, text, QRectF(QPointF(0, 0), QSizeF(image.size())), dotsPerMm);
    }
    return "^FO" + Number(left) + "," + Number(top) + ZplGraphicField(image) + "\n";
}

// ZPL's compression of a hex row: a run of one character as its count (G–Y 1–19, g–z 20–400)
// before the character.
QByteArray CompressedRow(const QByteArray& hex) {
    QByteArray out;
    for (int i = 0; i < hex.size();) {
        int run = 1;
        while (i + run < hex.size() && hex[i + run] == hex[i]) ++run;
        const char c = hex[i];
        i += run;
        if (c == '0' && i == hex.size()) {
            out += ',';  // the rest of the row is white
            break;
        }
        while (run > 0) {
            int take = std::min(run, 400);
            if (take >= 20) {
                out += char('g' + take / 20 - 1);
                take = take / 20 * 20;
            } else if (take > 1) {
                out += char('G' + take - 1);
            }
            out += c;
            run -= take;
        }
    }
    return out;
}

}  // namespace

QByteArray ZplGraphicField(const QImage& image) {
    const QImage mono = image.convertToFormat(QImage::Format_Grayscale8);
    const int width = mono.width();
    const int height = mono.height();
    const int rowBytes = (width + 7) / 8;
    const int total = rowBytes * height;
    QByteArray body;
    QByteArray previous;
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < height; ++y) {
        row.fill('\0');
        char* bits = row.data();
        const uchar* line = mono.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (line[x] < 128) bits[x / 8] = char(uchar(bits[x / 8]) | (0x80 >> (x % 8)));
        const QByteArray hex = row.toHex().toUpper();
        body += hex == previous ? QByteArray(":") : CompressedRow(hex);
        previous = hex;
    }
    return "^GFA," + QByteArray::number(total) + "," + QByteArray::number(total) + "," +
           QByteArray::number(rowBytes) + "," + body + "^FS";
}

const QByteArray* ZplTextFields::Find(int field, const QString& text) const {
    const auto found = kept_.constFind({field, text});
    return found == kept_.constEnd() ? nullptr : &*found;
}

void ZplTextFields::Keep(int field, const QString& text, const QByteArray& zpl) {
    if (kept_.size() >= kKept) kept_.clear();
    kept_.insert({field, text}, zpl);
}

QByteArray ZplOfLabel(const labels::LabelTemplate& label, const LabelValues& values, PrinterDpi dpi,
                      int copies, ZplTextFields* drawn) {
    const double dotsPerMm = int(dpi) / 25.4;
    QByteArray zpl = "^XA\n^CI28^PW" + Number(label.page.labelWidth * dotsPerMm) + "^LL" +
                     Number(label.page.labelHeight * dotsPerMm) + "^LH0,0" + kBarDefaults + "\n";
    for (size_t i = 0; i < label.fields.size(); ++i) {
        const LabelField& field = label.fields[i];
        if (field.kind == FieldKind::Symbol) {
            zpl += SymbolField(label, field, values, dotsPerMm);
            continue;
        }
        const QString text = FieldText(field, values);
        if (const QByteArray* known = drawn ? drawn->Find(int(i), text) : nullptr) {
            zpl += *known;
            continue;
        }
        const QByteArray made = TextField(field, text, dotsPerMm);
        if (drawn && !IsPrintableAscii(text)) drawn->Keep(int(i), text, made);
        zpl += made;
    }
    if (copies > 1) zpl += "^PQ" + QByteArray::number(copies) + "\n";
    return zpl + "^XZ\n";
}

}  // namespace tessarin::gui
