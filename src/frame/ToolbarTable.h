#pragma once

#include <functional>
#include <type_traits>
#include <vector>

namespace tessarin {

// A shortcut's shift flags may be anything (F5 adds whatever else is held).
inline constexpr int kAnyShift = -1;

// Whether a shortcut runs its button's action while the button is disabled.
enum class KeyGate {
    Always,       // the action decides (it refuses without the right, ...)
    WhenEnabled,  // a disabled button's key is consumed and does nothing
};

// A key that runs a toolbar button's action, and is consumed.
struct Shortcut {
    int keyCode = 0;  // 0: the button has no key
    int shift = 0;    // the shift flags that must be held exactly, or kAnyShift
    KeyGate gate = KeyGate::Always;
};

// The buttons that the frame gives every window (PrintButton() ... ExitButton()).
enum class FrameButton { Print, Preview, Output, Help, Exit };

// A toolbar button's typed id: a value of the window's own button enum, or a FrameButton. A
// window has one enum of its own, so the value and whether it is the frame's tell a button; a
// separator has none.
class ToolbarId {
public:
    ToolbarId() = default;
    template <class Enum>
    requires std::is_enum_v<Enum>
    constexpr ToolbarId(Enum id)
        : kind_(std::is_same_v<Enum, FrameButton> ? Kind::Frame : Kind::Window),
          value_(static_cast<int>(id)) {}

    explicit operator bool() const { return kind_ != Kind::None; }
    bool operator==(const ToolbarId&) const = default;

private:
    enum class Kind { None, Frame, Window };
    Kind kind_ = Kind::None;
    int value_ = 0;
};

enum class ToolbarEntryKind {
    Button,
    Separator,     // a button of separator style with its key
    SparePicture,  // a picture in the image list that no button uses
    // Stands for print, preview, output and the spare picture, as the list windows begin.
    ListPrintButtons,
};

// An entry of a drop-down button's menu: its key in the toolbar control, caption and action.
struct ToolbarMenuEntry {
    const char* key = "";
    const char16_t* caption = u"";
    std::function<void()> action;
};

// One line of a window's toolbar table. The frame expands the table into the toolbar's
// buttons (in table order), the image list (every entry with a picture, in table order,
// counted from 1), the window toolbar control, the dispatch by key and the shortcut keys.
struct ToolbarEntry {
    ToolbarId id;          // what the window's code names the button by
    const char* key = "";  // the button's key in the toolbar control
    const char16_t* caption = u"";
    int pictureId = 0;  // the host's picture id; 0: none
    Shortcut shortcut;
    std::function<void()> action;  // none: the key does nothing
    ToolbarEntryKind kind = ToolbarEntryKind::Button;
    // A drop-down button's menu; none for a plain button.
    std::vector<ToolbarMenuEntry> menu = {};
};

// A separator; its key stays with the toolbar ("tlb1", or empty).
inline ToolbarEntry Separator(const char* key = "") {
    return {.key = key, .kind = ToolbarEntryKind::Separator};
}

// The picture with an empty key that the list windows keep after their print buttons.
inline ToolbarEntry SparePicture(int pictureId = 314) {
    return {.pictureId = pictureId, .kind = ToolbarEntryKind::SparePicture};
}

}  // namespace tessarin
