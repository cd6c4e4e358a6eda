/*
 * Pins the text helpers that print documents are built from: length conversion, colours, XML
 * escaping, alignment and yes/no words, font attributes and control values. Most tests run a table
 * of inputs against exact strings or numbers, since a changed character would alter the document.
 * Escaping is also checked end to end: escaped text is put into a small document, parsed by
 * ReadBack and compared with what went in.
 */
#include <gtest/gtest.h>

#include "XmlReadBack.h"
#include "controls/PlainControls.h"
#include "core/ComponentError.h"
#include "print/PrintText.h"

namespace print = tessarin::print;

namespace {

// The expected values follow from rounding the twips to a whole number, multiplying by 254,
// dividing by 1440 and applying the ratio, then cutting off the fraction. For 1000 at 1.01 that is
// 254000 / 1440 = 176.39, times 1.01 = 178.15, so 178. The first rounding takes halves to the even
// neighbour, which is why 2.5 and 3.5 go different ways.
TEST(PrintText, ToPrintUnitsRoundsHalvesToEvenThenTruncates) {
    struct Case {
        double twips;
        double ratio;
        std::int32_t units;
    } cases[] = {
        {1000, 1.01, 178},            // 178.15
        {495, 1.01, 88},              // a title at Top 120 with Height 375
        {-1000, 1.01, -178},          // truncated towards zero
        {2.5, 5.0, 1},                // 2.5 -> 2 -> 1.76
        {3.5, 5.0, 3},                // 3.5 -> 4 -> 3.53
        {8'454'660, 1.0, 1'491'308},  // the largest length whose product fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(print::ToPrintUnits(c.twips, c.ratio), c.units);
    }
}

// The limit comes from the product with 254 having to fit 32 signed bits: 8454660 * 254 =
// 2147483640 fits under 2147483647, while one twip more gives 2147483894. The final result would
// be far smaller, but the error is raised for the intermediate product.
TEST(PrintText, ToPrintUnitsRaisesWhenTheProductOverflows) {
    try {
        print::ToPrintUnits(8'454'661, 1.0);
        FAIL() << "no error";
    } catch (const tessarin::ComponentError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("溢出"));
    }
    EXPECT_THROW(print::ToPrintUnits(-8'454'662, 1.0), tessarin::ComponentError);
    EXPECT_THROW(print::ToPrintUnits(1e12, 1.0), tessarin::ComponentError);
}

