#pragma once

#include <QObject>
#include <functional>

namespace tessarin::gui {

// Watches a widget's focus and keys for a binding: the binding decides what they mean.
// keyDown answers whether the key was consumed.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* watched, std::function<void()> focusIn, std::function<void()> focusOut,
               std::function<bool(int keyCode, int shift)> keyDown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> focusIn_;
    std::function<void()> focusOut_;
    std::function<bool(int, int)> keyDown_;
};

}  // namespace tessarin::gui
