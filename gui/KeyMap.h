#pragma once

#include <QKeyEvent>

namespace tessarin::gui {

// The host's key code of a Qt key (0 for keys the host has no code for) and the host's shift
// flags of Qt modifiers.
int HostKeyCode(int qtKey);
int HostShift(Qt::KeyboardModifiers modifiers);
// The Qt key of a host key code (Qt::Key_unknown for none).
Qt::Key QtKeyOf(int hostKeyCode);

}  // namespace tessarin::gui
