/*
 * Turns a widget's focus events into two optional callbacks; the watch is a child of the object it
 * watches and is deleted with it, so callers need not keep the pointer.
 */
#include "FocusWatch.h"

#include <QEvent>

namespace tessarin::gui {

FocusWatch::FocusWatch(QObject* watched, std::function<void()> focusIn,
                       std::function<void()> focusOut)
    : QObject(watched), focusIn_(std::move(focusIn)), focusOut_(std::move(focusOut)) {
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
        default:
            break;
    }
    // The base filter returns false, so the widget still handles the event itself.
    return QObject::eventFilter(watched, event);
}

}  // namespace tessarin::gui
