// The print documents under any input: a small list (title, one header field, a grid) whose
// texts hold any UTF-16 code units, with any column widths, alignments and hidden-column mode.
// Both documents must be well-formed XML, and a reader must give back every text, without the
// characters XML cannot hold (and trimmed, for the grid's data cells, when asked).
//
// The input, read front to back; what runs out reads as zero:
//   byte 0    bits 0-2 columns - 1, bits 3-4 hidden-column mode, bit 5 TextTrimmed off,
//             bit 6 a title, bit 7 a caption label for the header field
//   byte 1    bits 0-2 rows - 1 (row 0 holds the captions), bit 3 the other rows loaded from a
//             row source (as a stored list's are), each text read a string made afresh
//   per column: width (16 bits, little-endian, signed), alignment (one byte)
//   texts: title caption and font name, header caption and value, grid font name, then the
//          cells row by row; each text one length byte (up to 31) and as many code units,
//          two bytes each, little-endian.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/src/print/XmlReadBack.h"
#include "controls/Grid.h"
#include "controls/GridRowSource.h"
#include "controls/PlainControls.h"
#include "print/clsPrintItf.h"

namespace {

using tessarin::testing::XmlReadBack;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int16_t Int16() {
        const std::uint16_t low = Byte();
        return std::int16_t(low | std::uint16_t(Byte()) << 8);
    }
    QString Text() {
        QString text;
        for (int n = Byte() & 31; n > 0; --n) text += QChar(char16_t(std::uint16_t(Int16())));
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Check(bool ok, const char* what, const QString& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "print document fuzz: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The text as a reader gives it back: without the code units outside XML's characters
// (controls other than tab, LF and CR, U+FFFE, U+FFFF, surrogates not in a pair).
QString Readable(const QString& text) {
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += text.mid(i++, 2);
            continue;
        }
        const bool xmlChar = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (xmlChar) kept += QChar(u);
    }
    return kept;
}

// Rows whose every text read is a new string, as a stored list's rows are.
class FreshTexts final : public tessarin::controls::GridRowSource {
public:
    explicit FreshTexts(std::vector<QStringList> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return int(rows_.size()); }
    QString Text(int row, int field) const override {
        const QString& text = rows_[row][field];
        return QString(text.constData(), text.size());
    }

private:
    std::vector<QStringList> rows_;
};

XmlReadBack WellFormed(const QString& document, const char* which) {
    XmlReadBack read = tessarin::testing::ReadBack(document);
    Check(read.error.isEmpty(), which, read.error);
    return read;
}

QString FirstAttribute(const XmlReadBack& read, QStringView element, const QString& attribute) {
    const auto found = read.Named(element);
    Check(!found.empty(), "element missing", element.toString());
    return found.front()->Attribute(attribute);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin;
    Input in(data, size);
    const std::uint8_t shape = in.Byte();
    const int cols = (shape & 7) + 1;
    const int mode = (shape >> 3) & 3;
    const bool trimmed = !(shape & 0x20);
    const bool hasTitle = shape & 0x40;
    const bool hasCaption = shape & 0x80;
    const std::uint8_t rowsByte = in.Byte();
    const int rows = (rowsByte & 7) + 1;
    const bool loaded = rowsByte & 8;

    controls::Grid grid(QStringLiteral("sgList"));
    grid.SetCols(cols);
    grid.SetRows(loaded ? 1 : rows);
    for (int c = 0; c < cols; ++c) {
        grid.SetColWidth(c, in.Int16());
        grid.SetColAlignment(c, in.Byte());
    }
    controls::Label title(QStringLiteral("Label1"));
    title.Caption = in.Text();
    title.font.Name = in.Text();
    controls::Label caption(QStringLiteral("Label2"));
    caption.Caption = in.Text();
    controls::TextBox value(QStringLiteral("txtValue"));
    value.Text = in.Text();
    grid.font.Name = in.Text();
    std::vector<QStringList> sourceRows;
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        for (int c = 0; c < cols; ++c) texts << in.Text();
        if (r == 0 || !loaded)
            for (int c = 0; c < cols; ++c) grid.SetTextMatrix(r, c, texts[c]);
        else
            sourceRows.push_back(texts);
    }
    if (loaded) {
        std::vector<int> fields;
        for (int c = 0; c < cols; ++c) fields.push_back(c);
        grid.LoadRows(std::make_shared<FreshTexts>(std::move(sourceRows)), fields);
    }

    clsPrintItf printer;
    printer.ColHiddenMode = mode;
    printer.TextTrimmed = trimmed;
    printer.AddHeaderItem(value, hasCaption ? &caption : nullptr, 0);
    printer.BindControls(hasTitle ? &title : nullptr, &grid, nullptr, nullptr);

    const XmlReadBack dataRead = WellFormed(printer.Data(), "data document not well formed");
    const XmlReadBack styleRead = WellFormed(printer.Style(), "style document not well formed");

    if (hasTitle) {
        Check(dataRead.Named(u"标题").front()->text == Readable(title.Caption), "title text");
        Check(FirstAttribute(styleRead, u"标题", QStringLiteral("字体名")) ==
                  Readable(title.font.Name),
              "title font name");
    }
    const QString fieldName = hasCaption ? Readable(caption.Caption) : QStringLiteral("字+段1");
    const auto* field = dataRead.Named(u"字段").front();
    Check(field->Attribute(QStringLiteral("名字")) == fieldName, "header field name");
    Check(field->text == Readable(value.Text), "header field value");
    if (hasCaption)
        Check(FirstAttribute(styleRead, u"字段", QStringLiteral("名字")) == fieldName,
              "header field name in the style");
    Check(
        FirstAttribute(styleRead, u"表体行", QStringLiteral("字体名")) == Readable(grid.font.Name),
        "grid font name");

    std::vector<int> printed;
    for (int c = 0; c < cols && mode <= clsPrintItf::kHiddenLeftOut; ++c)
        if (mode != clsPrintItf::kHiddenLeftOut || grid.ColWidth(c) != 0) printed.push_back(c);
    QStringList expected;
    for (int c : printed) expected << Readable(grid.TextMatrix(0, c));
    for (int r = 1; r < rows && mode <= clsPrintItf::kHiddenLeftOut; ++r)
        for (int c : printed) {
            const QString text = grid.TextMatrix(r, c);
            expected << Readable(trimmed ? text.trimmed() : text);
        }
    QStringList cells;
    for (const auto* cell : dataRead.Named(u"单元")) cells << cell->text;
    Check(cells == expected, "cell texts",
          cells.join(u'|') + QStringLiteral(" != ") + expected.join(u'|'));
    return 0;
}
