#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <functional>
#include <memory>

class QWidget;

namespace tessarin::gui {

// Keys the X server sends to a window that a modal box blocks. Qt drops them before any event
// filter sees them: a scan still on its way to the list when a box opens, or typed before the
// window system has moved the focus to the box, would be lost. This filter reads them from
// the X connection first and hands each, translated as Qt would, to whoever takes keys for
// that window. Elsewhere than on X it does nothing.
class BlockedWindowKeys : public QAbstractNativeEventFilter {
public:
    // Asked for each key that goes to a blocked window: true when it was taken.
    using Taker = std::function<bool(QWidget& window, std::unique_ptr<QKeyEvent> key)>;
    // Whether the keys of a window are blocked and should be taken.
    using Blocked = std::function<bool(const QWidget& window)>;

    BlockedWindowKeys(Blocked blocked, Taker taker);
    ~BlockedWindowKeys() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Keyboard;
    Blocked blocked_;
    Taker taker_;
    std::unique_ptr<Keyboard> keyboard_;  // read from the server when first needed
};

}  // namespace tessarin::gui
