#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "controls/Control.h"

namespace tessarin::controls {

// A caption. Alignment: 0 left, 1 right, 2 centre; BackStyle: 0 transparent, 1 opaque.
class Label : public Control {
public:
    explicit Label(QString name = {}) : Control(ControlKind::Label, std::move(name)) {}
    int Alignment = 0;
    bool AutoSize = false;
    int BackStyle = 1;
};

// A text input box; its text is Control::Text.
class TextBox : public Control {
public:
    explicit TextBox(QString name = {}) : Control(ControlKind::TextBox, std::move(name)) {}

    int MaxLength = 0;  // 0: any length
    bool Locked = false;
    bool Multiline = false;

    void SetText(const QString& text);  // raises Change when the text changes
    bool HasFocus() const { return focused_; }

    std::function<void()> Change;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& cancel)> Validate;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    bool UserFocus();  // refused when disabled or hidden
    // Types a text replacing the box's: every character goes through KeyPress (0 swallows it)
    // and is taken up to MaxLength; a locked box takes nothing. Answers whether all was taken.
    // A NUL, a control character other than a line break or tab, or a broken UTF-16 sequence
    // is refused as ComponentError and nothing is taken.
    bool UserType(const QString& text);
    int UserKeyDown(int keyCode, int shift = 0);  // answers the key KeyDown left
    bool UserLeave();                             // Validate; false when cancelled: the focus stays
    void FormKeyDown(int& keyCode, int shift) override { keyCode = UserKeyDown(keyCode, shift); }

private:
    bool focused_ = false;
};

// One entry of a list or combo box.
struct ListEntry {
    QString Text;
    int ItemData = 0;
    bool Selected = false;
};

// What list and combo boxes share: entries and the chosen index (-1 none).
class ListControl : public Control {
public:
    using Control::Control;

    void AddItem(const QString& text, int itemData = 0);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return int(entries_.size()); }
    const QString& List(int index) const;
    int ItemData(int index) const;
    void SetItemData(int index, int data);
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);  // -1 or an entry; raises Click when it changes

    std::function<void()> Click;

protected:
    void CheckIndex(int index) const;
    virtual void ListIndexChanged() {}

    std::vector<ListEntry> entries_;
    int listIndex_ = -1;
};

// Style 0 a drop-down combo (typed text allowed), 2 a drop-down list. Choosing an entry puts it
// into Control::Text.
class ComboBox : public ListControl {
public:
    explicit ComboBox(QString name = {}) : ListControl(ControlKind::ComboBox, std::move(name)) {}

    int Style = 0;
    std::function<void()> Change;

    bool UserChoose(int index);  // refused when disabled or out of range
    // Style 0 only: the text becomes the box's, ListIndex the entry of that text (-1 none);
    // raises Change. A text no field may hold is refused as ComponentError.
    bool UserType(const QString& text);

private:
    void ListIndexChanged() override;
};

// A list of entries, one chosen or, with MultiSelect, several selected.
class ListBox : public ListControl {
public:
    explicit ListBox(QString name = {}) : ListControl(ControlKind::ListBox, std::move(name)) {}

    bool MultiSelect = false;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    QString SelectedText() const;  // the chosen entry's text, empty when none

    bool UserClick(int index);  // chooses the entry (with MultiSelect toggles it); Click
};

// An option button: setting one true clears the others that sit in the same Container. Option
// buttons without a Container are not grouped; put them on a Panel to group them.
class OptionButton : public Control {
public:
    explicit OptionButton(QString name = {});
    ~OptionButton() override;

    bool Value() const { return value_; }
    void SetValue(bool value);  // true clears the group's others and raises Click

    std::function<void()> Click;
    bool UserClick();

private:
    // Joins the group of the option buttons chosen on its container.
    void JoinGroup();
    void LeaveGroup();

    bool value_ = false;
    std::shared_ptr<OptionGroup> group_;
};

// A check box: Value 0 unticked, 1 ticked, 2 greyed.
class CheckBox : public Control {
public:
    explicit CheckBox(QString name = {}) : Control(ControlKind::CheckBox, std::move(name)) {}

    int Value() const { return value_; }
    void SetValue(int value);  // raises Click when it changes

    std::function<void()> Click;
    bool UserClick();  // ticks an unticked box, unticks the others

private:
    int value_ = 0;
};

// A push button. Default answers Enter, Cancel answers Escape on its form.
class CommandButton : public Control {
public:
    explicit CommandButton(QString name = {})
        : Control(ControlKind::CommandButton, std::move(name)) {}

    bool Default = false;
    bool Cancel = false;
    std::function<void()> Click;
    bool UserClick();  // refused when disabled or hidden
};

// A picture box or frame holding other controls. BorderStyle 0 none, 1 fixed single; the inner
// size is the outer size less the border. Resizing through Move/SetWidth/SetHeight raises Resize.
class Panel : public Control {
public:
    static constexpr int kBorderTwips = 30;  // a fixed single border on each side

    explicit Panel(QString name = {}) : Control(ControlKind::Panel, std::move(name)) {}

    int BorderStyle = 1;
    // What a picture box shows: an image file's bytes (PNG), drawn whole in the middle of its
    // inner area, as large as fits; empty for none.
    QByteArray Picture;
    int ScaleWidth() const;
    int ScaleHeight() const;

    void Move(int left, int top, int width, int height);
    void SetWidth(int width) { Move(Left, Top, width, Height); }
    void SetHeight(int height) { Move(Left, Top, Width, height); }

    std::function<void()> Resize;
};

}  // namespace tessarin::controls
