#pragma once

#include <QString>
#include <memory>

#include "common/host/AccountInfo.h"
#include "common/host/Lookups.h"
#include "common/host/ReferenceSelector.h"
#include "core/Export.h"

namespace tessarin {

namespace db {
class Connection;
}

// Right modes of RequestRight.
constexpr int kRightTake = -1;
constexpr int kRightGiveBack = 0;
constexpr int kRightAsk = 1;

// The host's login: its connection, account, rights, record rights and the host services the
// component creates for its windows.
class TESSARIN_EXPORT LoginSession {
public:
    virtual ~LoginSession() = default;

    virtual db::Connection& Connection() = 0;
    virtual tessarin::AccountInfo& AccountInfo() = 0;
    virtual bool RequestRight(const QString& authCode, int mode) = 0;
    // Blank: no restriction; else a comma list for an IN list ("inventory": stock iid,
    // "warehouse": cWhCode).
    virtual QString RecordRights(const QString& objectKind, const QString& reserved,
                                 const QString& access) = 0;

    virtual std::unique_ptr<InventoryCo> NewInventoryCo() = 0;
    virtual std::unique_ptr<InventoryClassCo> NewInventoryClassCo() = 0;
    virtual std::unique_ptr<WarehouseCo> NewWarehouseCo() = 0;
    virtual std::unique_ptr<VendorCo> NewVendorCo() = 0;
    virtual std::unique_ptr<PositionCo> NewPositionCo() = 0;
    virtual std::unique_ptr<ReferenceSelector> NewReferenceSelector() = 0;
};

}  // namespace tessarin
