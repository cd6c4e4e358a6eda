#include "TableExport.h"

#include "ZipWriter.h"
#include "print/PrintText.h"

namespace tessarin::gui {

namespace {
const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* kDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Text as XML character data: characters XML cannot carry left out, the rest escaped as the
// print document escapes them.
QString XmlText(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r') kept += ch;
    return print::XmlEscape(kept);
}

// A sheet name: at most 31 characters, none of []:*?/\ ; "Sheet1" when nothing is left.
QString SheetName(const QString& wanted) {
    QString name;
    for (QChar ch : wanted)
        if (!QStringLiteral("[]:*?/\\").contains(ch) && !ch.isSpace()) name += ch;
    name.truncate(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

QString CellXml(int row, int col, const QString& text, bool bold) {
    return QStringLiteral(
               "<c r=\"%1%2\" t=\"inlineStr\"%3><is><t xml:space=\"preserve\">%4</t></is></c>")
        .arg(ColumnName(col))
        .arg(row)
        .arg(bold ? QStringLiteral(" s=\"1\"") : QString())
        .arg(XmlText(text));
}

QString RowXml(int row, const QStringList& cells, bool bold) {
    QString xml = QStringLiteral("<row r=\"%1\">").arg(row);
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty()) xml += CellXml(row, c, cells[c], bold);
    return xml + QStringLiteral("</row>");
}

QByteArray SheetXml(const ExportTable& table, const std::function<void(int)>& rowDone) {
    QString xml = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<worksheet xmlns=\"%1\">")
                      .arg(QLatin1String(kMainNs));
    if (!table.widths.empty()) {
        xml += QStringLiteral("<cols>");
        for (std::size_t c = 0; c < table.widths.size(); ++c) {
            // A character of the default font is about 2 mm wide.
            const double width = std::max(2.0, table.widths[c] / 20.0);
            xml += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                       .arg(c + 1)
                       .arg(width, 0, 'f', 1);
        }
        xml += QStringLiteral("</cols>");
    }
    xml += QStringLiteral("<sheetData>");
    int row = 1;
    if (!table.captions.isEmpty()) xml += RowXml(row++, table.captions, true);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        xml += RowXml(row++, table.rows[i], false);
        if (rowDone && i % 1000 == 999) rowDone(int(i + 1));
    }
    xml += QStringLiteral("</sheetData></worksheet>");
    return xml.toUtf8();
}
}  // namespace

QString ColumnName(int col) {
    QString name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

QByteArray XlsxWorkbook(const ExportTable& table, const std::function<void(int)>& rowDone) {
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    ZipWriter zip;
    zip.Add(QStringLiteral("[Content_Types].xml"),
            header +
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" "
                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                "</Types>");
    zip.Add(QStringLiteral("_rels/.rels"),
            header + "<Relationships xmlns=\"" + kRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                kDocRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.Add(QStringLiteral("xl/workbook.xml"),
            header + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kDocRel +
                "\"><sheets><sheet name=\"" + XmlText(SheetName(table.sheetName)).toUtf8() +
                "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.Add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            header + "<Relationships xmlns=\"" + kRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
                kDocRel +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                kDocRel + "/styles\" Target=\"styles.xml\"/></Relationships>");
    zip.Add(QStringLiteral("xl/styles.xml"),
            header + "<styleSheet xmlns=\"" + kMainNs +
                "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"宋体\"/></font>"
                "<font><b/><sz val=\"11\"/><name val=\"宋体\"/></font></fonts>"
                "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
                "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" "
                "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" "
                "fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
                "</styleSheet>");
    zip.Add(QStringLiteral("xl/worksheets/sheet1.xml"), SheetXml(table, rowDone));
    return zip.Finish();
}

QByteArray CsvText(const ExportTable& table, const std::function<void(int)>& rowDone) {
    auto field = [](const QString& text) {
        const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                           text.contains(u'\r') || text != text.trimmed();
        if (!quote) return text;
        return QLatin1Char('"') + QString(text).replace(u'"', QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    auto line = [&](const QStringList& cells) {
        QStringList out;
        for (const QString& c : cells) out << field(c);
        return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QString text;
    if (!table.captions.isEmpty()) text += line(table.captions);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        text += line(table.rows[i]);
        if (rowDone && i % 1000 == 999) rowDone(int(i + 1));
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace tessarin::gui
