/*
 * Turns a title control, header field controls and a grid into two XML texts, a data document with
 * the contents and a style document with positions and fonts, and hands both to the print control.
 * BindControls and AddHeaderItem store bare pointers, so the bound objects must live as long as
 * they are used here. Both documents choose columns and fields through IsColumnPrinted and
 * IsHeaderPrinted, which keeps their entries in step. The style builders pass the vertical
 * position along in runningY_ and therefore depend on their order of calls.
 */
#include "print/clsPrintItf.h"

#include <algorithm>

#include "print/PrintText.h"

namespace tessarin {

using print::kCrLf;
using print::YesNo;

namespace {
const QString kDeclaration =
    QStringLiteral("<?xml version='1.0' encoding ='GB2312' standalone='yes'?>");
constexpr int kUnsetWidthTwips = 1000;  // a column of width -1 prints as this

// The name of a header field without a caption control: "字+段" and its number from 1.
QString UnnamedFieldName(std::size_t index) {
    // Both documents must pass the same index, because the style document repeats this name as the
    // keyword of the field. Index 0 gives "字+段1".
    return QStringLiteral("字+段") + QString::number(index + 1);
}

// A text for an attribute value of the style document.
QString AttributeText(const QString& text) {
    return print::XmlEscape(text, print::XmlPlace::Attribute);
}
}  // namespace

clsPrintItf::clsPrintItf() {
    Clear();
}

// Also run by the constructor, so the defaults stand in one place. Bound objects are let go, not
// destroyed. PrintDate becomes the day of this call and does not follow the calendar afterwards.
void clsPrintItf::Clear() {
    ColHiddenMode = kHiddenLeftOut;
    PrintHiddenHeader = false;
    ColDefaultWidth = 1000;
    TextTrimmed = true;
    TransRatio = 1.01;
    PrintDate = QDate::currentDate();
    PrintUser.clear();
    PrintCorp = QStringLiteral("Veloran公司");
    title_ = nullptr;
    grid_ = nullptr;
    prt_ = nullptr;
    bodyHeader_ = nullptr;
    headerItems_.clear();
    runningY_ = 0;
}

// The order of the calls is the order of the fields in both documents, and it numbers the fields
// without a caption control. name may be null. offy, in twips, shifts the field vertically in the
// style document only.
void clsPrintItf::AddHeaderItem(controls::Control& value, controls::Control* name,
                                std::int32_t offy) {
    headerItems_.push_back({&value, name, offy});
}

void clsPrintItf::BindControls(controls::Control* aTitle, controls::Grid* aGrid, PrintControl* prt,
                               PrintBodyHeader* bodyHeader) {
    title_ = aTitle;
    grid_ = aGrid;
    prt_ = prt;
    bodyHeader_ = bodyHeader;
}

// With the default ratio 1.01, 1440 twips (one inch) become 365760 * 1.01 / 1440 = 256.54, cut to
// 256, where a ratio of 1 gives 254. A length above 8454660 twips raises an error, as its product
// with 254 no longer fits 32 bits.
std::int32_t clsPrintItf::Units(double twips) const {
    return print::ToPrintUnits(twips, TransRatio);
}

// A width of 0 marks a hidden column, while -1 (unset) counts as shown. The two modes that keep
// hidden columns answer true here and leave the width to BuildBodyStyle. An unknown mode prints no
// column.
bool clsPrintItf::IsColumnPrinted(int col) const {
    switch (ColHiddenMode) {
        case kHiddenWithZeroWidth:
        case kHiddenWithDefaultWidth:
            return true;
        case kHiddenLeftOut:
            return grid_->ColWidth(col) != 0;
        default:
            return false;
    }
}

// The one source of column order for cells, captions, alignments and widths; entry n of each list
// belongs to the same grid column. The grid must be bound.
std::vector<int> clsPrintItf::PrintedColumns() const {
    std::vector<int> cols;
    for (int c = 0; c < grid_->Cols(); ++c)
        if (IsColumnPrinted(c)) cols.push_back(c);
    return cols;
}

// Only the value control's visibility counts; a hidden caption control does not suppress its
// field.
bool clsPrintItf::IsHeaderPrinted(const HeaderItem& item) const {
    return PrintHiddenHeader || item.value->Visible;
}

// ---- data document ----

namespace {

constexpr QStringView kCellOpen = u"<单元>";
constexpr QStringView kCellClose = u"</单元>\r\n";
constexpr QStringView kEmptyCell = u"<单元/>\r\n";
constexpr QStringView kRowOpen = u"<表体行>\r\n";
constexpr QStringView kRowClose = u"</表体行>\r\n";
// Room for the parts of the data document besides the grid's cells: declaration, title,
// header fields, footer.
constexpr qsizetype kFixedPartsHint = 1024;

// The text without the blanks at its ends, as QString::trimmed takes them. Most cells have
// none: an end that cannot be a blank (no blank lies between U+0021 and U+0084 or above
// U+3000) needs no closer look.
QStringView Trimmed(QStringView text) {
    // May answer yes for a character that is no blank, such as U+00E9; that costs a call to
    // trimmed but does not change the result.
    auto mayBeBlank = [](QChar c) {
        return c.unicode() <= 0x20 || (c.unicode() >= 0x85 && c.unicode() <= 0x3000);
    };
    // The test for an empty text comes first because front and back need at least one character.
    if (text.isEmpty() || (!mayBeBlank(text.front()) && !mayBeBlank(text.back()))) return text;
    return text.trimmed();
}

// "<单元>", the text escaped, "</单元>" and CRLF, even for an empty text.
void AppendFilledCell(QString& out, QStringView text) {
    out += kCellOpen;
    print::AppendXmlEscaped(out, text);
    out += kCellClose;
}

// A cell, or "<单元/>" and CRLF when its text is empty.
void AppendCell(QString& out, QStringView text) {
    if (text.isEmpty())
        out += kEmptyCell;
    else
        AppendFilledCell(out, text);
}

}  // namespace

QString clsPrintItf::Data() {
    // One string, reserved once for the whole document and written front to back: the rows of
    // a long list are neither copied into partial documents nor grown piece by piece.
    QString out;
    out.reserve(DataSizeHint());
    out += kDeclaration;
    out += kCrLf;
    out += QStringView(u"<数据><任务>");
    out += kCrLf;
    // A builder with nothing bound to it writes nothing, but the line break after it is written
    // all the same, leaving a blank line.
    BuildTitleData(out);
    out += kCrLf;
    BuildHeaderData(out);
    out += kCrLf;
    BuildBodyData(out);
    out += kCrLf;
    BuildFooterData(out);
    out += kCrLf;
    BuildPageFooterData(out);
    out += kCrLf;
    out += QStringView(u"</任务></数据>");
    return out;
}

// An estimate, not a bound: escaping lengthens a text ("A&B" counts 3 here and is written with 7
// characters) and trimming shortens it. A wrong guess costs memory or a regrowth, never content.
// Row 0 is counted even when it is written as the caption row.
qsizetype clsPrintItf::DataSizeHint() const {
    qsizetype size = kFixedPartsHint;
    if (!grid_) return size;
    const std::vector<int> cols = PrintedColumns();
    for (int r = 0; r < grid_->Rows(); ++r) {
        size += kRowOpen.size() + kRowClose.size();
        const auto row = grid_->RowTexts(r);
        for (int c : cols) size += kCellOpen.size() + row.Text(c).size() + kCellClose.size();
    }
    return size;
}

void clsPrintItf::BuildTitleData(QString& out) const {
    if (!title_) return;
    out += QStringView(u"<标题>");
    print::AppendXmlEscaped(out, title_->Caption);
    out += QStringView(u"</标题>");
    out += kCrLf;
}

void clsPrintItf::BuildHeaderData(QString& out) const {
    if (headerItems_.empty()) return;
    out += QStringView(u"<表头>");
    for (std::size_t i = 0; i < headerItems_.size(); ++i) {
        const HeaderItem& item = headerItems_[i];
        // A skipped field still uses up its number: with the first of two unnamed fields hidden,
        // the second remains "字+段2", as it does in BuildHeaderStyle.
        if (!IsHeaderPrinted(item)) continue;
        out += QStringView(u"<字段 名字='");
        if (item.name)
            print::AppendXmlEscaped(out, item.name->Caption, print::XmlPlace::Attribute);
        else
            out += UnnamedFieldName(i);
        out += QStringView(u"'>");
        print::AppendXmlEscaped(out, print::ControlValueText(*item.value));
        out += QStringView(u"</字段>");
        out += kCrLf;
    }
    out += QStringView(u"</表头>");
}

void clsPrintItf::BuildBodyData(QString& out) const {
    if (!grid_) return;
    out += QStringView(u"<表体>");
    out += kCrLf;
    // Without a grouped header, grid row 0 holds the captions and goes into the header element, so
    // the data begin at row 1. With one, the captions come from bodyHeader_ and row 0 is printed
    // as data. BuildBodyStyle picks its row height by the same rule.
    int startRow = 1;
    if (bodyHeader_) {
        BuildGroupedHeaderData(out);
        startRow = 0;
    } else {
        BuildBodyHeaderData(out);
    }
    const std::vector<int> cols = PrintedColumns();
    // An unknown mode has no printed columns, and without this test each grid row would still be
    // written as an element without cells. The range test relies on these two constants being the
    // lowest and the highest mode.
    const bool knownMode = ColHiddenMode >= kHiddenWithZeroWidth && ColHiddenMode <= kHiddenLeftOut;
    for (int r = startRow; knownMode && r < grid_->Rows(); ++r) {
        out += kRowOpen;
        const auto row = grid_->RowTexts(r);
        for (int c : cols) {
            // Only a cell that is empty as stored prints as an empty element; a cell of
            // blanks keeps its pair even when trimming leaves nothing. The text is held: a
            // loaded row's cell is a string of its own, made when it is read.
            const QString text = row.Text(c);
            if (text.isEmpty())
                out += kEmptyCell;
            else
                AppendFilledCell(out, TextTrimmed ? Trimmed(text) : text);
        }
        out += kRowClose;
    }
    out += QStringView(u"</表体>");
}

void clsPrintItf::BuildBodyHeaderData(QString& out) const {
    out += QStringView(u"<表体头>");
    out += kCrLf;
    // Captions are written untrimmed, whatever TextTrimmed says, and an empty one becomes an empty
    // element.
    for (int c : PrintedColumns()) AppendCell(out, grid_->TextMatrix(0, c));
    out += QStringView(u"</表体头>");
    out += kCrLf;
}

void clsPrintItf::BuildGroupedHeaderData(QString& out) const {
    out += QStringView(u"<表体头>");
    out += kCrLf;
    for (int i = 0; i < bodyHeader_->ColsEx(); ++i) {
        int first = 0;
        int last = 0;
        bodyHeader_->GetColRel(i, first, last);
        // A header cell over one grid column is written as that column's plain caption, without
        // the count and list that a group carries.
        if (first == last) {
            if (IsColumnPrinted(first)) AppendFilledCell(out, bodyHeader_->ColText(first));
            continue;
        }
        QStringList captions;
        for (int c = first; c <= last; ++c)
            if (IsColumnPrinted(c)) captions << bodyHeader_->ColText(c);
        // A group whose columns are all left out disappears together with its own caption.
        if (captions.isEmpty()) continue;
        // The form is group caption, "@", number of printed columns, "|", their captions. A group
        // "Price" over the columns "Net", "Tax" and "Gross", with "Tax" left out, gives
        // "Price@2|Net,Gross".
        AppendFilledCell(out, bodyHeader_->ColTextEx(i) + QLatin1Char('@') +
                                  QString::number(captions.size()) + QLatin1Char('|') +
                                  captions.join(QLatin1Char(',')));
    }
    out += QStringView(u"</表体头>");
    out += kCrLf;
}

void clsPrintItf::BuildFooterData(QString& out) const {
    // The footer values come from the account, not from a control; they are escaped all the
    // same so that a company name like "A&B" keeps the document well formed.
    auto field = [&out](QStringView label, QStringView value) {
        // Only the value is escaped. The label goes out as it stands, so it must not contain
        // characters that XML gives a meaning.
        out += QStringView(u"<字段>");
        out += label;
        print::AppendXmlEscaped(out, value);
        out += QStringView(u"</字段>");
        out += kCrLf;
    };
    out += QStringView(u"<表尾>");
    out += kCrLf;
    field(u"单位：", PrintCorp);
    field(u"制表：", PrintUser);
    field(u"打印日期：", PrintDate.toString(QStringLiteral("yyyy-MM-dd")));
    field(u"【Veloran软件】", {});
    out += QStringView(u"</表尾>");
    out += kCrLf;
}

void clsPrintItf::BuildPageFooterData(QString& out) const {
    // The page count is not known here, as the print control does the layout; %p and %P go out
    // exactly as written.
    out += QStringView(u"<页脚>第 %p 页, 共 %P 页</页脚>");
}

// ---- style document ----

QString clsPrintItf::Style() {
    // Starts the vertical position afresh, so that calling Style again does not push everything
    // further down.
    runningY_ = 0;
    QString out = kDeclaration + kCrLf +
                  QStringLiteral(
                      "<格式> <纸张设置 纸张类型='9' 打印方向='纵向' "
                      "页边距='300,200,200,200' /> ") +
                  kCrLf;
    // The calls must stay separate statements in this order: the title moves runningY_, the header
    // fields read and replace it, and the body is placed at what is left.
    out += BuildTitleStyle() + kCrLf;
    out += BuildHeaderStyle() + kCrLf;
    // Sets the body 50 units, that is 5 mm, further down.
    runningY_ += 50;
    out += BuildBodyStyle() + kCrLf;
    out += BuildFooterStyle() + kCrLf;
    out += BuildPageFooterStyle() + kCrLf;
    return out + QStringLiteral("</格式>");
}

QString clsPrintItf::BuildTitleStyle() {
    if (!title_) return {};
    const controls::Control& t = *title_;
    // The sums are made in double, so the range check in Units sees the true value. The six font
    // texts are filled in by a single arg call, so a "%2" inside a font name is not taken for a
    // place marker.
    const QString out =
        QStringLiteral("<标题 打印='是' 对齐方式 = '中' 左顶点='%1,%2' 宽='0' 高= '%3'")
            .arg(Units(t.Left))
            .arg(Units(double(t.Top) + runningY_))
            .arg(Units(t.Height)) +
        QStringLiteral(" 字体名='%1' 字体大小='%2' 粗体='%3' 斜体='%4' 颜色='%5' 下标线='%6'/>")
            .arg(AttributeText(t.font.Name), print::SizeText(t.font.Size), YesNo(t.font.Bold),
                 YesNo(t.font.Italic), print::ColorText(t.ForeColor), YesNo(t.font.Underline));
    // Changed only after the title's own top has been written from the old value.
    runningY_ += Units(double(t.Top) + t.Height);
    return out;
}

QString clsPrintItf::BuildHeaderStyle() {
    if (headerItems_.empty()) return {};
    QString out = QStringLiteral("<表头>") + kCrLf;
    std::int32_t lowestBottom = 0;
    for (std::size_t i = 0; i < headerItems_.size(); ++i) {
        const HeaderItem& item = headerItems_[i];
        if (!IsHeaderPrinted(item)) continue;
        const controls::Control& value = *item.value;
        QString name;
        QString keyPart;
        std::int32_t x = 0;
        std::int32_t w = 0;
        // The field spans from the left edge of the caption to the right edge of the value. With
        // the caption at 300 and the value at 1000, 2000 wide, that is 2700 twips, or 481 units at
        // ratio 1.01, and 501 with the extra 20. The 20 is added after the conversion, so it is in
        // print units and not scaled.
        if (item.name) {
            name = AttributeText(item.name->Caption);
            x = Units(item.name->Left);
            w = Units(double(value.Width) + value.Left - item.name->Left) + 20;
        } else {
            // Without a caption control the name attribute stays empty and the keyword carries the
            // name that BuildHeaderData gave the field.
            keyPart = QStringLiteral(" 关键字='") + UnnamedFieldName(i) + QLatin1Char('\'');
            x = Units(value.Left);
            w = Units(value.Width);
        }
        const std::int32_t y = Units(double(value.Top) + runningY_ + item.offy);
        const std::int32_t h = Units(value.Height);
        // The arg calls apply only to the literal with the position and size. The caption is
        // joined on outside it, so a "%1" in a caption survives unchanged.
        out += QStringLiteral("<字段 打印='是' 名字='") + name + QLatin1Char('\'') + keyPart +
               QStringLiteral(" 左顶点='%1,%2' 宽='%3' 高= '%4' ").arg(x).arg(y).arg(w).arg(h) +
               print::FontAttributes(value) + QStringLiteral("/>") + kCrLf + kCrLf;
        // The maximum is taken because fields may stand side by side or be added in any order:
        // bottoms of 100, 250 and 180 give 250.
        lowestBottom = std::max(lowestBottom, Units(double(value.Top) + value.Height + item.offy));
    }
    runningY_ = lowestBottom;
    return out + QStringLiteral("</表头>") + kCrLf;
}

QString clsPrintItf::BuildBodyStyle() const {
    if (!grid_) return {};
    const controls::Grid& g = *grid_;
    QStringList alignments;
    QStringList widths;
    // Both lists get exactly one entry per printed column, in the order in which BuildBodyData
    // writes the cells of a row.
    for (int c : PrintedColumns()) {
        alignments << print::ColumnAlignmentText(g.ColAlignment(c));
        // An unset width of -1 would convert to a useless number, so 1000 twips stand in for it,
        // which is 178 units at ratio 1.01.
        const int w = g.ColWidth(c) == -1 ? kUnsetWidthTwips : g.ColWidth(c);
        // Only this mode gives a hidden column a width, ColDefaultWidth; with kHiddenWithZeroWidth
        // the column stays in the lists with width 0.
        const bool useDefault = ColHiddenMode == kHiddenWithDefaultWidth && g.ColWidth(c) == 0;
        widths << QString::number(useDefault ? Units(ColDefaultWidth) : Units(w));
    }
    QString out = QStringLiteral("<表体 左顶点='0,%1' 宽='0' 高='0' 固定行数='0' 列宽='%2'>")
                      .arg(runningY_)
                      .arg(widths.join(QLatin1Char(','))) +
                  kCrLf;

    // Font and height of the caption row come from the same source as its texts: the grouped
    // header when there is one, otherwise the grid. Its bold setting is fixed in the text below
    // and not read from the font.
    const controls::Font captionFont = bodyHeader_ ? bodyHeader_->Font() : g.font;
    const int captionHeight = bodyHeader_ ? bodyHeader_->Height() : g.RowHeight(0);
    out += QStringLiteral(
               "<表体头 对齐方式='中' 边框风格='783' 边框宽度='6' 行高='%1' 字体名='%2' "
               "字体大小='%3' 粗体='是' 斜体='%4'/>")
               .arg(QString::number(Units(captionHeight)), AttributeText(captionFont.Name),
                    print::SizeText(captionFont.Size), YesNo(captionFont.Italic)) +
           kCrLf;

    // A list without data rows (only its caption row) still prints: the style of the rows
    // it does not have takes the caption row's height instead of failing on a missing row.
    const int rowHeight = g.RowHeight(bodyHeader_ || g.Rows() < 2 ? 0 : 1);
    // One element styles all data rows: the alignments are a list by column, while height and font
    // hold for every row.
    out += QStringLiteral(
               "<表体行 对齐方式='%1' 边框风格='783' 边框宽度='6' 行高='%2' 字体名='%3' "
               "字体大小='%4' 粗体='%5' 斜体='%6'/>")
               .arg(alignments.join(QLatin1Char(',')), QString::number(Units(rowHeight)),
                    AttributeText(g.font.Name), print::SizeText(g.font.Size), YesNo(g.font.Bold),
                    YesNo(g.font.Italic)) +
           kCrLf;
    return out + QStringLiteral("</表体>");
}

// The four fields stand in the order in which BuildFooterData writes its four, so a field added or
// moved there needs the same change here. The positions are fixed print units and do not depend on
// runningY_ or TransRatio.
QString clsPrintItf::BuildFooterStyle() const {
    return QStringLiteral("<表尾 字体名='宋体' 字体大小='10.5' 颜色='#800000'>") + kCrLf +
           QStringLiteral("<字段 对齐方式='左' 左顶点='30,1800' 宽='600' 高='50'/>") + kCrLf +
           QStringLiteral("<字段 对齐方式='左' 左顶点='630,1800' 宽='400' 高='50'/>") + kCrLf +
           QStringLiteral("<字段 对齐方式='左' 左顶点='1030,1800' 宽='400' 高='50'/>") + kCrLf +
           QStringLiteral("<字段 对齐方式='左' 左顶点='1200,1850' 宽='500' 高='50'/>") + kCrLf +
           QStringLiteral("</表尾>") + kCrLf;
}

QString clsPrintItf::BuildPageFooterStyle() const {
    return QStringLiteral(
        "<页脚 对齐方式='右' 左顶点='0,2400' 宽='0' 高='170' 字体名='楷体_GB2312' 字体大小='10' "
        "颜色='#99598E'/>");
}

// ---- export lists ----

QString clsPrintItf::BuildColumnList(const QString& perColumn) const {
    // For the three known modes this picks the same columns as IsColumnPrinted. With four columns,
    // one of them 0 wide and left out, TypeList gets "10,10,10".
    QStringList list;
    for (int c = 0; c < grid_->Cols(); ++c)
        if (grid_->ColWidth(c) != 0 || ColHiddenMode != kHiddenLeftOut) list << perColumn;
    return list.join(QLatin1Char(','));
}

QString clsPrintItf::TypeList() {
    if (!grid_) return {};
    // Filled on first need and then kept.
    if (typeList_.isEmpty()) typeList_ = BuildColumnList(QStringLiteral("10"));
    return typeList_;
}

QString clsPrintItf::SizeList() {
    if (!grid_) return {};
    if (sizeList_.isEmpty()) sizeList_ = BuildColumnList(QStringLiteral("100"));
    return sizeList_;
}

// Flattens the grouped header to one text per printed column, the group caption directly followed
// by the column's own: "Price" over "Net" and "Gross" gives "PriceNet,PriceGross". Both
// bodyHeader_ and grid_ must be set, which ExportToFile checks before calling.
QString clsPrintItf::ExportHeaderText() const {
    QStringList parts;
    for (int i = 0; i < bodyHeader_->ColsEx(); ++i) {
        int first = 0;
        int last = 0;
        bodyHeader_->GetColRel(i, first, last);
        if (first == last) {
            if (IsColumnPrinted(first)) parts << bodyHeader_->ColText(first);
            continue;
        }
        for (int c = first; c <= last; ++c)
            if (IsColumnPrinted(c)) parts << bodyHeader_->ColTextEx(i) + bodyHeader_->ColText(c);
    }
    return parts.join(QLatin1Char(','));
}

// ---- output ----

void clsPrintItf::LoadDocuments() {
    // Built anew for every output, so changes in the grid and the controls since the last one are
    // included. Callers have already checked prt_.
    const QString data = Data();
    const QString style = Style();
    // The two false flags say that the texts themselves are passed and not file names.
    prt_->LoadDocument(data, false, style, false, QString());
}

void clsPrintItf::Doprint() {
    // Without a print control the call does nothing, and the documents are not built either.
    if (!prt_) return;
    LoadDocuments();
    prt_->PrintDocument();
}

void clsPrintItf::Preview() {
    if (!prt_) return;
    LoadDocuments();
    prt_->PreviewDocument();
}

void clsPrintItf::ExportToFile() {
    if (!prt_) return;
    // ExportDocument is given no table contents, so the documents have to be loaded before it.
    LoadDocuments();
    // Without a grouped header or a grid the header text stays empty.
    const QString header = bodyHeader_ && grid_ ? ExportHeaderText() : QString();
    const QString types = TypeList();
    const QString sizes = SizeList();
    prt_->ExportDocument(0, types, sizes, header, QString());
}

}  // namespace tessarin
