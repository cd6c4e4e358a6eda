#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tessarin {
class LoginSession;
class clsTessarin;
}  // namespace tessarin

namespace tessarin::demo {

// The demo host's main window: the four operations of the component, the logged-in user, and
// the barcodes that the pick window returned. The operations run in the one component given.
class DemoWindow : public QMainWindow {
public:
    DemoWindow(clsTessarin& component, LoginSession& login, const QString& company,
               QWidget* parent = nullptr);

    QListWidget* PickedList() const { return picked_; }

private:
    // Runs one operation; the component's error is shown in a box.
    void Run(const std::function<void()>& operation);

    clsTessarin& component_;
    LoginSession& login_;
    QLineEdit* filter_;
    QListWidget* picked_;
};

}  // namespace tessarin::demo
