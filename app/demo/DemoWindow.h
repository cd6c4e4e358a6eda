#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tessarin {
class LoginSession;
}

namespace tessarin::demo {

// The demo host's main window: the four operations of the component, the logged-in user, and
// the barcodes that the pick window returned.
class DemoWindow : public QMainWindow {
public:
    DemoWindow(LoginSession& login, const QString& company, QWidget* parent = nullptr);

    QListWidget* PickedList() const { return picked_; }

private:
    // Runs one operation; the component's error is shown in a box.
    void Run(const std::function<void()>& operation);

    LoginSession& login_;
    QLineEdit* filter_;
    QListWidget* picked_;
};

}  // namespace tessarin::demo
