/*
 * Reads the rows of a workbook's first sheet. The constructor opens the zip file, finds the sheet
 * through the workbook's relationships, loads the shared strings and attaches the XML reader to
 * the sheet's entry. Next moves that reader on by one row and ReadCell places each cell by its
 * column. The reader's position is the only place mark, so rows can be read forwards once.
 */
#include "sheets/XlsxReader.h"

#include <zip.h>

#include <QDir>
#include <QFile>

#include "core/ComponentError.h"
#include "sheets/CsvReader.h"

namespace tessarin::sheets {

namespace {

[[noreturn]] void NoWorkbook(const QString& path, const QString& why) {
    throw ComponentError(
        QStringLiteral("Import"),
        QStringLiteral("不能读取工作簿“%1”：%2").arg(QDir::toNativeSeparators(path), why));
}

// The column of a cell reference such as "AB12", counted from 0; -1 without letters.
qsizetype ColumnOf(QStringView reference) {
    qsizetype column = 0;
    qsizetype letters = 0;
    for (QChar ch : reference) {
        if (ch < u'A' || ch > u'Z') break;
        // Base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, and less one is column 27.
        column = column * 26 + (ch.unicode() - u'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// The text of an element holding runs (<si> or <is>): every <t>, phonetic runs left out.
QString RunText(QXmlStreamReader& xml) {
    // Expects the reader on the start tag and leaves it on the matching end tag, so the caller can
    // go on from there.
    const QString end = xml.name().toString();
    QString text;
    // Phonetic runs hold <t> elements of their own, which would otherwise mix reading aids into
    // the text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

}  // namespace

XlsxReader::XlsxReader(const QString& path) : path_(path) {
    int error = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip_)
        NoWorkbook(path, error == ZIP_ER_NOENT || error == ZIP_ER_OPEN
                             ? QStringLiteral("文件不存在或者不能打开")
                             : QStringLiteral("不是有效的XLSX文件"));
    const QString sheet = FirstSheetPath();
    ReadSharedStrings();
    sheet_ = std::make_unique<ZipEntry>(zip_, sheet);
    if (!sheet_->isOpen()) NoWorkbook(path, QStringLiteral("找不到第一张工作表"));
    xml_.setDevice(sheet_.get());
}

XlsxReader::~XlsxReader() {
    // The entry is open inside the archive, so it must be closed before the archive goes.
    sheet_.reset();
    if (zip_) zip_discard(zip_);
}

QByteArray XlsxReader::ReadEntry(const QString& name) {
    ZipEntry entry(zip_, name);
    return entry.isOpen() ? entry.readAll() : QByteArray();
}

QString XlsxReader::FirstSheetPath() {
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    QString id;
    QXmlStreamReader workbook(ReadEntry(QStringLiteral("xl/workbook.xml")));
    // The first <sheet> is the first in the workbook's order, which need not be stored as
    // sheet1.xml.
    while (id.isEmpty() && !workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == u"sheet")
            for (const auto& a : workbook.attributes())
                if (a.name() == u"id") id = a.value().toString();
    }
    if (id.isEmpty()) return fallback;
    QXmlStreamReader rels(ReadEntry(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (!rels.isStartElement() || rels.name() != u"Relationship") continue;
        if (rels.attributes().value(QStringLiteral("Id")) != id) continue;
        QString target = rels.attributes().value(QStringLiteral("Target")).toString();
        // Entry names have no leading slash: "/xl/worksheets/sheet2.xml" loses it, while
        // "worksheets/sheet2.xml" is relative to xl/.
        if (target.startsWith(u'/')) return target.mid(1);
        return QStringLiteral("xl/") + target;
    }
    return fallback;
}

void XlsxReader::ReadSharedStrings() {
    ZipEntry file(zip_, QStringLiteral("xl/sharedStrings.xml"));
    // The part is optional in the format; without it the table stays empty.
    if (!file.isOpen()) return;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        // An empty <si> is added too, or the numbers of all later texts would shift.
        if (xml.isStartElement() && xml.name() == u"si") shared_.Add(RunText(xml));
    }
    if (xml.hasError()) NoWorkbook(path_, xml.errorString());
}

void XlsxReader::ReadCell(std::vector<SheetCell>& row, qsizetype& nextColumn) {
    const auto attributes = xml_.attributes();
    qsizetype column = ColumnOf(attributes.value(QStringLiteral("r")));
    // The reference is optional; a cell without one follows the cell before it.
    if (column < 0) column = nextColumn;
    nextColumn = column + 1;
    const QString type = attributes.value(QStringLiteral("t")).toString();
    SheetCell cell;
    QString value;
    while (!xml_.atEnd()) {
        xml_.readNext();
        if (xml_.isStartElement()) {
            if (xml_.name() == u"v")
                value = xml_.readElementText();
            else if (xml_.name() == u"is")
                value = RunText(xml_);
            else
                xml_.skipCurrentElement();
        } else if (xml_.isEndElement() && xml_.name() == u"c") {
            break;
        }
    }
    // Here the value is a number in the shared table; one that is unreadable or out of range
    // leaves the cell empty.
    if (type == u"s") {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        if (ok) cell.text = shared_.At(index);
    } else if (type == u"b") {
        cell.text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else {
        cell.text = value;
        // A cell without a type is a number by default. Inline texts, formula texts and error
        // values stay texts.
        cell.number = type.isEmpty() || type == u"n";
    }
    if (cell.text.isEmpty()) return;
    // Fills gaps with empty cells: a first value in column D makes four cells. Empty cells after
    // the last value are never added.
    if (row.size() <= std::size_t(column)) row.resize(std::size_t(column) + 1);
    row[std::size_t(column)] = cell;
}

bool XlsxReader::Next(std::vector<SheetCell>& row) {
    row.clear();
    while (!xml_.atEnd()) {
        xml_.readNext();
        if (!xml_.isStartElement() || xml_.name() != u"row") continue;
        bool ok = false;
        const qint64 number = xml_.attributes().value(QStringLiteral("r")).toLongLong(&ok);
        // A file may leave out empty rows, so the number can jump, for example from 2 to 5.
        rowNumber_ = ok ? number : rowNumber_ + 1;
        qsizetype nextColumn = 0;
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement() && xml_.name() == u"c")
                ReadCell(row, nextColumn);
            else if (xml_.isEndElement() && xml_.name() == u"row")
                return true;
        }
    }
    // The reader is also at its end after an error, so a damaged sheet raises here, after the rows
    // before the damage have been given out.
    if (xml_.hasError()) NoWorkbook(path_, xml_.errorString());
    return false;
}

std::unique_ptr<SheetReader> OpenSheet(const QString& path) {
    // The name alone decides; the content is not looked at.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return std::make_unique<XlsxReader>(path);
    return std::make_unique<CsvReader>(path);
}

}  // namespace tessarin::sheets
