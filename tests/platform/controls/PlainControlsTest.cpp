/*
 * Checks the option button, text box, combo box, list box and panel one at a time, without a
 * window around them. Each test builds its controls locally, acts through the User... methods or
 * the setters, and compares the resulting state with counters raised in the event handlers. The
 * counts matter as much as the state, since a repeated or refused action must not raise an event
 * again.
 */
#include <gtest/gtest.h>

#include "controls/PlainControls.h"

namespace tessarin::controls {
namespace {

TEST(OptionButtonTest, ChoosingOneClearsTheOthersOfItsContainerOnly) {
    Panel frame(QStringLiteral("Frame1"));
    Panel otherFrame(QStringLiteral("Frame2"));
    OptionButton retired(QStringLiteral("Option1"));
    OptionButton kept(QStringLiteral("Option2"));
    OptionButton all(QStringLiteral("Option3"));
    OptionButton elsewhere(QStringLiteral("Option4"));
    // The container defines the group, so these three exclude one another while the fourth button,
    // in the other frame, keeps its own value.
    for (OptionButton* o : {&retired, &kept, &all}) o->Container = &frame;
    elsewhere.Container = &otherFrame;
    int clicks = 0;
    kept.Click = [&] { ++clicks; };

    all.SetValue(true);
    elsewhere.SetValue(true);
    EXPECT_TRUE(kept.UserClick());
    EXPECT_FALSE(retired.Value());
    EXPECT_TRUE(kept.Value());
    EXPECT_FALSE(all.Value());
    EXPECT_TRUE(elsewhere.Value());
    EXPECT_EQ(clicks, 1);
    // The button is already chosen, so setting it again raises no second Click.
    kept.SetValue(true);
    EXPECT_EQ(clicks, 1);
}

TEST(TextBoxTest, TypingRespectsMaxLengthAndValidateCancelKeepsTheFocus) {
    TextBox box(QStringLiteral("txtBarCode"));
    box.MaxLength = 3;
    int changes = 0;
    box.Change = [&] { ++changes; };
    box.Validate = [](int& cancel) { cancel = 1; };
    EXPECT_FALSE(box.UserType(QStringLiteral("abcd")));
    EXPECT_EQ(box.Text, QStringLiteral("abc"));
    // Typing several characters at once raises a single Change, and the d cut off by MaxLength 3
    // adds none.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(box.UserLeave());
    // No call gave the box the focus explicitly; it has it after the typing and keeps it because
    // Validate set cancel.
    EXPECT_TRUE(box.HasFocus());
    box.Locked = true;
    EXPECT_FALSE(box.UserType(QStringLiteral("x")));
    EXPECT_EQ(box.Text, QStringLiteral("abc"));
}

TEST(ComboBoxTest, ChoosingAnEntrySetsTheTextAndRaisesClick) {
    ComboBox combo(QStringLiteral("cmbType"));
    combo.Style = 2;
    combo.AddItem(QStringLiteral("EAN-13"), 13);
    combo.AddItem(QStringLiteral("EAN-8"), 8);
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    EXPECT_TRUE(combo.UserChoose(1));
    EXPECT_EQ(combo.Text, QStringLiteral("EAN-8"));
    // The data value belongs to the entry, not to its position: index 1 is EAN-8, which was added
    // with 8.
    EXPECT_EQ(combo.ItemData(combo.ListIndex()), 8);
    // Two entries make 1 the last index. The refused choice raises no Click, so the count below
    // stays at 1.
    EXPECT_FALSE(combo.UserChoose(2));
    EXPECT_FALSE(combo.UserType(QStringLiteral("x")));  // a drop-down list takes no typing
    EXPECT_EQ(clicks, 1);
    combo.RemoveItem(1);
    // Removing the chosen entry clears the choice and the text together, so the box cannot show an
    // entry that is gone.
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text, QString());
}

TEST(ComboBoxTest, TypedTextChoosesTheEntryOfThatTextOrNone) {
    ComboBox combo(QStringLiteral("cmbField"));
    combo.AddItem(QStringLiteral("条形码"), 1);
    combo.AddItem(QStringLiteral("存货编码"), 2);
    int changes = 0;
    combo.Change = [&] { ++changes; };
    ASSERT_TRUE(combo.UserChoose(0));
    struct Case {
        QString typed;
        int listIndex;
    };
    // Only the whole text of an entry matches: the first case is just the beginning of entry 0, so
    // the earlier choice is dropped to -1. Empty text matches nothing either.
    for (const Case& c : {Case{"条形", -1}, Case{"存货编码", 1}, Case{"", -1}}) {
        EXPECT_TRUE(combo.UserType(c.typed));
        EXPECT_EQ(combo.Text, c.typed);
        EXPECT_EQ(combo.ListIndex(), c.listIndex) << c.typed.toStdString();
    }
    // The three typed texts account for all three changes; UserChoose raised none.
    EXPECT_EQ(changes, 3);
}

TEST(ListBoxTest, MultiSelectTogglesEntries) {
    ListBox list(QStringLiteral("lstTitle"));
    list.MultiSelect = true;
    list.AddItem(QStringLiteral("条码"));
    list.AddItem(QStringLiteral("存货"));
    list.UserClick(0);
    list.UserClick(1);
    // The second click on entry 0 takes its selection back, while entry 1 was clicked once and
    // stays selected.
    list.UserClick(0);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(1));
}

TEST(PanelTest, ResizeOnlyWhenTheSizeChanges) {
    Panel panel(QStringLiteral("Picture2"));
    int resizes = 0;
    panel.Resize = [&] { ++resizes; };
    panel.Move(0, 0, 3000, 2000);
    panel.Move(0, 100, 3000, 2000);
    panel.SetHeight(1500);
    // The first Move and SetHeight change the size. The second Move shifts only the position, so
    // it does not count.
    EXPECT_EQ(resizes, 2);
    // The inner size loses one border on each side. With BorderStyle 0 there is nothing to
    // subtract, and the inner height equals the full 1500.
    EXPECT_EQ(panel.ScaleWidth(), 3000 - 2 * Panel::kBorderTwips);
    panel.BorderStyle = 0;
    EXPECT_EQ(panel.ScaleHeight(), 1500);
}

}  // namespace
}  // namespace tessarin::controls
