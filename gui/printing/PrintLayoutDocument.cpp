/*
 * Builds one printable document from two XML texts: the data says what is printed, the style where
 * and in which font. ReadData must run first, because ReadStyle gives its boxes to the header and
 * footer fields already read, matching them by position. Both walk the XML once from front to
 * back, remember which section they are in and pass over elements they do not know. XML that is
 * not well formed ends either of them with a ComponentError.
 */
#include "PrintLayoutDocument.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "core/ComponentError.h"

namespace tessarin::gui {

namespace {

// The declaration names the encoding the bytes would have; the text is already decoded.
QString WithoutDeclaration(const QString& xml) {
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    // Works on a copy, and leaves the line break after the declaration in place, so with a
    // one-line declaration at the top the line number in Malformed still fits the text.
    return QString(xml).remove(declaration);
}

[[noreturn]] void Malformed(const QString& which, const QXmlStreamReader& reader) {
    throw ComponentError(QStringLiteral("Print"), QStringLiteral("打印%1格式错误（第%2行）：%3")
                                                      .arg(which)
                                                      .arg(reader.lineNumber())
                                                      .arg(reader.errorString()));
}

bool YesText(QStringView text) {
    // Any other text, an empty one included, counts as no.
    return text.trimmed() == u"是";
}

// "120, 45" gives 120 and 45. A missing or unreadable part gives 0.
void ReadPoint(QStringView text, int& x, int& y) {
    const auto parts = text.split(u',');
    x = parts.size() > 0 ? parts[0].trimmed().toInt() : 0;
    y = parts.size() > 1 ? parts[1].trimmed().toInt() : 0;
}

// Overwrites only what the attributes name, so the font passed in supplies the rest. A size that
// is no positive number or an invalid colour is passed over in the same way.
void ReadFont(const QXmlStreamAttributes& a, DocumentFontSpec& font) {
    if (a.hasAttribute(QString::fromUtf16(u"字体名")))
        font.name = a.value(QString::fromUtf16(u"字体名")).toString();
    if (a.hasAttribute(QString::fromUtf16(u"字体大小"))) {
        bool ok = false;
        const double size = a.value(QString::fromUtf16(u"字体大小")).toDouble(&ok);
        if (ok && size > 0) font.size = size;
    }
    if (a.hasAttribute(QString::fromUtf16(u"粗体")))
        font.bold = YesText(a.value(QString::fromUtf16(u"粗体")));
    if (a.hasAttribute(QString::fromUtf16(u"斜体")))
        font.italic = YesText(a.value(QString::fromUtf16(u"斜体")));
    if (a.hasAttribute(QString::fromUtf16(u"下标线")))
        font.underline = YesText(a.value(QString::fromUtf16(u"下标线")));
    if (a.hasAttribute(QString::fromUtf16(u"颜色"))) {
        const QColor c(a.value(QString::fromUtf16(u"颜色")).toString());
        if (c.isValid()) font.colour = c;
    }
}

// Starts from the inherited font, which the element's own attributes then refine. Absent numbers
// become 0.
DocumentBox ReadBox(const QXmlStreamAttributes& a, const DocumentFontSpec& inherited = {}) {
    DocumentBox box;
    box.font = inherited;
    ReadPoint(a.value(QString::fromUtf16(u"左顶点")), box.x, box.y);
    box.width = a.value(QString::fromUtf16(u"宽")).trimmed().toInt();
    box.height = a.value(QString::fromUtf16(u"高")).trimmed().toInt();
    box.alignment = a.value(QString::fromUtf16(u"对齐方式")).trimmed().toString();
    ReadFont(a, box.font);
    return box;
}

void ReadData(const QString& data, PrintLayoutDocument& doc,
              const std::function<void(double)>& progress) {
    QXmlStreamReader reader(WithoutDeclaration(data));
    // At least 1, so the share told to progress never divides by zero.
    const double total = std::max<qsizetype>(1, data.size());
    QString section;  // 表头, 表体头, 表体行, 表尾 while inside one
    // The list that cells are added to: the captions, the newest row, or null outside both, where
    // a 单元 is ignored.
    QStringList* row = nullptr;
    std::size_t read = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == u"标题") {
                doc.hasTitle = true;
                // readElementText also consumes the end tag, so the end branch below does not see
                // it. A child element inside makes it an error of the reader.
                doc.title = reader.readElementText();
            } else if (name == u"表体") {
                doc.hasBody = true;
            } else if (name == u"表头" || name == u"表尾") {
                section = name.toString();
            } else if (name == u"表体头") {
                row = &doc.captions;
            } else if (name == u"表体行") {
                doc.rows.emplace_back();
                // Taken anew after each emplace_back, which may move the rows. Cells go to the
                // newest row only, so the pointer stays good until the next row starts.
                row = &doc.rows.back();
                // Reports once in 2000 rows, as the share of the text read so far.
                if (progress && ++read % 2000 == 0) progress(reader.characterOffset() / total);
            } else if (name == u"单元" && row) {
                // A cell has no column name; its place in the row is its column.
                row->append(reader.readElementText());
            } else if (name == u"字段" && !section.isEmpty()) {
                // Fields outside a header or footer section are passed over.
                DocumentField field;
                field.name = reader.attributes().value(QString::fromUtf16(u"名字")).toString();
                field.value = reader.readElementText();
                (section == u"表头" ? doc.header : doc.footer).push_back(field);
            } else if (name == u"页脚") {
                doc.pageFooter = reader.readElementText();
            }
        } else if (reader.isEndElement()) {
            const QStringView name = reader.name();
            if (name == u"表体头" || name == u"表体行") row = nullptr;
            if (name == u"表头" || name == u"表尾") section.clear();
        }
    }
    // The loop also ends at an error, so this tells a broken text from a finished one. The
    // exception discards what was read until then.
    if (reader.hasError()) Malformed(QStringLiteral("数据"), reader);
}