// The lowest byte of the number is red and the third is blue, so 0x123456 becomes 56, 34, 12.
// Values with the top bit set are not split this way: 0x8000000F would give #0F0000, yet #F0F0F0
// is expected, so they have to be looked up as system colours.
TEST(PrintText, ColorTextWritesRedGreenBlue) {
    struct Case {
        std::uint32_t colour;
        const char* text;
    } cases[] = {
        {0x0000FF, "#FF0000"},   {0x00FF00, "#00FF00"},   {0xFF0000, "#0000FF"},
        {0x123456, "#563412"},   {0x000000, "#000000"},   {0x80000008, "#000000"},
        {0x8000000F, "#F0F0F0"}, {0x80000005, "#FFFFFF"}, {0x8000000D, "#0078D7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(print::ColorText(c.colour), QString::fromLatin1(c.text));
    }
}

// Both quote characters are escaped, so the result fits an attribute delimited by either one.
// Characters outside ASCII pass through unchanged.
TEST(PrintText, XmlEscapeWritesTheFiveSpecialCharactersAsEntities) {
    EXPECT_EQ(print::XmlEscape(QStringLiteral("a&b<c>d'e\"f 条码")),
              QStringLiteral("a&amp;b&lt;c&gt;d&apos;e&quot;f 条码"));
}

// An XML reader turns a literal tab or line feed in an attribute into a space, so there they must
// be character references, while element content can hold them as they are. A carriage return
// needs a reference in both places, because line-end handling would turn it into a line feed.
// Characters that XML cannot hold are dropped, including half of a surrogate pair; a proper pair
// stays.
TEST(PrintText, XmlEscapeByPlace) {
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    struct Case {
        QString text;
        QString content;
        QString attribute;
    } cases[] = {
        {QStringLiteral("a\tb\nc\rd\r\n"), QStringLiteral("a\tb\nc&#13;d&#13;\n"),
         QStringLiteral("a&#9;b&#10;c&#13;d&#13;&#10;")},
        {QString::fromUtf16(u"a\u0000b\u0001c\u000Bd\u001Fe", 9), QStringLiteral("abcde"),
         QStringLiteral("abcde")},
        {QStringLiteral("a\uFFFEb\uFFFFc"), QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("a") + high + QStringLiteral("b") + low + QStringLiteral("c") + high,
         QStringLiteral("abc"), QStringLiteral("abc")},
        {QString(low) + high, QString(), QString()},  // the pair the wrong way round
        {QStringLiteral("😀\uD7FF\uE000\uFFFD"), QStringLiteral("😀\uD7FF\uE000\uFFFD"),
         QStringLiteral("😀\uD7FF\uE000\uFFFD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(print::XmlEscape(c.text), c.content);
        EXPECT_EQ(print::XmlEscape(c.text, print::XmlPlace::Attribute), c.attribute);
    }
}

// Every UTF-16 code unit between two letters, in an attribute and in an element: a reader gives
// it back exactly, or it is left out when XML cannot hold it.
TEST(PrintText, EveryCodeUnitReadsBackOrIsLeftOut) {
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QString text = QStringLiteral("a") + QChar(char16_t(u)) + QStringLiteral("b");
        // These are the XML 1.0 characters that fit in one code unit. Surrogates, 0xD800 to
        // 0xDFFF, are left out because here each one stands alone between two letters.
        const bool xmlCanHold = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                                (u >= 0xE000 && u <= 0xFFFD);
        const QString expected = xmlCanHold ? text : QStringLiteral("ab");
        const auto read = tessarin::testing::ReadBack(
            QStringLiteral("<e a='") + print::XmlEscape(text, print::XmlPlace::Attribute) +
            QStringLiteral("'>") + print::XmlEscape(text) + QStringLiteral("</e>"));
        // ASSERT stops at the first bad code unit instead of reporting thousands, and the size
        // check below guards the access to elements[0].
        ASSERT_EQ(read.error, QString()) << "U+" << std::hex << unsigned(u);
        ASSERT_EQ(read.elements.size(), 1u);
        ASSERT_EQ(read.elements[0].Attribute(QStringLiteral("a")), expected)
            << "U+" << std::hex << unsigned(u);
        ASSERT_EQ(read.elements[0].text, expected) << "U+" << std::hex << unsigned(u);
    }
}

TEST(PrintText, SmallTexts) {
    EXPECT_EQ(print::SizeText(9), QStringLiteral("9"));
    EXPECT_EQ(print::SizeText(10.5), QStringLiteral("10.5"));
    EXPECT_EQ(print::YesNo(true), QStringLiteral("是"));
    EXPECT_EQ(print::YesNo(false), QStringLiteral("否"));
    // The fourth entry covers a code outside 0 to 2, which falls back to left. Column alignments
    // are numbered differently: 1 is right for a label but left for a column.
    const QString labelAlignments[] = {QStringLiteral("左"), QStringLiteral("右"),
                                       QStringLiteral("中"), QStringLiteral("左")};
    for (int a = 0; a < 4; ++a) EXPECT_EQ(print::AlignmentText(a), labelAlignments[a]);
    EXPECT_EQ(print::ColumnAlignmentText(1), QStringLiteral("左"));
    EXPECT_EQ(print::ColumnAlignmentText(4), QStringLiteral("中"));
    EXPECT_EQ(print::ColumnAlignmentText(7), QStringLiteral("右"));
    EXPECT_EQ(print::ColumnAlignmentText(9), QStringLiteral("左"));
}

}  // namespace

namespace {

using namespace tessarin::controls;

// Only the label writes an alignment, and the button leaves out its colour even though one is set.
// The strings are compared whole, so attribute order and the leading space count too, and the font
// name must come out escaped.
TEST(PrintText, FontAttributesByControlKind) {
    Label label;
    label.Alignment = 2;
    label.ForeColor = 0x0000FF;
    label.font = {QStringLiteral("黑'体"), 10.5, true, true, false};
    CommandButton button;
    button.ForeColor = 0x0000FF;
    TextBox box;
    box.ForeColor = 0x0000FF;
    EXPECT_EQ(print::FontAttributes(label),
              QStringLiteral(" 对齐方式='中' 颜色='#FF0000' 字体名='黑&apos;体' 字体大小='10.5' "
                             "粗体='是' 斜体='是'"));
    EXPECT_EQ(print::FontAttributes(button),
              QStringLiteral(" 字体名='宋体' 字体大小='9' 粗体='否' 斜体='否'"));
    EXPECT_EQ(print::FontAttributes(box),
              QStringLiteral(" 颜色='#FF0000' 字体名='宋体' 字体大小='9' 粗体='否' 斜体='否'"));
}

TEST(PrintText, ControlValueTextByControlKind) {
    Label label;
    label.Caption = QStringLiteral("标签");
    TextBox box;
    box.Text = QStringLiteral("文本");
    ComboBox combo;
    combo.Text = QStringLiteral("EAN-13");
    ListBox list;
    list.AddItem(QStringLiteral("仓库"));
    list.AddItem(QStringLiteral("货位"));
    list.SetListIndex(1);
    CommandButton button;
    button.Caption = QStringLiteral("按钮");
    OptionButton option;
    option.Caption = QStringLiteral("选项");
    CheckBox check;
    check.Caption = QStringLiteral("封存");
    Panel other;
    // Longer than the 256 characters expected below, so the check shows that the text is cut.
    other.Text = QString(300, QLatin1Char('x'));

    EXPECT_EQ(print::ControlValueText(label), QStringLiteral("标签"));
    EXPECT_EQ(print::ControlValueText(box), QStringLiteral("文本"));
    EXPECT_EQ(print::ControlValueText(combo), QStringLiteral("EAN-13"));
    EXPECT_EQ(print::ControlValueText(list), QStringLiteral("货位"));  // the chosen entry
    EXPECT_EQ(print::ControlValueText(button), QStringLiteral("按钮"));
    EXPECT_EQ(print::ControlValueText(option), QStringLiteral("○选项"));
    option.SetValue(true);
    EXPECT_EQ(print::ControlValueText(option), QStringLiteral("⊙选项"));
    EXPECT_EQ(print::ControlValueText(check), QStringLiteral("□封存"));
    check.SetValue(2);  // greyed is not ticked
    EXPECT_EQ(print::ControlValueText(check), QStringLiteral("□封存"));
    check.SetValue(1);
    EXPECT_EQ(print::ControlValueText(check), QStringLiteral("√封存"));
    EXPECT_EQ(print::ControlValueText(other).size(), 256);
}

}  // namespace
