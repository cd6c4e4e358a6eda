/*
 * Runs the focus, typing, buttons and keys of an array of input boxes and lets handlers step in.
 * Typing, pressing a button and sending a key start with UserFocus, which first makes the focused
 * item leave through UserLeave and its Validate; a refusal there stops the action. Handlers may
 * change the items while they run, so UserType and UserPressButton look the item up again by index
 * afterwards.
 */
#include "controls/HeaderItems.h"

#include <QRegularExpression>

#include "core/ComponentError.h"
#include "core/Keys.h"
#include "core/TextCheck.h"

namespace tessarin::controls {

void HeaderItems::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw ComponentError(QStringLiteral("HeaderItems"),
                             QStringLiteral("表头项目%1不存在").arg(index));
}

void HeaderItems::SetCount(int count) {
    if (count < 0)
        throw ComponentError(QStringLiteral("HeaderItems"),
                             QStringLiteral("表头项目数不能为负数: %1").arg(count));
    items_.resize(count);
    // A dropped item loses the focus without its Validate being asked.
    if (focused_ >= count) focused_ = -1;
}

// The reference holds until the next SetCount, which may move the items.
HeaderItem& HeaderItems::Item(int index) {
    CheckIndex(index);
    return items_[index];
}

const HeaderItem& HeaderItems::Item(int index) const {
    CheckIndex(index);
    return items_[index];
}

bool HeaderItems::UserFocus(int index) {
    CheckIndex(index);
    if (focused_ == index) return true;
    const HeaderItem& item = items_[index];
    // Tested before the other item is left, so that a target that takes no focus raises no
    // Validate.
    if (!Enabled || !item.Enabled || !item.Visible) return false;
    if (focused_ >= 0 && !UserLeave(focused_)) return false;
    focused_ = index;
    return true;
}

bool HeaderItems::UserType(int index, const QString& text) {
    if (!UserFocus(index)) return false;
    CheckTyped(text);
    QString pressed;
    bool allTaken = true;
    ForEachCharacter(text, [&](char32_t character) {
        int key = int(character);
        if (KeyPress) KeyPress(index, key);
        // A handler that turns 97 into 65 makes "a" an "A"; 0, a negative number or one beyond the
        // last Unicode code point drops the character.
        if (key <= 0 || key > 0x10ffff) {
            allTaken = false;
            return;
        }
        AppendCharacter(pressed, char32_t(key));
    });
    const HeaderItem& item = Item(index);
    // A number item refuses what is not a number, instead of dropping the characters it
    // cannot take ("12.6" in a whole number would become 126).
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]*$"));
    // "12.5", "-3" and ".5" pass, "1.2.3" does not. An empty text passes as well.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]*([.][0-9]*)?$"));
    if (item.property == kPropertyWholeNumber && !wholeNumber.match(pressed).hasMatch())
        throw ComponentError(QStringLiteral("HeaderItems"),
                             QStringLiteral("'%1'不是整数，请输入整数").arg(pressed));
    if (item.property == kPropertyNumber && !number.match(pressed).hasMatch())
        throw ComponentError(QStringLiteral("HeaderItems"),
                             QStringLiteral("'%1'不是数字，请输入数字").arg(pressed));
    bool taken = true;
    const QString result = TakeTyped(pressed, item.property, item.maxlength, item.numpoint, taken);
    // Written only after the checks that can throw, so a refused text changes nothing.
    Item(index).Text = result;
    return allTaken && taken;
}

bool HeaderItems::UserPressButton(int index) {
    if (!UserFocus(index) || items_[index].referbutton != kReferButtonPick) return false;
    QString text = items_[index].Text;
    if (ReferClick) ReferClick(index, text);
    Item(index).Text = text;
    return true;
}

int HeaderItems::UserKeyDown(int index, int keyCode, int shift) {
    if (!UserFocus(index)) return keyCode;
    int down = keyCode;
    if (KeyDown) KeyDown(index, down, shift);
    // Enter and Escape also arrive as characters, whatever KeyDown did with the key code.
    const bool character = keyCode == keys::Enter || keyCode == keys::Escape;
    if (character && !(shift & (keys::CtrlMask | keys::AltMask)) && KeyPress) {
        // What the handler leaves in this copy is not used; the answer comes from KeyDown alone.
        int ascii = keyCode;
        KeyPress(index, ascii);
    }
    int up = keyCode;  // the release is an event of its own
    if (KeyUp) KeyUp(index, up, shift);
    return down;
}

void HeaderItems::FormKeyDown(int& keyCode, int shift) {
    if (focused_ >= 0) keyCode = UserKeyDown(focused_, keyCode, shift);
}

bool HeaderItems::UserLeave(int index) {
    CheckIndex(index);
    if (focused_ != index) return true;
    int cancel = 0;
    if (Validate) Validate(index, cancel);
    if (cancel != 0) return false;
    // The handler may already have moved the focus, which must then stay where it is.
    if (focused_ == index) focused_ = -1;
    return true;
}

}  // namespace tessarin::controls
