/*
 * Plays the user on a set of header items by calling the User methods for focus, typing, keys and
 * the pick button, then checks their answers and the text the items hold. Handlers receive values
 * by reference and answer by changing them: a nonzero cancel keeps the focus, a typed key set to
 * zero is dropped, and a changed text goes into the item.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "controls/HeaderItems.h"
#include "core/ComponentError.h"
#include "core/Keys.h"

namespace tessarin::controls {
namespace {

class HeaderItemsTest : public ::testing::Test {
protected:
    // Item 0 is free text with a pick button, item 1 a number with two decimals, and item 2 a
    // whole number of at most three characters. The tests rely on these indexes.
    HeaderItemsTest() {
        items.SetCount(3);
        items.Item(0).caption = QStringLiteral("存货");
        items.Item(0).referbutton = kReferButtonPick;
        items.Item(1).property = kPropertyNumber;
        items.Item(1).numpoint = 2;
        items.Item(2).property = kPropertyWholeNumber;
        items.Item(2).maxlength = 3;
    }
    HeaderItems items{QStringLiteral("headItems")};
};

TEST_F(HeaderItemsTest, ValidateCancelKeepsTheFocusInTheItem) {
    int cancelNext = 1;
    QList<int> validated;
    items.Validate = [&](int index, int& cancel) {
        validated << index;
        cancel = cancelNext;
    };
    ASSERT_TRUE(items.UserFocus(0));
    EXPECT_FALSE(items.UserLeave(0));
    EXPECT_FALSE(items.UserFocus(1));
    EXPECT_EQ(items.Focused(), 0);
    cancelNext = 0;
    EXPECT_TRUE(items.UserFocus(1));
    EXPECT_EQ(items.Focused(), 1);
    // Item 0 was validated three times: on the plain leave, on the refused move to item 1 and on
    // the move that succeeded. Item 1 was never left, so its index does not appear.
    EXPECT_EQ(validated, (QList<int>{0, 0, 0}));
}

TEST_F(HeaderItemsTest, TypingFollowsTheItemsKindAndLength) {
    // False means that not everything was taken: the third decimal is dropped and the rest stays.
    EXPECT_FALSE(items.UserType(1, QStringLiteral("12.345")));
    EXPECT_EQ(items.ItemText(1), QStringLiteral("12.34"));
    EXPECT_FALSE(items.UserType(2, QStringLiteral("12345")));
    EXPECT_EQ(items.ItemText(2), QStringLiteral("123"));
    // What is no number is refused whole, never typed without its other characters.
    EXPECT_THROW(items.UserType(2, QStringLiteral("1x2")), ComponentError);
    EXPECT_EQ(items.ItemText(2), QStringLiteral("123"));
    EXPECT_TRUE(items.UserType(0, QStringLiteral("01'a")));
    EXPECT_EQ(items.ItemText(0), QStringLiteral("01'a"));
}

TEST_F(HeaderItemsTest, KeysASwallowingHandlerSetsToZeroAreNotTyped) {
    items.KeyPress = [](int index, int& key) {
        if (index == 0) key = 0;
    };
    items.KeyDown = [](int index, int& key, int) {
        if (index == 0) key = 0;
    };
    items.Item(0).Text = QStringLiteral("keep");
    EXPECT_FALSE(items.UserType(0, QStringLiteral("abc")));
    // Typing replaces the old text, so with each key swallowed the item ends up empty and "keep"
    // is gone.
    EXPECT_EQ(items.ItemText(0), QString());
    // The answer is the key as the handler left it, so zero tells the caller that it was
    // swallowed.
    EXPECT_EQ(items.UserKeyDown(0, keys::Delete), 0);
    EXPECT_EQ(items.UserKeyDown(1, keys::Delete), keys::Delete);
}

TEST_F(HeaderItemsTest, EnterAndEscapeAlsoArriveAsCharactersEvenWhenKeyDownSwallowedThem) {
    QStringList events;
    items.KeyDown = [&](int, int& key, int) {
        events << QStringLiteral("down %1").arg(key);
        key = 0;
    };
    items.KeyPress = [&](int, int& key) { events << QStringLiteral("press %1").arg(key); };
    items.KeyUp = [&](int, int& key, int) { events << QStringLiteral("up %1").arg(key); };
    EXPECT_EQ(items.UserKeyDown(0, keys::Enter), 0);
    items.UserKeyDown(0, keys::Escape);
    items.UserKeyDown(0, keys::Delete);
    items.UserKeyDown(0, keys::Enter, keys::CtrlMask);
    // The handler zeroes its key, yet the press and up events still carry the original code.
    // Delete makes no character, and neither does Enter with Ctrl held, so those two show only
    // down and up.
    EXPECT_EQ(events, (QStringList{"down 13", "press 13", "up 13", "down 27", "press 27", "up 27",
                                   "down 46", "up 46", "down 13", "up 13"}));
    EXPECT_EQ(items.ItemText(0), QString());
}

TEST_F(HeaderItemsTest, PickButtonPutsTheHandlersCodeIntoTheText) {
    items.ReferClick = [](int, QString& text) { text += QStringLiteral("001"); };
    items.Item(0).Text = QStringLiteral("01");
    EXPECT_TRUE(items.UserPressButton(0));
    EXPECT_EQ(items.ItemText(0), QStringLiteral("01001"));
    EXPECT_FALSE(items.UserPressButton(1));  // no pick button
    // With the focus moved to item 1, a disabled item refuses its button even though it has one.
    items.Item(0).Enabled = false;
    items.UserFocus(1);
    EXPECT_FALSE(items.UserPressButton(0));
}

TEST_F(HeaderItemsTest, UnknownIndexIsRefused) {
    // Three items have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(items.Item(3), ComponentError);
    EXPECT_THROW(items.UserFocus(-1), ComponentError);
}

}  // namespace
}  // namespace tessarin::controls
