#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "controls/Control.h"
#include "controls/TypedText.h"

namespace tessarin::controls {

// Button kinds of a header item (`referbutton`).
constexpr int kReferButtonNone = 0;
constexpr int kReferButtonPick = 1;  // raises ReferClick
constexpr int kReferButtonNumber = 2;
constexpr int kReferButtonDate = 3;

// One labelled input box of the header-items control: design settings, run-time state and
// its place on the control (twips, relative to the control).
struct HeaderItem {
    QString caption;
    int maxlength = 0;  // 0: any length
    int property = 0;   // 0 or 2 text, 3 whole number, 4 number, 5 date
    int numpoint = -1;  // decimal places of a number item; -1: any
    int referbutton = kReferButtonNone;
    QString separatorchar;
    QString Tag;
    QString Text;
    bool Enabled = true;
    bool Visible = true;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int CaptionWidth = 0;
};

// The host's header-items control: an indexed array of labelled input boxes, one of which may
// have the focus. Indexes outside the array raise a ComponentError.
class HeaderItems : public Control {
public:
    explicit HeaderItems(QString name = {}) : Control(ControlKind::HeaderItems, std::move(name)) {}

    int Count() const { return int(items_.size()); }
    void SetCount(int count);  // items beyond the count are dropped, new ones are empty
    HeaderItem& Item(int index);
    const HeaderItem& Item(int index) const;
    const QString& ItemText(int index) const { return Item(index).Text; }
    void SetItemText(int index, const QString& text) { Item(index).Text = text; }

    int Focused() const { return focused_; }  // -1: no item has the focus

    // Events; an unset event is not raised.
    std::function<void(int index, QString& text)> ReferClick;
    std::function<void(int index, int& keyCode, int shift)> KeyDown;
    std::function<void(int index, int& keyCode, int shift)> KeyUp;
    std::function<void(int index, int& keyAscii)> KeyPress;
    std::function<void(int index, int& cancel)> Validate;

    // What the user does.
    // Puts the focus into an item: the item that has it is left first (its Validate may keep
    // the focus there). Disabled and hidden items take no focus.
    bool UserFocus(int index);
    // Types a text replacing the item's: every character goes through KeyPress (a handler may
    // swallow it by setting 0 or replace it) and is taken as `maxlength`, `property` and
    // `numpoint` allow. Answers whether every character was taken. A text no field may hold,
    // and in a number item a text that is no number, is refused as ComponentError: the item
    // keeps its text.
    bool UserType(int index, const QString& text);
    bool UserPressButton(int index);  // the pick button: ReferClick puts a code into the text
    // Presses and releases a key: KeyDown, for Enter and Escape KeyPress with the character,
    // then KeyUp; answers the key KeyDown left (0 consumed).
    int UserKeyDown(int index, int keyCode, int shift = 0);
    bool UserLeave(int index);  // Validate; false when cancelled: the focus stays
    // The item that has the focus takes the key.
    void FormKeyDown(int& keyCode, int shift) override;

private:
    void CheckIndex(int index) const;

    std::vector<HeaderItem> items_;
    int focused_ = -1;
};

}  // namespace tessarin::controls
