/*
 * Types unusable and overlong texts into grid cells, text boxes, combos and header items. Unusable
 * text must throw with the exact message the user reads and leave the control's text as it was,
 * which RefusalOf makes comparable by turning the exception into its description. Overlong text is
 * no error: it is cut to the limit, counted in whole characters.
 */
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "controls/HeaderItems.h"
#include "controls/PlainControls.h"
#include "controls/TypedText.h"
#include "core/ComponentError.h"

namespace tessarin::controls::testing {
namespace {

// Typed texts that no field may hold, with what the user reads.
struct Unusable {
    QString text;
    QString refusal;
};
// The characters are appended as QChar because a literal would end at the NUL. U+D800 is half of a
// surrogate pair, which is no character by itself.
const Unusable kUnusable[] = {
    {QString("01") + QChar(0) + "02", "输入的文字含有空字符（NUL），不能使用"},
    {QString("01") + QChar(0xD800) + "02", "输入的文字含有无效的字符编码，不能使用"},
    {QString("01") + QChar(0x07), "输入的文字含有控制字符（U+0007），不能使用"},
};

// Answers an empty text when nothing is thrown, so a control that accepts the text fails the
// comparison.
QString RefusalOf(const std::function<void()>& typing) {
    try {
        typing();
        return {};
    } catch (const ComponentError& e) {
        return e.Description();
    }
}

TEST_F(GridTest, AGridCellRefusesUnusableTextAndKeepsItsEdit) {
    ASSERT_TRUE(grid.UserMoveTo(1, 1));
    ASSERT_TRUE(grid.UserBeginEdit());
    ASSERT_TRUE(grid.UserType(QStringLiteral("ok")));
    for (const Unusable& u : kUnusable) {
        EXPECT_EQ(RefusalOf([&] { grid.UserType(u.text); }), u.refusal);
        EXPECT_EQ(grid.EditText(), QStringLiteral("ok"));
    }
    // A tab is refused in a cell, while line breaks are accepted in a text box.
    EXPECT_EQ(RefusalOf([&] { grid.UserType(QStringLiteral("a\tb")); }),
              "输入的文字含有控制字符（U+0009），不能使用");
}

TEST(TypedTextRefusal, TextBoxesCombosAndHeaderItemsRefuseItToo) {
    TextBox box(QStringLiteral("txtRemark"));
    ComboBox combo(QStringLiteral("cmbValue"));
    HeaderItems items(QStringLiteral("hiFilter"));
    items.SetCount(1);
    for (const Unusable& u : kUnusable) {
        EXPECT_EQ(RefusalOf([&] { box.UserType(u.text); }), u.refusal);
        EXPECT_EQ(RefusalOf([&] { combo.UserType(u.text); }), u.refusal);
        EXPECT_EQ(RefusalOf([&] { items.UserType(0, u.text); }), u.refusal);
    }
    EXPECT_TRUE(box.Text.isEmpty());
    EXPECT_TRUE(combo.Text.isEmpty());
    EXPECT_TRUE(items.ItemText(0).isEmpty());
    // A text box holds several lines.
    EXPECT_TRUE(box.UserType(QStringLiteral("第一行\r\n第二行")));
}

TEST(TypedTextRefusal, ALengthLimitCountsACharacterOutsideTheBasicPlaneOnceAndNeverHalves) {
    TextBox box(QStringLiteral("txtBatch"));
    box.MaxLength = 5;
    HeaderItems items(QStringLiteral("hiFilter"));
    items.SetCount(1);
    items.Item(0).maxlength = 5;
    // The emoji takes two UTF-16 units, so "abcd😀" has six units but five characters and fits. Of
    // six emoji, five are kept, ten units in all.
    const struct {
        QString typed;
        QString taken;
    } cases[] = {
        {QStringLiteral("abcd😀"), QStringLiteral("abcd😀")},
        {QStringLiteral("abcde😀"), QStringLiteral("abcde")},
        {QStringLiteral("😀😀😀😀😀😀"), QStringLiteral("😀😀😀😀😀")},
    };
    for (const auto& c : cases) {
        bool allTaken = true;
        // Typing replaces what the previous case left, so one box and one item serve all cases.
        box.UserType(c.typed);
        items.UserType(0, c.typed);
        EXPECT_EQ(box.Text, c.taken);
        EXPECT_EQ(items.ItemText(0), c.taken);
        EXPECT_EQ(TakeTyped(c.typed, 0, 5, 0, allTaken), c.taken);
    }
}

}  // namespace
}  // namespace tessarin::controls::testing
