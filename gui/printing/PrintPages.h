#pragma once

#include <QPageLayout>
#include <QRectF>
#include <functional>
#include <utility>
#include <vector>

#include "CellText.h"
#include "PrintLayoutDocument.h"
#include "PrintedSymbols.h"

class QPainter;
class QPagedPaintDevice;

namespace tessarin::gui {

// The pages of a print document: the title and header fields on the first page, the body table
// with its caption row repeated on every page it runs over, the footer fields after the last
// row (never alone on a page), and the page footer ("第 1 页, 共 3 页") on every page. Lengths
// are tenths of a millimetre. Columns wider than the paper together are narrowed, each down to
// a readable width at the least (its caption on two lines, its texts on one line up to a
// limit); columns that do not fit even so continue in a further band of pages, the first
// column repeated at its left, each band printing the same rows. A cell shows its whole text
// (see CellText): a row grows when a text needs more lines than it holds. With symbols, the
// barcode column draws each barcode as a symbol above its text, its rows growing and the
// column widening so that every symbol fits.
class PrintPages {
public:
    // rowsPlanned (optional) is told the rows laid out so far, for a long list; symbols
    // (optional) are drawn in the barcode column. The pages are laid out on the paper and in
    // the orientation of layout; without one, on those PageLayoutOf chooses.
    explicit PrintPages(const PrintLayoutDocument& document,
                        const std::function<void(int)>& rowsPlanned = {},
                        const PrintedSymbols* symbols = nullptr);
    PrintPages(const PrintLayoutDocument& document, const QPageLayout& layout,
               const std::function<void(int)>& rowsPlanned = {},
               const PrintedSymbols* symbols = nullptr);

    // Paper and orientation; the document's own margins are drawn inside, so the device's are 0.
    QPageLayout PageLayout() const { return layout_; }
    // The document's paper, turned to landscape when its columns are wider together than the
    // paper upright.
    static QPageLayout PageLayoutOf(const PrintLayoutDocument& document);
    // A layout of the paper and orientation of another, without margins.
    static QPageLayout WithoutMargins(const QPageLayout& layout);
    int Count() const { return int(pages_.size()); }
    // The data rows a page shows, [first, end).
    std::pair<int, int> RowsOn(int page) const;
    // How many pages wide the table is: the bands its columns are printed in.
    int ColumnBands() const { return int(columnBands_.size()); }
    // Draws page (from 0) on a painter over a device of the page layout.
    void Paint(QPainter& painter, int page) const;
    // Prints every page, telling progress (optional) each page done and the page count.
    void PrintAll(QPagedPaintDevice& device,
                  const std::function<void(int, int)>& progress = {}) const;

private:
    // Columns printed side by side on a page, with their widths.
    struct ColumnBand {
        std::vector<int> columns;
        std::vector<int> widths;
    };

    struct Page {
        bool first = false;
        int firstRow = 0;
        int endRow = 0;
        bool captions = false;
        int bodyTop = 0;
        bool footer = false;
        int footerTop = 0;
        int band = 0;  // of columnBands_
    };

    // Sets the width of every column and sorts the columns into bands.
    void LayColumns();
    void Plan(const std::function<void(int)>& rowsPlanned);
    int PageFooterTop() const;
    int FooterHeight() const;
    // The height a table row needs: its given height, or more for a text of many lines.
    int TableRowHeight(const QStringList& cells, bool caption) const;
    const CellTextFitter& TableFitter(bool caption) const;
    Qt::Alignment CellAlignment(std::size_t col, bool caption) const;
    void PaintBody(QPainter& painter, const Page& page) const;
    // row: the data row painted, -1 for the caption row.
    void PaintTableRow(QPainter& painter, const QStringList& cells, int top, int height, int row,
                       int band) const;
    // Draws one cell's border and text, the text below a band kept for a symbol; the cell is in
    // tenths of a millimetre.
    void PaintCell(QPainter& painter, const QString& text, const QRectF& cell,
                   const CellTextFitter& fitter, const QColor& colour, Qt::Alignment alignment,
                   int band = 0) const;
    void PaintBox(QPainter& painter, const DocumentBox& box, const QString& text,
                  int topOffset = 0) const;
    QRectF Device(double x, double y, double w, double h) const;

    const PrintLayoutDocument& doc_;
    QPageLayout layout_;
    const PrintedSymbols* symbols_;
    int symbolColumn_ = -1;
    CellTextFitter captionFitter_;
    CellTextFitter rowFitter_;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    std::vector<ColumnBand> columnBands_;  // at least one
    int captionHeight_ = 0;
    std::vector<int> rowHeights_;  // of every data row
    std::vector<Page> pages_;
    mutable double scale_ = 1;  // device pixels per tenth of a millimetre, while painting
};

}  // namespace tessarin::gui
