#pragma once

#include <memory>

#include "common/host/Lookups.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::host {

class StandInLogin;

// Stock items of the login's account, within the login's record rights.
class StandInInventoryCo : public InventoryCo {
public:
    explicit StandInInventoryCo(StandInLogin& login) : login_(login) {}
    bool Init(AccountInfo& account, QString& message) override;
    bool Load(const QString& code, InventoryRecord& record, QString& message, int flag = 0,
              const QString& extra = QString()) override;

private:
    StandInLogin& login_;
    bool ready_ = false;
};

// Stock classes matching a condition text over InventoryClass; the text runs as part of one
// read-only query, so a second statement or a write in it is refused.
class StandInInventoryClassCo : public InventoryClassCo {
public:
    void Init(LoginSession& login) override { login_ = &login; }
    std::unique_ptr<db::Recordset> Query(const QString& condition) override;

private:
    LoginSession* login_ = nullptr;
};

class StandInWarehouseCo : public WarehouseCo {
public:
    explicit StandInWarehouseCo(db::Connection& c) : connection_(c) {}
    bool Load(const QString& code, WarehouseRecord& record) override;

private:
    db::Connection& connection_;
};

class StandInVendorCo : public VendorCo {
public:
    explicit StandInVendorCo(db::Connection& c) : connection_(c) {}
    bool Load(const QString& code, VendorRecord& record) override;

private:
    db::Connection& connection_;
};

class StandInPositionCo : public PositionCo {
public:
    explicit StandInPositionCo(db::Connection& c) : connection_(c) {}
    bool Load(const QString& code, PositionRecord& record) override;

private:
    db::Connection& connection_;
};

// Appends " WHERE (condition)" to a query when the condition is not blank.
QString WithCondition(const QString& sql, const QString& condition, const QString& orderBy);

}  // namespace tessarin::host
