/*
 * Fills a combo box from the account's user table and pairs it with a date field. The query runs
 * once, in the constructor, so the list does not follow later changes. The caller checks HasUsers,
 * runs the dialog, and reads the user and date once it is accepted.
 */
#include "LoginDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "db/Connection.h"
#include "db/DemoAccount.h"

namespace tessarin::demo {

LoginDialog::LoginDialog(db::Connection& connection, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("登录"));
    users_ = new QComboBox(this);
    users_->setObjectName(QStringLiteral("users"));
    auto users = connection.Query(
        QStringLiteral("SELECT cUser_Id, cUser_Name FROM HalvicSystem.UA_User ORDER BY cUser_Id"));
    for (; !users->Eof(); users->MoveNext()) {
        const QString id = users->Field(QStringLiteral("cUser_Id")).toString();
        const QString name = users->Field(QStringLiteral("cUser_Name")).toString();
        // The id travels as item data beside the visible "id - name" text, so UserId never has to
        // take that text apart.
        users_->addItem(QStringLiteral("%1 - %2").arg(id, name), id);
    }
    // findData answers -1 when the account has no demo user; the first user by id then stays
    // selected.
    const int demo = users_->findData(db::demo::kUserDemo);
    if (demo >= 0) users_->setCurrentIndex(demo);

    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, it lets Enter log in.
    buttons->addButton(QStringLiteral("登录"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("操作员："), users_);
    form->addRow(QStringLiteral("登录日期："), date_);
    form->addRow(buttons);
    setMinimumWidth(360);
}

// Empty when the list has no users, because there is no current item.
QString LoginDialog::UserId() const {
    return users_->currentData().toString();
}

QDate LoginDialog::LoginDate() const {
    return date_->date();
}

bool LoginDialog::HasUsers() const {
    return users_->count() > 0;
}

}  // namespace tessarin::demo