void ReadStyle(const QString& style, PrintLayoutDocument& doc) {
    QXmlStreamReader reader(WithoutDeclaration(style));
    QString section;
    std::size_t headerIndex = 0;
    std::size_t footerIndex = 0;
    // The font of the 表尾 element, which its fields inherit unless they name their own. It is read
    // at the start tag and so is ready before the first field.
    DocumentFontSpec footerFont;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            if (reader.name() == u"表头" || reader.name() == u"表尾") section.clear();
            continue;
        }
        if (!reader.isStartElement()) continue;
        const QStringView name = reader.name();
        const QXmlStreamAttributes a = reader.attributes();
        if (name == u"纸张设置") {
            if (a.hasAttribute(QString::fromUtf16(u"纸张类型")))
                doc.paperType = a.value(QString::fromUtf16(u"纸张类型")).toInt();
            // Anything but 横向, a missing attribute included, means portrait.
            doc.landscape = a.value(QString::fromUtf16(u"打印方向")).trimmed() == u"横向";
            const auto m = a.value(QString::fromUtf16(u"页边距")).split(u',');
            // The order is top, bottom, left, right: "10,15,20,25" sets left to 20. With more or
            // fewer than four parts the document's margins stay as they were.
            if (m.size() == 4) {
                doc.marginTop = m[0].trimmed().toInt();
                doc.marginBottom = m[1].trimmed().toInt();
                doc.marginLeft = m[2].trimmed().toInt();
                doc.marginRight = m[3].trimmed().toInt();
            }
        } else if (name == u"标题") {
            doc.titleBox = ReadBox(a);
        } else if (name == u"表头" || name == u"表尾") {
            section = name.toString();
            if (section == u"表尾") ReadFont(a, footerFont);
        } else if (name == u"字段" && section == u"表头") {
            // Boxes are matched by order, not by field name: the second 字段 here places the second
            // header field of the data. The index also counts surplus style fields, which have no
            // effect, and a data field without a counterpart keeps its initial box.
            if (headerIndex < doc.header.size()) doc.header[headerIndex].box = ReadBox(a);
            ++headerIndex;
        } else if (name == u"字段" && section == u"表尾") {
            if (footerIndex < doc.footer.size())
                doc.footer[footerIndex].box = ReadBox(a, footerFont);
            ++footerIndex;
        } else if (name == u"表体") {
            int y = 0;
            ReadPoint(a.value(QString::fromUtf16(u"左顶点")), doc.bodyX, y);
            doc.bodyY = y;
            // The widths replace earlier ones. Empty parts are skipped and negative ones become 0,
            // so "30,-5,,50" gives 30, 0 and 50.
            doc.columnWidths.clear();
            for (auto w : a.value(QString::fromUtf16(u"列宽")).split(u',', Qt::SkipEmptyParts))
                doc.columnWidths.push_back(std::max(0, w.trimmed().toInt()));
        } else if (name == u"表体头") {
            // A missing 行高 gives 0, whereas the border width below is kept when its attribute is
            // missing.
            doc.captionHeight = a.value(QString::fromUtf16(u"行高")).toInt();
            ReadFont(a, doc.captionFont);
            if (a.hasAttribute(QString::fromUtf16(u"边框宽度")))
                doc.borderWidth = a.value(QString::fromUtf16(u"边框宽度")).toInt();
        } else if (name == u"表体行") {
            doc.rowHeight = a.value(QString::fromUtf16(u"行高")).toInt();
            ReadFont(a, doc.rowFont);
            // Unlike the column widths, empty parts are kept, so a column without an alignment
            // does not shift those after it.
            doc.columnAlignments =
                a.value(QString::fromUtf16(u"对齐方式")).toString().split(QLatin1Char(','));
        } else if (name == u"页脚") {
            doc.pageFooterBox = ReadBox(a);
        }
    }
    if (reader.hasError()) Malformed(QStringLiteral("格式"), reader);
}

}  // namespace

PrintLayoutDocument ReadPrintDocuments(const QString& data, const QString& style,
                                       const std::function<void(double)>& progress) {
    PrintLayoutDocument doc;
    // Data before style, since the fields must exist before they can be given boxes.
    ReadData(data, doc, progress);
    ReadStyle(style, doc);
    return doc;
}

}  // namespace tessarin::gui
