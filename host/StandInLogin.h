#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/host/LoginSession.h"
#include "core/Export.h"
#include "host/StandInAccount.h"

namespace tessarin::host {

// The host's login in place of the real host: rights from HalvicSystem.UA_Right (taken
// functions recorded in UA_Task), record rights from UA_RecordRight, and the lookups over the
// account's tables. Raises ComponentError when the account or the user does not exist.
class TESSARIN_EXPORT StandInLogin : public LoginSession {
public:
    StandInLogin(db::Connection& connection, const QString& userId, QDate loginDate,
                 const QString& installDir, const QString& accountId = QStringLiteral("001"));
    StandInLogin(std::unique_ptr<db::Connection> connection, const QString& userId, QDate loginDate,
                 const QString& installDir, const QString& accountId = QStringLiteral("001"));
    // Gives back every function right this login still holds.
    ~StandInLogin() override;

    db::Connection& Connection() override { return *connection_; }
    tessarin::AccountInfo& AccountInfo() override { return account_; }
    // Mode 1 asks, -1 takes (recorded in UA_Task), 0 gives back (always granted).
    bool RequestRight(const QString& authCode, int mode) override;
    // "inventory": the allowed stock iids ("12,15"); "warehouse": the allowed warehouse codes as
    // quoted literals ("'01','03'"); blank when the user is not restricted.
    QString RecordRights(const QString& objectKind, const QString& reserved,
                         const QString& access) override;

    std::unique_ptr<InventoryCo> NewInventoryCo() override;
    std::unique_ptr<InventoryClassCo> NewInventoryClassCo() override;
    std::unique_ptr<WarehouseCo> NewWarehouseCo() override;
    std::unique_ptr<VendorCo> NewVendorCo() override;
    std::unique_ptr<PositionCo> NewPositionCo() override;
    std::unique_ptr<ReferenceSelector> NewReferenceSelector() override;

    QString UserId() const { return userId_; }
    // The rights taken with mode -1 and not yet given back.
    QStringList TakenRights() const { return taken_; }

private:
    StandInLogin(std::unique_ptr<db::Connection> owned, db::Connection* borrowed,
                 const QString& userId, QDate loginDate, const QString& installDir,
                 const QString& accountId);
    static StandInAccount LoadAccount(db::Connection& c, const QString& userId, QDate loginDate,
                                      const QString& installDir, const QString& accountId);
    bool HasRight(const QString& authCode);

    std::unique_ptr<db::Connection> owned_;
    db::Connection* connection_;
    QString userId_;
    StandInAccount account_;
    QStringList taken_;
};

}  // namespace tessarin::host
