#pragma once

#include <QObject>
#include <functional>

namespace tessarin::gui {

// Watches a widget's focus for a binding: the binding decides what it means. (Keys go to the
// form, which hands them on to its active control: see FormView.)
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* watched, std::function<void()> focusIn, std::function<void()> focusOut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> focusIn_;
    std::function<void()> focusOut_;
};

}  // namespace tessarin::gui
