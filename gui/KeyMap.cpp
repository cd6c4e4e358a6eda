/*
 * Translates key codes between Qt and the host in both directions. Each direction searches the
 * shared table first, then shifts F1 to F12 by their distance from F1 and passes letters and
 * digits through unchanged.
 */
#include "KeyMap.h"

#include <utility>

#include "core/Keys.h"

namespace tessarin::gui {

namespace {
// Order matters for the way back, which takes the first match: keys::Tab becomes Qt::Key_Tab, not
// Key_Backtab, and keys::Enter becomes Key_Return, not Key_Enter.
constexpr std::pair<int, int> kNamedKeys[] = {
    {Qt::Key_Backspace, keys::Backspace},
    {Qt::Key_Tab, keys::Tab},
    {Qt::Key_Backtab, keys::Tab},
    {Qt::Key_Return, keys::Enter},
    {Qt::Key_Enter, keys::Enter},
    {Qt::Key_Escape, keys::Escape},
    {Qt::Key_Space, keys::Space},
    {Qt::Key_PageUp, keys::PageUp},
    {Qt::Key_PageDown, keys::PageDown},
    {Qt::Key_End, keys::End},
    {Qt::Key_Home, keys::Home},
    {Qt::Key_Left, keys::Left},
    {Qt::Key_Up, keys::Up},
    {Qt::Key_Right, keys::Right},
    {Qt::Key_Down, keys::Down},
    {Qt::Key_Insert, keys::Insert},
    {Qt::Key_Delete, keys::Delete},
};
}  // namespace

int HostKeyCode(int qtKey) {
    for (auto [qt, host] : kNamedKeys)
        if (qt == qtKey) return host;
    // Relies on both sides numbering F1 to F12 consecutively: Key_F3 is 2 past Key_F1, so it gives
    // keys::F1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return keys::F1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;  // the host uses the capital letter's and the digit's code, as Qt does
    return 0;
}

int HostShift(Qt::KeyboardModifiers modifiers) {
    // The flags combine, so Ctrl with Shift gives both masks; other modifiers, such as Meta, are
    // dropped.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= keys::ShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= keys::CtrlMask;
    if (modifiers & Qt::AltModifier) shift |= keys::AltMask;
    return shift;
}

Qt::Key QtKeyOf(int hostKeyCode) {
    for (auto [qt, host] : kNamedKeys)
        if (host == hostKeyCode) return Qt::Key(qt);
    if (hostKeyCode >= keys::F1 && hostKeyCode <= keys::F12)
        return Qt::Key(Qt::Key_F1 + (hostKeyCode - keys::F1));
    if ((hostKeyCode >= 'A' && hostKeyCode <= 'Z') || (hostKeyCode >= '0' && hostKeyCode <= '9'))
        return Qt::Key(hostKeyCode);
    return Qt::Key_unknown;
}

}  // namespace tessarin::gui
