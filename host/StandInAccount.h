/*
 * Carries the four facts of a login as plain values fixed at construction; StandInLogin builds it
 * once the account and user have been found in the database.
 */
#pragma once

#include <QDate>
#include <QString>

#include "common/host/AccountInfo.h"

namespace tessarin::host {

// The account data of a stand-in login.
class StandInAccount : public AccountInfo {
public:
    // Checks nothing itself: a valid date and a user name that is not blank are ensured by
    // StandInLogin::LoadAccount.
    StandInAccount(QString accountId, QDate loginDate, QString userName, QString installDir)
        : accountId_(std::move(accountId)),
          loginDate_(loginDate),
          userName_(std::move(userName)),
          installDir_(std::move(installDir)) {}

    QString AccountId() const override { return accountId_; }
    QDate LoginDate() const override { return loginDate_; }
    QString UserName() const override { return userName_; }
    QString InstallDir() const override { return installDir_; }

private:
    QString accountId_;
    QDate loginDate_;
    QString userName_;
    QString installDir_;
};

}  // namespace tessarin::host
