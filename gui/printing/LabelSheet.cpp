/*
 * Prints barcode labels in a grid on A4 pages of a PDF. List rows become labels, each with its
 * symbology and data settled beforehand; the writer checks the layout, walks pages and slots, and
 * draws each label into its slot with the symbol on top and two lines of text below. Layout
 * lengths are millimetres and drawing lengths are dots, with Dots as the bridge between them. The
 * same grid can also be given as a label template, which repeats the drawing's proportions in
 * millimetres.
 */
#include "gui/printing/LabelSheet.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <algorithm>

#include "core/Assert.h"
#include "core/FileFailure.h"
#include "gui/Fonts.h"

namespace tessarin::gui {

namespace {

constexpr int kDotsPerInch = 300;  // bars fall on whole dots of a 300 dpi printer
constexpr double kMmPerInch = 25.4;
constexpr double kA4Width = 210;
constexpr double kA4Height = 297;
constexpr double kTextPoints = 8;
constexpr double kSmallestTextPoints = 4;

double Dots(double mm) {
    // 50.8 mm are two inches and so 600 dots.
    return mm * kDotsPerInch / kMmPerInch;
}

double SettingOr(QSettings& settings, const QString& key, double fallback) {
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    // A missing, non-numeric or negative setting gives the fallback; zero is accepted.
    return ok && value >= 0 ? value : fallback;
}

// The font of a line of text, shrunk until the text fits the width: nothing is cut.
QFont FittingFont(const QString& text, double width, bool bold, QPaintDevice* device) {
    // Tries 8, 7.5 and so on down to 4.5 points. The 4 points after the loop are used without
    // measuring, so a very long text may still be wider than its box.
    for (double points = kTextPoints; points > kSmallestTextPoints; points -= 0.5) {
        QFont font = DocumentFont(QStringLiteral("宋体"), points, bold, false);
        if (QFontMetricsF(font, device).horizontalAdvance(text) <= width) return font;
    }
    return DocumentFont(QStringLiteral("宋体"), kSmallestTextPoints, bold, false);
}

// Draws a line centred in its box with a font that fits; answers the height it took.
double DrawLine(QPainter& painter, const QRectF& box, const QString& text, bool bold) {
    const QFont font = FittingFont(text, box.width(), bold, painter.device());
    painter.setFont(font);
    const double height = QFontMetricsF(font, painter.device()).height();
    // Without TextDontClip the painter would cut whatever reaches beyond the rectangle.
    painter.drawText(QRectF(box.left(), box.top(), box.width(), height),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, text);
    return height;
}

void DrawLabel(QPainter& painter, const QRectF& area, const BarcodeLabel& label) {
    // Measured at the full text size even if a line is shrunk later, so the bars' height does not
    // depend on the texts.
    const double textHeight =
        QFontMetricsF(DocumentFont(QStringLiteral("宋体"), kTextPoints, false, false),
                      painter.device())
            .height();
    const QString codeAndName =
        (label.stockCode + QStringLiteral("  ") + label.stockName).trimmed();
    // Two lines and a little air are kept for text, but the bars get at least 35% of the height:
    // for an area 100 high, lines of 20 leave 56 for the bars, while lines of 40 would leave 12
    // and the bars get 35.
    const double barHeight = std::max(area.height() - 2.2 * textHeight, area.height() * 0.35);
    const QString data = label.symbolData.isEmpty() ? label.barCode : label.symbolData;
    // When no symbology holds the data, or the symbol does not fit at the least module width of
    // two dots, the label carries its text alone.
    if (const auto symbol = BarcodeSymbol::Encode(data, label.symbology)) {
        // One painter unit is one dot: the writer's resolution is kDotsPerInch.
        if (const auto module = ModuleWidthFor(*symbol, QSizeF(area.width(), barHeight), 1.0)) {
            const double width = symbol->Modules() * *module;
            // The module width is a whole number of dots, so the symbol is mostly narrower than
            // the area and is centred in it.
            symbol->Draw(painter, QPointF(area.left() + (area.width() - width) / 2, area.top()),
                         *module, barHeight);
        }
    }
    QRectF lines(area.left(), area.top() + barHeight, area.width(), area.height() - barHeight);
    // The height that the first line took moves the top of the box, so the second line starts
    // right below it even when the first was shrunk.
    lines.setTop(lines.top() + DrawLine(painter, lines,
                                        label.symbolData.isEmpty()
                                            ? label.barCode
                                            : HumanReadableOf(data, label.symbology),
                                        false));
    DrawLine(painter, lines, codeAndName, false);
}

}  // namespace

BarcodeLabel LabelOf(const QString& barCode, const QString& barCodeType, const QString& stockCode,
                     const QString& stockName) {
    BarcodeLabel label{barCode, SymbologyFor(barCode, barCodeType), stockCode, stockName};
    const QString data = SymbolDataFor(barCode, barCodeType);
    // An empty symbolData means that the symbol encodes the barcode text itself; DrawLabel relies
    // on this for both the symbol and the line below it.
    if (data != barCode) label.symbolData = data;
    return label;
}

std::vector<BarcodeLabel> LabelsOfList(const QStringList& captions,
                                       const std::vector<QStringList>& rows,
                                       const std::function<QString(const QString&)>& typeOf) {
    // Finds a column by its caption, ignoring blanks around it; the first match wins, and -1
    // stands for a column the list lacks.
    auto column = [&](const char16_t* caption) {
        for (int c = 0; c < captions.size(); ++c)
            if (captions[c].trimmed() == QStringView(caption)) return c;
        return -1;
    };
    const int barCode = column(u"条形码");
    const int stockCode = column(u"存货编码");
    const int stockName = column(u"存货名称");
    std::vector<BarcodeLabel> labels;
    // A list without a barcode column gives no labels, whereas a missing code or name column
    // merely leaves that text empty.
    if (barCode < 0) return labels;
    // QStringList::value answers an empty string past the end, so short rows are allowed.
    auto cell = [](const QStringList& row, int c) { return c >= 0 ? row.value(c) : QString(); };
    for (const QStringList& row : rows) {
        const QString text = cell(row, barCode);
        if (text.trimmed().isEmpty()) continue;
        // Without typeOf the type is empty, and the symbology is then judged from the text. The
        // barcode is passed on untrimmed, as the symbol must give back exactly what the list
        // holds.
        labels.push_back(LabelOf(text, typeOf ? typeOf(text) : QString(), cell(row, stockCode),
                                 cell(row, stockName)));
    }
    return labels;
}

labels::LabelTemplate SheetTemplateOf(const LabelSheetLayout& layout) {
    using labels::Alignment;
    using labels::FieldKind;
    using labels::LabelColumn;
    using labels::LabelField;
    constexpr double kLine = 3.6;  // millimetres of a line of text at kTextPoints
    auto field = [](FieldKind kind, double x, double y, double w, double h,
                    Alignment alignment = Alignment::Center) {
        return labels::PlacedField(kind, x, y, w, h, kTextPoints, alignment);
    };
    const double p = layout.padding;
    const double width = layout.labelWidth - 2 * p;
    const double height = layout.labelHeight - 2 * p;
    // The same split as in DrawLabel, with a fixed line height: an inner height of 30 gives 30 -
    // 7.92 = 22.08 for the bars, and one of 10 gives the minimum of 3.5. A change to one split
    // needs the same change in the other.
    const double bars = std::max(height - 2.2 * kLine, height * 0.35);
    labels::LabelTemplate sheet;
    sheet.name = QStringLiteral("A4 标签页");
    // Filled by position, so the values must keep the order of the page type's members; rows come
    // before columns.
    sheet.page = {labels::PageKind::Sheet,
                  layout.labelWidth,
                  layout.labelHeight,
                  layout.rows,
                  layout.columns,
                  layout.leftMargin,
                  layout.topMargin,
                  0,
                  0};
    // The code ends at its right edge and the name begins 1 mm further on, so the two read as one
    // line: an inner width of 60 gives 24 for the code and 35 for the name.
    LabelField code =
        field(FieldKind::Column, p, p + bars + kLine, width * 0.4, kLine, Alignment::Right);
    code.column = LabelColumn::StockCode;
    LabelField name = field(FieldKind::Column, p + width * 0.4 + 1, p + bars + kLine,
                            width * 0.6 - 1, kLine, Alignment::Left);
    name.column = LabelColumn::StockName;
    sheet.fields = {field(FieldKind::Symbol, p, p, width, bars),
                    field(FieldKind::Gs1Text, p, p + bars, width, kLine), code, name};
    return sheet;
}

LabelSheetLayout LabelSheetLayout::FromSettings(QSettings& settings) {
    // The layout's initial values serve as the fallbacks, so a setting that is absent leaves its
    // member unchanged.
    LabelSheetLayout layout;
    settings.beginGroup(QStringLiteral("Labels"));
    layout.labelWidth = SettingOr(settings, QStringLiteral("Width"), layout.labelWidth);
    layout.labelHeight = SettingOr(settings, QStringLiteral("Height"), layout.labelHeight);
    // The fraction is dropped: 3.9 becomes 3, and 0.5 becomes 0, which Check refuses.
    layout.columns = int(SettingOr(settings, QStringLiteral("Columns"), layout.columns));
    layout.rows = int(SettingOr(settings, QStringLiteral("Rows"), layout.rows));
    layout.leftMargin = SettingOr(settings, QStringLiteral("LeftMargin"), layout.leftMargin);
    layout.topMargin = SettingOr(settings, QStringLiteral("TopMargin"), layout.topMargin);
    // Closes the group opened above, so that the caller's settings object is left in the group it
    // came with.
    settings.endGroup();
    return layout;
}

void LabelSheetLayout::Check() const {
    // At least one row and column are needed because WriteLabelSheet divides by the columns and by
    // the labels per page. The sizes must leave more than 10 mm each way inside the padding.
    Assert(columns >= 1 && rows >= 1 && labelWidth > 2 * padding + 10 &&
               labelHeight > 2 * padding + 10,
           QStringLiteral("标签尺寸或行列数不正确"));
    // The small allowance lets through a grid that fills the page exactly, such as three columns
    // of 70 mm without a margin, in spite of rounding.
    Assert(leftMargin + columns * labelWidth <= kA4Width + 0.01 &&
               topMargin + rows * labelHeight <= kA4Height + 0.01,
           QStringLiteral("标签排列超出了A4纸张"));
}

void WriteLabelSheet(const QString& pdfPath, const std::vector<BarcodeLabel>& labels,
                     const LabelSheetLayout& layout,
                     const std::function<void(int, int)>& progress) {
    // Comes before the file is opened, as opening empties a file that already exists.
    layout.Check();
    QFile file(pdfPath);
    Assert(file.open(QIODevice::WriteOnly | QIODevice::Truncate),
           QStringLiteral("不能写入标签文件'%1'：%2")
               .arg(pdfPath, WriteFailureReason(pdfPath, file.errorString())));
    QPdfWriter writer(&file);
    // Resolution and page layout must be set before the painter begins. With no page margins, the
    // layout's own margins count from the edge of the paper.
    writer.setResolution(kDotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("条形码标签"));
    QPainter painter;
    Assert(painter.begin(&writer), QStringLiteral("不能写入标签文件'%1'").arg(pdfPath));
    const int perPage = layout.LabelsPerPage();
    // Rounds up: 50 labels at 24 a page give 73 / 24 = 3 pages. An empty list still gives one
    // blank page.
    const int pages = std::max(1, int((labels.size() + perPage - 1) / perPage));
    for (int page = 0; page < pages; ++page) {
        // The writer starts with its first page open, so a new one is needed only from the second
        // on.
        if (page > 0) writer.newPage();
        for (int slot = 0; slot < perPage; ++slot) {
            const size_t index = size_t(page) * perPage + slot;
            if (index >= labels.size()) break;
            // Slots fill row by row: with three columns, slot 7 is in column 1 of row 2, both
            // counted from 0.
            const int column = slot % layout.columns;
            const int row = slot / layout.columns;
            const QRectF area(Dots(layout.leftMargin + column * layout.labelWidth + layout.padding),
                              Dots(layout.topMargin + row * layout.labelHeight + layout.padding),
                              Dots(layout.labelWidth - 2 * layout.padding),
                              Dots(layout.labelHeight - 2 * layout.padding));
            DrawLabel(painter, area, labels[index]);
        }
        if (progress) progress(page + 1, pages);
    }
    // Ending the painter completes the PDF and closing the file flushes its buffer. The error is
    // read after both, because a full disk may show up only then.
    painter.end();
    file.close();
    Assert(file.error() == QFileDevice::NoError,
           QStringLiteral("不能写入标签文件'%1'：%2")
               .arg(pdfPath, WriteFailureReason(pdfPath, file.errorString())));
}

}  // namespace tessarin::gui
