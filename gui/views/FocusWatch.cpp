#include "FocusWatch.h"

#include <QKeyEvent>

#include "../KeyMap.h"

namespace tessarin::gui {

FocusWatch::FocusWatch(QObject* watched, std::function<void()> focusIn,
                       std::function<void()> focusOut, std::function<bool(int, int)> keyDown)
    : QObject(watched),
      focusIn_(std::move(focusIn)),
      focusOut_(std::move(focusOut)),
      keyDown_(std::move(keyDown)) {
    watched->installEventFilter(this);
}

bool FocusWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            if (focusIn_) focusIn_();
            break;
        case QEvent::FocusOut:
            if (focusOut_) focusOut_();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = HostKeyCode(key->key());
            if (code != 0 && keyDown_ && keyDown_(code, HostShift(key->modifiers()))) return true;
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tessarin::gui
