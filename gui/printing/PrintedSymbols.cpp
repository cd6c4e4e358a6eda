/*
 * Puts barcode symbols above the texts of one column of a printed table. The constructor does the
 * measuring: it finds the column, encodes the cells and keeps the encoded data with its module
 * counts, from which the minimum column width and the band heights follow. Paint later encodes the
 * kept data again and scales the symbol to the band it is given. Measuring works in tenths of a
 * millimetre and painting in device pixels; both build on the same constants, so a changed gap or
 * padding moves both together.
 */
#include "gui/printing/PrintedSymbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace tessarin::gui {

namespace {

constexpr double kSharpDpi = 300;       // a module is a whole number of dots at this resolution
constexpr int kSmallestModuleDots = 2;  // ... and at least this many
constexpr int kBarHeight = 80;          // 8 mm of bars
constexpr int kBandGap = 10;            // between the symbol and the text below it
constexpr int kSidePadding = 20;        // inside the cell, each side
constexpr int kReadableLine = 30;       // the "(01)…(17)…" line under a GS1 symbol
constexpr double kTenthsPerDot = 254.0 / kSharpDpi;

// Rounded up to whole tenths: 2 dots are 1.69 tenths, so each module row counts as 2.
int SmallestModuleTenths() {
    return int(std::ceil(kSmallestModuleDots * kTenthsPerDot));
}

}  // namespace

bool PrintedSymbols::EnabledIn(QSettings& settings) {
    return settings.value(QStringLiteral("Print/BarcodeSymbols"), true).toBool();
}

PrintedSymbols::PrintedSymbols(const PrintLayoutDocument& document, const BarcodeTypeOf& typeOf)
    : doc_(document) {
    column_ = int(document.captions.indexOf(QStringLiteral("条形码")));
    if (column_ < 0) {
        // Without an exact match, blanks around the caption are tolerated; the loop runs on, so
        // the last such column wins.
        for (int c = 0; c < document.captions.size(); ++c)
            if (document.captions[c].trimmed() == u"条形码") column_ = c;
    }
    if (column_ < 0) return;
    // One entry per data row, so the row number is the index; rows skipped below keep modules at 0
    // and get no band.
    rows_.resize(document.rows.size());
    int widestModules = 0;
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        const QStringList& cells = document.rows[r];
        const QString text = column_ < cells.size() ? cells[column_] : QString();
        if (text.isEmpty()) continue;
        const QString type = typeOf ? typeOf(text) : QString();
        const QString data = SymbolDataFor(text, type);
        const auto symbol = BarcodeSymbol::Encode(data, SymbologyFor(text, type));
        if (!symbol) continue;
        rows_[r] = {symbol->symbology(), data, symbol->Modules(), symbol->ModuleRows()};
        widestModules = std::max(widestModules, symbol->Modules());
    }
    if (widestModules == 0) {
        column_ = -1;
        return;
    }
    // For 95 modules: 95 * 2 * 0.847 = 160.9, rounded up to 161, plus 40 of padding gives 201
    // tenths, about 20 mm.
    minimumWidth_ =
        int(std::ceil(widestModules * kSmallestModuleDots * kTenthsPerDot)) + 2 * kSidePadding;
}

int PrintedSymbols::BandHeight(int row) const {
    if (column_ < 0 || row < 0 || std::size_t(row) >= rows_.size()) return 0;
    const RowSymbol& s = rows_[std::size_t(row)];
    if (s.modules == 0) return 0;
    const int height = s.moduleRows > 0 ? s.moduleRows * SmallestModuleTenths() : kBarHeight;
    const int readable = HumanReadableOf(s.data, s.symbology) != s.data ? kReadableLine : 0;
    // 50 module rows need 100 tenths and a band of 120, or 150 with the readable line; 24 rows
    // need only 48 and are raised to the 80 of a bar symbol.
    return std::max(height, kBarHeight) + 2 * kBandGap + readable;
}

void PrintedSymbols::Paint(QPainter& painter, int row, const QRectF& band, double dpi) const {
    // BandHeight also checks the row's range, so the index below is valid.
    if (BandHeight(row) == 0 || dpi <= 0) return;
    const RowSymbol& s = rows_[std::size_t(row)];
    const auto symbol = BarcodeSymbol::Encode(s.data, s.symbology);
    if (!symbol) return;
    const double gap = kBandGap / 254.0 * dpi;
    const double side = kSidePadding / 254.0 * dpi;
    QRectF room = band.adjusted(side, gap, -side, -gap);
    // A GS1 symbol has its identifiers and values written out under it.
    const QString readable = HumanReadableOf(s.data, s.symbology);
    // The same test as in BandHeight, so the line is taken off only where the band was made taller
    // for it.
    if (readable != s.data) {
        const double line = kReadableLine / 254.0 * dpi;
        room.setBottom(room.bottom() - line);
        painter.save();
        QFont font = painter.font();
        // As large as the line allows, smaller where the cell is narrower than the text.
        for (int pixels = std::max(1, int(line * 0.75)); pixels >= 1; --pixels) {
            // At 300 dpi the line is 35 pixels high and the search starts at 26; a text too wide
            // even at 1 pixel is drawn at that size, unclipped.
            font.setPixelSize(pixels);
            if (QFontMetricsF(font, painter.device()).horizontalAdvance(readable) <=
                band.width() - 2 * side)
                break;
        }
        painter.setFont(font);
        painter.drawText(QRectF(band.left(), room.bottom(), band.width(), line),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, readable);
        painter.restore();
    }
    // Whole dots of a 300 dpi device, in this device's pixels.
    const double pixelsPerDot = dpi / kSharpDpi;
    // Room and result are in 300 dpi dots: on a 600 dpi device a module of 3 dots becomes 6
    // pixels.
    const auto module =
        ModuleWidthFor(*symbol, room.size() / pixelsPerDot, 1.0, kSmallestModuleDots);
    // With no fitting module width the symbol fills the room's width, and its modules need not be
    // whole dots.
    const double moduleWidth = module ? *module * pixelsPerDot : room.width() / symbol->Modules();
    const double width = symbol->Modules() * moduleWidth;
    const double height =
        symbol->ModuleRows() > 0 ? symbol->ModuleRows() * moduleWidth : room.height();
    symbol->Draw(painter,
                 QPointF(room.left() + (room.width() - width) / 2,
                         room.top() + (room.height() - height) / 2),
                 moduleWidth, room.height());
}

}  // namespace tessarin::gui
