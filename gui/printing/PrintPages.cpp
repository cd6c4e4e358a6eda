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
constexpr int kReadableLimit = 400;          // texts wider than 40 mm wrap
constexpr std::size_t kRowsMeasured = 2000;  // the rows that tell a column's least width
constexpr int kKeyShareOfBand = 3;           // the first column repeats up to a third of a band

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
    : PrintPages(document, PageLayoutOf(document), rowsPlanned, symbols) {}

PrintPages::PrintPages(const PrintLayoutDocument& document, const QPageLayout& layout,
                       const std::function<void(int)>& rowsPlanned, const PrintedSymbols* symbols)
    : doc_(document),
      layout_(WithoutMargins(layout)),
      symbols_(symbols),
      captionFitter_(CaptionFont(document)),
      rowFitter_(FontOf(document.rowFont)) {
    const QSizeF size = layout_.fullRect(QPageLayout::Millimeter).size() * 10;
    contentWidth_ = int(size.width()) - doc_.marginLeft - doc_.marginRight;
    contentHeight_ = int(size.height()) - doc_.marginTop - doc_.marginBottom;
    LayColumns();
    Plan(rowsPlanned);
}

QPageLayout PrintPages::PageLayoutOf(const PrintLayoutDocument& document) {
    const QPageSize paper = PageSizeOf(document.paperType);
    const int upright = int(paper.size(QPageSize::Millimeter).width() * 10) - document.marginLeft -
                        document.marginRight - document.bodyX;
    const long long columns =
        std::accumulate(document.columnWidths.begin(), document.columnWidths.end(), 0LL);
    const bool landscape = document.landscape || columns > upright;
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QPageLayout PrintPages::WithoutMargins(const QPageLayout& layout) {
    return QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0));
}

std::pair<int, int> PrintPages::RowsOn(int page) const {
    const Page& p = pages_.at(std::size_t(page));
    return {p.firstRow, p.endRow};
}

