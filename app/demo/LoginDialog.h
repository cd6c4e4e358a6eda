#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;

namespace tessarin::db {
class Connection;
}

namespace tessarin::demo {

// Lets the user choose which account user logs in (the rows of UA_User) and the login date.
class LoginDialog : public QDialog {
public:
    LoginDialog(db::Connection& connection, QWidget* parent = nullptr);

    QString UserId() const;
    QDate LoginDate() const;
    bool HasUsers() const;

private:
    QComboBox* users_;
    QDateEdit* date_;
};

}  // namespace tessarin::demo
