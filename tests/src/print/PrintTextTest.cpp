#include <gtest/gtest.h>

#include "controls/PlainControls.h"
#include "core/ComponentError.h"
#include "print/PrintText.h"

namespace print = tessarin::print;

namespace {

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

TEST(PrintText, XmlEscapeReplacesTheFiveSpecialCharactersOnly) {
    EXPECT_EQ(print::XmlEscape(QStringLiteral("a&b<c>d'e\"f 条码")),
              QStringLiteral("a&amp;b&lt;c&gt;d&apos;e&quot;f 条码"));
}

TEST(PrintText, SmallTexts) {
    EXPECT_EQ(print::SizeText(9), QStringLiteral("9"));
    EXPECT_EQ(print::SizeText(10.5), QStringLiteral("10.5"));
    EXPECT_EQ(print::YesNo(true), QStringLiteral("是"));
    EXPECT_EQ(print::YesNo(false), QStringLiteral("否"));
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