void PrintPages::LayColumns() {
    const int available = std::max(contentWidth_ - doc_.bodyX, 1);
    std::vector<int> wanted = doc_.columnWidths;
    wanted.resize(std::max<std::size_t>(wanted.size(), std::size_t(doc_.captions.size())), 0);
    if (symbols_ && symbols_->Column() >= 0 && std::size_t(symbols_->Column()) < wanted.size() &&
        wanted[std::size_t(symbols_->Column())] > 0)
        symbolColumn_ = symbols_->Column();

    // The least width of each printed column: its caption on two lines and its texts on one,
    // up to a limit past which they wrap; the first rows tell.
    std::vector<int> least(wanted.size(), 0);
    std::vector<int> printed;
    for (std::size_t c = 0; c < wanted.size(); ++c) {
        if (wanted[c] <= 0) continue;
        printed.push_back(int(c));
        if (int(c) == symbolColumn_) {
            least[c] = std::min(std::max(wanted[c], symbols_->MinimumColumnWidth()), available);
            wanted[c] = least[c];
            continue;
        }
        double caption = 0;
        if (c < std::size_t(doc_.captions.size()))
            caption = captionFitter_.OneLineWidth(doc_.captions[int(c)]) / 2;
        double text = 0;
        const std::size_t measured = std::min(doc_.rows.size(), kRowsMeasured);
        for (std::size_t r = 0; r < measured && text < kReadableLimit; ++r)
            if (c < std::size_t(doc_.rows[r].size()))
                text = std::max(text, rowFitter_.OneLineWidth(doc_.rows[r][int(c)]));
        least[c] =
            std::min(int(std::ceil(std::max(caption, std::min(text, double(kReadableLimit))))) +
                         2 * kCellPadding + 1,
                     available);
        wanted[c] = std::max(wanted[c], least[c]);
    }

    // Columns go into a band while their least widths fit; a further band starts with the
    // first column again, when it is narrow enough to repeat.
    const int key = printed.empty() ? -1 : printed.front();
    const bool repeatKey = key >= 0 && least[std::size_t(key)] * kKeyShareOfBand <= available;
    columnBands_.assign(1, ColumnBand{});
    int used = 0;
    for (int c : printed) {
        const int w = least[std::size_t(c)];
        if (!columnBands_.back().columns.empty() && used + w > available) {
            columnBands_.emplace_back();
            used = 0;
            if (repeatKey) {
                columnBands_.back().columns.push_back(key);
                used = least[std::size_t(key)];
            }
        }
        columnBands_.back().columns.push_back(c);
        used += w;
    }
    // Within a band the columns take their wanted widths, or, when these are too wide
    // together, what lies between the least and the wanted width in one proportion.
    for (ColumnBand& band : columnBands_) {
        long long leastSum = 0, wantedSum = 0;
        for (int c : band.columns) {
            leastSum += least[std::size_t(c)];
            wantedSum += wanted[std::size_t(c)];
        }
        const double share =
            wantedSum <= available || wantedSum == leastSum
                ? 1.0
                : std::max(0.0, double(available - leastSum)) / double(wantedSum - leastSum);
        for (int c : band.columns) {
            const int l = least[std::size_t(c)];
            band.widths.push_back(l + int((wanted[std::size_t(c)] - l) * share));
        }
    }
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

int PrintPages::TableRowHeight(const QStringList& cells, bool caption) const {
    const DocumentFontSpec& spec = caption ? doc_.captionFont : doc_.rowFont;
    const int given = std::max(caption ? doc_.captionHeight : doc_.rowHeight, LineHeight(spec));
    const CellTextFitter& fitter = TableFitter(caption);
    double needed = given;
    for (const ColumnBand& band : columnBands_)
        for (std::size_t i = 0; i < band.columns.size(); ++i) {
            const int c = band.columns[i];
            if (c >= cells.size() || cells[c].isEmpty()) continue;
            needed =
                std::max(needed, fitter.Fit(cells[c], band.widths[i] - 2 * kCellPadding).Height());
        }
    return int(std::ceil(needed));
}

void PrintPages::Plan(const std::function<void(int)>& rowsPlanned) {
    const int bottom = PageFooterTop() - 20;
    captionHeight_ = TableRowHeight(doc_.captions, true);
    rowHeights_.clear();
    rowHeights_.reserve(doc_.rows.size());
    for (const QStringList& row : doc_.rows) {
        const int band = symbolColumn_ >= 0 ? symbols_->BandHeight(int(rowHeights_.size())) : 0;
        rowHeights_.push_back(TableRowHeight(row, false) + band);
        if (rowsPlanned && rowHeights_.size() % kRowsPerProgress == 0)
            rowsPlanned(int(rowHeights_.size()));
    }
    // The rows are cut into pages down the table; each such page is then printed once for
    // every band of columns.
    std::vector<Page> down;
    Page page;
    page.first = true;
    int y = 0;
    if (doc_.hasTitle) y = std::max(y, doc_.titleBox.y + doc_.titleBox.height);
    for (const DocumentField& f : doc_.header) y = std::max(y, f.box.y + f.box.height);
    if (doc_.hasBody) {
        page.bodyTop = doc_.bodyY;
        page.captions = true;
        y = doc_.bodyY + captionHeight_;
        const int rows = int(doc_.rows.size());
        for (int i = 0; i < rows; ++i) {
            const int rowHeight = rowHeights_[std::size_t(i)];
            if (y + rowHeight > bottom && i > page.firstRow) {
                page.endRow = i;
                down.push_back(page);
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
        const int footer = kFooterGap + FooterHeight();
        const int last = page.endRow - 1;
        if (y + footer > bottom && last > page.firstRow &&
            captionHeight_ + rowHeights_[std::size_t(last)] + footer <= bottom) {
            // The footer does not go to a page alone: the last row goes over with it (only a
            // row too tall to share a page with the footer leaves it alone).
            page.endRow = last;
            down.push_back(page);
            page = Page{};
            page.captions = true;
            page.firstRow = last;
            page.endRow = last + 1;
            y = captionHeight_ + rowHeights_[std::size_t(last)];
        } else if (y + footer > bottom) {
            down.push_back(page);
            page = Page{};
            y = 0;
        }
        page.footer = true;
        page.footerTop = y + kFooterGap;
    }
    down.push_back(page);
    for (const Page& p : down)
        for (int band = 0; band < int(columnBands_.size()); ++band) {
            Page across = p;
            across.band = band;
            across.footer = p.footer && band + 1 == int(columnBands_.size());
            pages_.push_back(across);
        }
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
                               int row, int band) const {
    const bool caption = row < 0;
    const CellTextFitter& fitter = TableFitter(caption);
    const QColor colour = (caption ? doc_.captionFont : doc_.rowFont).colour;
    const ColumnBand& columns = columnBands_[std::size_t(band)];
    double x = doc_.bodyX;
    for (std::size_t i = 0; i < columns.columns.size(); ++i) {
        const int c = columns.columns[i];
        const int w = columns.widths[i];
        const QString text = c < cells.size() ? cells[c] : QString();
        const int symbolBand = !caption && c == symbolColumn_ ? symbols_->BandHeight(row) : 0;
        PaintCell(painter, text, QRectF(x, top, w, height), fitter, colour,
                  CellAlignment(std::size_t(c), caption), symbolBand);
        if (symbolBand > 0)
            symbols_->Paint(painter, row, Device(x, top, w, symbolBand),
                            painter.device()->logicalDpiX());
        x += w;
    }
}

void PrintPages::PaintBody(QPainter& painter, const Page& page) const {
    int y = page.bodyTop;
    PaintTableRow(painter, doc_.captions, y, captionHeight_, -1, page.band);
    y += captionHeight_;
    for (int r = page.firstRow; r < page.endRow; ++r) {
        const int height = rowHeights_[std::size_t(r)];
        PaintTableRow(painter, doc_.rows[std::size_t(r)], y, height, r, page.band);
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
    QPainter painter(&device);
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) device.newPage();
        Paint(painter, i);
        if (progress) progress(i + 1, Count());
    }
}

}  // namespace tessarin::gui
