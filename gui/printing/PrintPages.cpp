/*
 * Plans all pages once in the constructor, then paints from that plan. The constructor settles the
 * printable area and column widths, and Plan measures each row and cuts the table into Page
 * records; Paint and PrintAll only read them. Planning is in tenths of a millimetre, and Device
 * turns those into pixels with scale_, which Paint sets before it draws. Cells are painted with
 * the same fitters and widths they were measured with, so a text breaks into the same lines both
 * times. The document and symbols are held by reference and pointer, so both must outlive this
 * object and stay unchanged.
 */
#include "PrintPages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>
#include <numeric>

#include "../Fonts.h"
#include "CellText.h"

namespace tessarin::gui {

namespace {
constexpr int kCellPadding = 10;  // 1 mm
constexpr int kFooterGap = 40;
constexpr std::size_t kRowsPerProgress = 1000;

// Any paper type without a case of its own is printed on A4.
QPageSize PageSizeOf(int paperType) {
    switch (paperType) {
        case 1:
            return QPageSize(QPageSize::Letter);
        case 8:
            return QPageSize(QPageSize::A3);
        case 11:
            return QPageSize(QPageSize::A5);
        case 13:
            return QPageSize(QPageSize::B5);
        default:
            return QPageSize(QPageSize::A4);
    }
}

Qt::Alignment HorizontalOf(const QString& alignment) {
    if (alignment == u"中") return Qt::AlignHCenter;
    if (alignment == u"右") return Qt::AlignRight;
    return Qt::AlignLeft;
}

QFont FontOf(const DocumentFontSpec& spec) {
    return DocumentFont(spec.name, spec.size, spec.bold, spec.italic, spec.underline);
}

QFont CaptionFont(const PrintLayoutDocument& doc) {
    QFont font = FontOf(doc.captionFont);
    font.setBold(true);  // the caption row is always bold
    return font;
}

// The height a line of the font needs, in tenths of a millimetre.
int LineHeight(const DocumentFontSpec& spec) {
    // Points become tenths of a millimetre, with 35% added for line spacing. A 10.5 point font
    // gives 50.006, cut to 50, plus 1 is 51, so a given row height of 50 is raised to 51.
    return int(spec.size * 254.0 / 72.0 * 1.35) + 1;
}
}  // namespace

PrintPages::PrintPages(const PrintLayoutDocument& document,
                       const std::function<void(int)>& rowsPlanned, const PrintedSymbols* symbols)
    : doc_(document),
      symbols_(symbols),
      captionFitter_(CaptionFont(document)),
      rowFitter_(FontOf(document.rowFont)) {
    // A4 is 2100 by 2970 here. With the default margins that leaves 1700 by 2470 upright, or 2570
    // wide when landscape.
    const QSizeF paper = PageSizeOf(doc_.paperType).size(QPageSize::Millimeter) * 10;
    const QSizeF size = doc_.landscape ? paper.transposed() : paper;
    contentWidth_ = int(size.width()) - doc_.marginLeft - doc_.marginRight;
    contentHeight_ = int(size.height()) - doc_.marginTop - doc_.marginBottom;

    widths_ = doc_.columnWidths;
    // A caption without a width gets width 0. Columns of width 0 are neither measured nor painted,
    // so such a column is left out of the print.
    widths_.resize(std::max<std::size_t>(widths_.size(), doc_.captions.size()), 0);
    const int available = contentWidth_ - doc_.bodyX;
    // The symbol column is taken up only when it is visible; otherwise symbolColumn_ stays -1 and
    // no row reserves a band. It is widened to what the symbols need, but not beyond the room
    // right of bodyX.
    if (symbols_ && symbols_->Column() >= 0 && widths_[std::size_t(symbols_->Column())] > 0) {
        symbolColumn_ = symbols_->Column();
        int& w = widths_[std::size_t(symbolColumn_)];
        w = std::min(std::max(w, symbols_->MinimumColumnWidth()), std::max(available, 0));
    }
    // Columns wider than the paper together are narrowed in proportion, the barcode column
    // with symbols excepted.
    const int kept = symbolColumn_ >= 0 ? widths_[std::size_t(symbolColumn_)] : 0;
    // With 1700 available, a symbol column of 400 and two others of 1000 each, the others are
    // scaled by 1300 / 2000 to 650 and the table is exactly 1700 wide. Fractions are cut off, so
    // the sum cannot exceed the paper. The test also ensures that total is above 0 before the
    // division.
    const long long total = std::accumulate(widths_.begin(), widths_.end(), 0LL) - kept;
    if (total + kept > available && available - kept > 0)
        for (std::size_t c = 0; c < widths_.size(); ++c)
            if (int(c) != symbolColumn_)
                widths_[c] = int(widths_[c] * double(available - kept) / double(total));
    // Must come last: row heights depend on the final widths and on symbolColumn_.
    Plan(rowsPlanned);
}

QPageLayout PrintPages::PageLayoutOf(const PrintLayoutDocument& document) {
    return QPageLayout(PageSizeOf(document.paperType),
                       document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// The page footer is moved up when its box would reach below the printable area. Plan ends the
// rows above this same line, so both must use this method.
int PrintPages::PageFooterTop() const {
    const int height = std::max(doc_.pageFooterBox.height, LineHeight(doc_.pageFooterBox.font));
    return std::min(doc_.pageFooterBox.y, contentHeight_ - height);
}

// The distance from the top of the highest field to the bottom of the lowest, since the fields may
// stand side by side. Boxes at y 100 and 160, each 60 high, give 120.
int PrintPages::FooterHeight() const {
    if (doc_.footer.empty()) return 0;
    int top = INT32_MAX, bottom = 0;
    for (const DocumentField& f : doc_.footer) {
        top = std::min(top, f.box.y);
        bottom = std::max(bottom, f.box.y + std::max(f.box.height, LineHeight(f.box.font)));
    }
    return bottom - top;
}

const CellTextFitter& PrintPages::TableFitter(bool caption) const {
    return caption ? captionFitter_ : rowFitter_;
}

Qt::Alignment PrintPages::CellAlignment(std::size_t col, bool caption) const {
    if (caption) return Qt::AlignHCenter;
    return HorizontalOf(col < std::size_t(doc_.columnAlignments.size())
                            ? doc_.columnAlignments[int(col)]
                            : QString());
}

// The tallest cell decides, and the given height is the minimum. The text width is the column less
// the padding on both sides, 280 for a column of 300; PaintCell must subtract the same, or texts
// would break into other lines than the row has room for.
int PrintPages::TableRowHeight(const QStringList& cells, bool caption) const {
    const DocumentFontSpec& spec = caption ? doc_.captionFont : doc_.rowFont;
    const int given = std::max(caption ? doc_.captionHeight : doc_.rowHeight, LineHeight(spec));
    const CellTextFitter& fitter = TableFitter(caption);
    double needed = given;
    for (std::size_t c = 0; c < widths_.size() && c < std::size_t(cells.size()); ++c) {
        if (widths_[c] <= 0 || cells[int(c)].isEmpty()) continue;
        needed =
            std::max(needed, fitter.Fit(cells[int(c)], widths_[c] - 2 * kCellPadding).Height());
    }
    return int(std::ceil(needed));
}

void PrintPages::Plan(const std::function<void(int)>& rowsPlanned) {
    // Rows stop 2 mm above the page footer.
    const int bottom = PageFooterTop() - 20;
    captionHeight_ = TableRowHeight(doc_.captions, true);
    rowHeights_.clear();
    rowHeights_.reserve(doc_.rows.size());
    for (const QStringList& row : doc_.rows) {
        // The row is not yet pushed, so the current size is its index. The band is added to the
        // whole row, even when another column's text is the tallest.
        const int band = symbolColumn_ >= 0 ? symbols_->BandHeight(int(rowHeights_.size())) : 0;
        rowHeights_.push_back(TableRowHeight(row, false) + band);
        if (rowsPlanned && rowHeights_.size() % kRowsPerProgress == 0)
            rowsPlanned(int(rowHeights_.size()));
    }
    Page page;
    page.first = true;
    int y = 0;
    // The title and header bottoms matter only to a document without a body, where the footer
    // follows them; a body starts at bodyY regardless and overwrites y.
    if (doc_.hasTitle) y = std::max(y, doc_.titleBox.y + doc_.titleBox.height);
    for (const DocumentField& f : doc_.header) y = std::max(y, f.box.y + f.box.height);
    if (doc_.hasBody) {
        page.bodyTop = doc_.bodyY;
        page.captions = true;
        y = doc_.bodyY + captionHeight_;
        const int rows = int(doc_.rows.size());
        for (int i = 0; i < rows; ++i) {
            const int rowHeight = rowHeights_[std::size_t(i)];
            // The second condition keeps at least one row on each page, so a row taller than the
            // page is placed rather than leaving an empty page before it. With bodyY 400, bottom
            // 2300 and caption and rows 51 high, page one takes 36 rows (endRow 36, exclusive) and
            // page two, starting at the top margin, takes the next 44.
            if (y + rowHeight > bottom && i > page.firstRow) {
                page.endRow = i;
                pages_.push_back(page);
                page = Page{};
                page.firstRow = i;
                page.captions = true;
                y = captionHeight_;
            }
            y += rowHeight;
        }
        page.endRow = rows;
    }
    if (!doc_.footer.empty()) {
        // The footer is never split: if it does not fit, it moves whole to a new page, which has
        // no caption row. A first page without rows keeps it, since moving it would gain little
        // room.
        if (y + kFooterGap + FooterHeight() > bottom &&
            (page.endRow > page.firstRow || !page.first)) {
            pages_.push_back(page);
            page = Page{};
            y = 0;
        }
        page.footer = true;
        page.footerTop = y + kFooterGap;
    }
    // Runs for an empty document too, so there is at least one page.
    pages_.push_back(page);
}

QRectF PrintPages::Device(double x, double y, double w, double h) const {
    return QRectF((doc_.marginLeft + x) * scale_, (doc_.marginTop + y) * scale_, w * scale_,
                  h * scale_);
}

void PrintPages::PaintBox(QPainter& painter, const DocumentBox& box, const QString& text,
                          int topOffset) const {
    // A box without a width reaches from its x to the right edge of the printable area.
    const int width = box.width > 0 ? box.width : contentWidth_ - box.x;
    const int height = std::max(box.height, LineHeight(box.font));
    const CellText fitted = CellTextFitter(FontOf(box.font)).Fit(text, width);
    painter.setPen(box.font.colour);
    fitted.Paint(painter, Device(box.x, box.y + topOffset, width, height),
                 HorizontalOf(box.alignment), scale_);
}

void PrintPages::PaintCell(QPainter& painter, const QString& text, const QRectF& cell,
                           const CellTextFitter& fitter, const QColor& colour,
                           Qt::Alignment alignment, int band) const {
    const QRectF rect = Device(cell.x(), cell.y(), cell.width(), cell.height());
    // A third of the border width, but at least one pixel so that lines stay visible on a screen.
    // The default 6 gives 0.2 mm, about 2.4 pixels at 300 dpi.
    painter.setPen(QPen(Qt::black, std::max(1.0, doc_.borderWidth / 3.0 * scale_)));
    painter.drawRect(rect);
    // The border is already drawn, so empty cells still complete the grid.
    if (text.isEmpty()) return;
    const CellText fitted = fitter.Fit(text, cell.width() - 2 * kCellPadding);
    painter.setPen(colour);
    fitted.Paint(painter,
                 Device(cell.x() + kCellPadding, cell.y() + band, cell.width() - 2 * kCellPadding,
                        cell.height() - band),
                 alignment, scale_);
}

void PrintPages::PaintTableRow(QPainter& painter, const QStringList& cells, int top, int height,
                               int row) const {
    const bool caption = row < 0;
    const CellTextFitter& fitter = TableFitter(caption);
    const QColor colour = (caption ? doc_.captionFont : doc_.rowFont).colour;
    double x = doc_.bodyX;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        const int w = widths_[c];
        if (w <= 0) continue;
        // A row with fewer cells than columns is filled up with empty bordered cells.
        const QString text = c < std::size_t(cells.size()) ? cells[int(c)] : QString();
        const int band = !caption && int(c) == symbolColumn_ ? symbols_->BandHeight(row) : 0;
        PaintCell(painter, text, QRectF(x, top, w, height), fitter, colour,
                  CellAlignment(c, caption), band);
        // Drawn after the cell, into the strip that PaintCell left free above the text.
        if (band > 0)
            symbols_->Paint(painter, row, Device(x, top, w, band), painter.device()->logicalDpiX());
        x += w;
    }
}

void PrintPages::PaintBody(QPainter& painter, const Page& page) const {
    int y = page.bodyTop;
    PaintTableRow(painter, doc_.captions, y, captionHeight_, -1);
    y += captionHeight_;
    for (int r = page.firstRow; r < page.endRow; ++r) {
        const int height = rowHeights_[std::size_t(r)];
        PaintTableRow(painter, doc_.rows[std::size_t(r)], y, height, r);
        y += height;
    }
}

void PrintPages::Paint(QPainter& painter, int index) const {
    const Page& page = pages_.at(std::size_t(index));
    // Set anew on each call because one plan may be painted on devices of different resolution,
    // such as a preview and a printer. The horizontal resolution serves both directions.
    scale_ = painter.device()->logicalDpiX() / 254.0;
    painter.save();
    if (page.first) {
        if (doc_.hasTitle) {
            DocumentBox title = doc_.titleBox;
            // Without this, a centred title would be centred in the space right of its x instead
            // of across the page.
            if (title.width == 0 && title.alignment == u"中") title.x = 0;
            PaintBox(painter, title, doc_.title);
        }
        for (const DocumentField& f : doc_.header) {
            QString text = f.value;
            if (!f.name.isEmpty()) {
                // A caption that already ends in a full-width or plain colon does not get a second
                // one.
                const bool colon = f.name.endsWith(u'：') || f.name.endsWith(u':');
                text = f.name + (colon ? QString() : QStringLiteral("：")) + f.value;
            }
            PaintBox(painter, f.box, text);
        }
    }
    if (page.captions) PaintBody(painter, page);
    if (page.footer) {
        // The fields keep their distances from each other while the topmost lands on footerTop:
        // with y 100 and 160 and footerTop 1000, they print at 1000 and 1060.
        int top = INT32_MAX;
        for (const DocumentField& f : doc_.footer) top = std::min(top, f.box.y);
        for (const DocumentField& f : doc_.footer)
            PaintBox(painter, f.box, f.value, page.footerTop - top);
    }
    if (!doc_.pageFooter.isEmpty()) {
        QString text = doc_.pageFooter;
        // The replacement is case-sensitive, so the two marks stay apart: "%p/%P" on the first of
        // three pages gives "1/3".
        text.replace(QStringLiteral("%P"), QString::number(Count()));
        text.replace(QStringLiteral("%p"), QString::number(index + 1));
        DocumentBox box = doc_.pageFooterBox;
        box.y = PageFooterTop();
        PaintBox(painter, box, text);
    }
    painter.restore();
}

void PrintPages::PrintAll(QPagedPaintDevice& device,
                          const std::function<void(int, int)>& progress) const {
    // Set before the painter starts, so that the first page already has this paper and
    // orientation.
    device.setPageLayout(PageLayout());
    QPainter painter(&device);
    for (int i = 0; i < Count(); ++i) {
        // A new page is begun only between pages, which avoids a blank one at the end.
        if (i > 0) device.newPage();
        Paint(painter, i);
        if (progress) progress(i + 1, Count());
    }
}

}  // namespace tessarin::gui
