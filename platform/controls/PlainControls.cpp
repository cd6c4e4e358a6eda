/*
 * Holds the state of simple form controls and raises their callbacks inside the calls that change
 * it. Setters serve the program; the User methods act for the person at the form and, apart from
 * leaving a text box, do nothing on a control that is disabled or hidden. Change, Click and Resize
 * run after the new state is stored, so a handler reads current values. Option buttons reach each
 * other through a group kept on their container.
 */
#include "controls/PlainControls.h"

#include <algorithm>

#include "core/ComponentError.h"
#include "core/TextCheck.h"

namespace tessarin::controls {

// Text box.

void TextBox::SetText(const QString& text) {
    if (text == Text) return;
    Text = text;
    if (Change) Change();
}

bool TextBox::UserFocus() {
    if (!Enabled || !Visible) return false;
    if (focused_) return true;
    focused_ = true;
    if (GotFocus) GotFocus();
    return true;
}

// Focus is taken first, so GotFocus may run even when a locked box then refuses the text. The
// result is stored once at the end, which raises at most one Change.
bool TextBox::UserType(const QString& text) {
    if (!UserFocus() || Locked) return false;
    CheckTyped(text, TextLines::Multi);
    QString taken;
    bool allTaken = true;
    int count = 0;  // characters taken; a pair of surrogates is one
    ForEachCharacter(text, [&](char32_t character) {
        int key = int(character);
        if (KeyPress) KeyPress(key);
        // KeyPress may have rewritten key, so the range is checked after it. With MaxLength 3,
        // typing five characters still runs KeyPress five times, but only three are kept and the
        // answer is false.
        if (key <= 0 || key > 0x10ffff || (MaxLength > 0 && count >= MaxLength)) {
            allTaken = false;
            return;
        }
        AppendCharacter(taken, char32_t(key));
        ++count;
    });
    SetText(taken);
    return allTaken;
}

int TextBox::UserKeyDown(int keyCode, int shift) {
    if (!UserFocus()) return keyCode;
    if (KeyDown) KeyDown(keyCode, shift);
    return keyCode;
}

bool TextBox::UserLeave() {
    if (!focused_) return true;
    int cancel = 0;
    if (Validate) Validate(cancel);
    if (cancel != 0) return false;
    focused_ = false;
    if (LostFocus) LostFocus();
    return true;
}

// List and combo boxes.

void ListControl::CheckIndex(int index) const {
    if (index < 0 || index >= ListCount())
        throw ComponentError(Name.isEmpty() ? QStringLiteral("List") : Name,
                             QStringLiteral("列表项目%1不存在").arg(index));
}

void ListControl::AddItem(const QString& text, int itemData) {
    entries_.push_back(ListEntry{text, itemData, false});
}

void ListControl::RemoveItem(int index) {
    CheckIndex(index);
    entries_.erase(entries_.begin() + index);
    // The index follows its entry: with 3 chosen, removing 1 leaves 2, still the same entry.
    // Removing the chosen entry clears the choice without raising Click.
    if (listIndex_ == index) {
        listIndex_ = -1;
        ListIndexChanged();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
}

void ListControl::Clear() {
    entries_.clear();
    listIndex_ = -1;
    ListIndexChanged();
}

const QString& ListControl::List(int index) const {
    CheckIndex(index);
    return entries_[index].Text;
}

int ListControl::ItemData(int index) const {
    CheckIndex(index);
    return entries_[index].ItemData;
}

void ListControl::SetItemData(int index, int data) {
    CheckIndex(index);
    entries_[index].ItemData = data;
}

void ListControl::SetListIndex(int index) {
    if (index != -1) CheckIndex(index);
    if (index == listIndex_) return;
    // The hook runs before Click, so a combo box's Text already shows the new entry when the
    // handler reads it.
    listIndex_ = index;
    ListIndexChanged();
    if (Click) Click();
}

void ComboBox::ListIndexChanged() {
    Text = listIndex_ >= 0 ? entries_[listIndex_].Text : QString();
}

bool ComboBox::UserChoose(int index) {
    if (!Enabled || !Visible || index < 0 || index >= ListCount()) return false;
    SetListIndex(index);
    return true;
}

bool ComboBox::UserType(const QString& text) {
    if (!Enabled || !Visible || Style != 0) return false;
    CheckTyped(text);
    if (text == Text) return true;
    Text = text;
    // The chosen entry is the one the typed text names, if any: a stale choice never remains.
    listIndex_ = -1;
    // The first of several equal entries wins. The index is set directly because ListIndexChanged
    // would empty Text when nothing matches.
    for (int i = 0; i < ListCount(); ++i)
        if (entries_[i].Text == text) {
            listIndex_ = i;
            break;
        }
    if (Change) Change();
    return true;
}

bool ListBox::Selected(int index) const {
    CheckIndex(index);
    return MultiSelect ? entries_[index].Selected : index == listIndex_;
}

void ListBox::SetSelected(int index, bool selected) {
    CheckIndex(index);
    // With MultiSelect only the entry's flag changes, without a Click; otherwise SetListIndex does
    // the work and may raise one. Deselecting an entry that is not chosen does nothing.
    if (MultiSelect)
        entries_[index].Selected = selected;
    else if (selected)
        SetListIndex(index);
    else if (index == listIndex_)
        SetListIndex(-1);
}

QString ListBox::SelectedText() const {
    return listIndex_ >= 0 ? entries_[listIndex_].Text : QString();
}

bool ListBox::UserClick(int index) {
    if (!Enabled || !Visible || index < 0 || index >= ListCount()) return false;
    if (MultiSelect) entries_[index].Selected = !entries_[index].Selected;
    // Set without SetListIndex, so clicking the chosen entry again still raises Click.
    listIndex_ = index;
    if (Click) Click();
    return true;
}

// Option buttons.

// The option buttons that were chosen on one container: a button that is set is among them.
struct OptionGroup {
    // Not owned: a button takes itself out in its destructor, so no pointer here outlives its
    // button.
    std::vector<OptionButton*> members;
};

OptionButton::OptionButton(QString name) : Control(ControlKind::OptionButton, std::move(name)) {}

OptionButton::~OptionButton() {
    LeaveGroup();
}

void OptionButton::JoinGroup() {
    // Container and members share ownership of the group, so a button can still leave it after the
    // container has let go.
    std::shared_ptr<OptionGroup>& shared = Container->options_;
    if (!shared) shared = std::make_shared<OptionGroup>();
    if (group_ == shared) return;
    LeaveGroup();
    group_ = shared;
    group_->members.push_back(this);
}

void OptionButton::LeaveGroup() {
    if (!group_) return;
    std::erase(group_->members, this);
    group_.reset();
}

void OptionButton::SetValue(bool value) {
    if (value == value_) return;
    value_ = value;
    if (!value) return;
    if (Container) {
        JoinGroup();
        // Container is compared because a member may have moved elsewhere since it joined and
        // still be listed here. The others are cleared directly, without a Click of their own.
        for (OptionButton* other : group_->members)
            if (other != this && other->Container == Container) other->value_ = false;
    }
    if (Click) Click();
}

bool OptionButton::UserClick() {
    if (!Enabled || !Visible) return false;
    SetValue(true);
    return true;
}

// Check box, command button, panel.

void CheckBox::SetValue(int value) {
    if (value == value_) return;
    value_ = value;
    if (Click) Click();
}

bool CheckBox::UserClick() {
    if (!Enabled || !Visible) return false;
    SetValue(value_ == 0 ? 1 : 0);
    return true;
}

bool CommandButton::UserClick() {
    if (!Enabled || !Visible) return false;
    if (Click) Click();
    return true;
}

int Panel::ScaleWidth() const {
    // With a border, Width 1000 gives 1000 - 2 * 30 = 940, and Width 40 gives 0 rather than -20.
    return std::max(0, Width - (BorderStyle != 0 ? 2 * kBorderTwips : 0));
}

int Panel::ScaleHeight() const {
    return std::max(0, Height - (BorderStyle != 0 ? 2 * kBorderTwips : 0));
}

void Panel::Move(int left, int top, int width, int height) {
    // Compared before the fields are overwritten; a move that keeps the size raises no Resize.
    const bool resized = width != Width || height != Height;
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (resized && Resize) Resize();
}

}  // namespace tessarin::controls
