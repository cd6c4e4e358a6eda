#pragma once

#include <QString>
#include <memory>

#include "common/host/AccountInfo.h"
#include "core/Export.h"

namespace tessarin {

namespace db {
class Recordset;
}
class LoginSession;

// A stock item as the host's stock service gives it. A code that stays blank after a load
// means not found or not permitted.
struct InventoryRecord {
    QString iid;
    QString code;  // cInvCode
    QString addCode;
    QString name;
    QString std;  // cInvStd
    QString classCode;
    QString className;
    QString discontinuationDate;  // blank while the item is in use
    QString unitGroupCode;
    QString unitCode;
    QString unitName;
    int shelfLifeDays = 0;
    double plannedCost = 0;
    bool barcodeManaged = false;  // bBarCode
};

class TESSARIN_EXPORT InventoryCo {
public:
    virtual ~InventoryCo() = default;
    // Answers false with the host's reason in message when the service cannot start.
    virtual bool Init(AccountInfo& account, QString& message) = 0;
    // Answers false with a message when the load itself failed; a blank record code means
    // not found or not permitted. flag and extra are passed on unchanged.
    virtual bool Load(const QString& code, InventoryRecord& record, QString& message, int flag = 0,
                      const QString& extra = QString()) = 0;
};

class TESSARIN_EXPORT InventoryClassCo {
public:
    virtual ~InventoryClassCo() = default;
    virtual void Init(LoginSession& login) = 0;
    // Stock classes (cInvCCode, cInvCName) matching a condition text over InventoryClass.
    virtual std::unique_ptr<db::Recordset> Query(const QString& condition) = 0;
};

struct WarehouseRecord {
    QString code;
    QString name;
    bool hasPositions = false;
};

struct VendorRecord {
    QString code;
    QString name;
};

struct PositionRecord {
    QString code;
    QString name;
    QString warehouseCode;
};

class TESSARIN_EXPORT WarehouseCo {
public:
    virtual ~WarehouseCo() = default;
    virtual bool Load(const QString& code, WarehouseRecord& record) = 0;  // found
};

class TESSARIN_EXPORT VendorCo {
public:
    virtual ~VendorCo() = default;
    virtual bool Load(const QString& code, VendorRecord& record) = 0;
};

class TESSARIN_EXPORT PositionCo {
public:
    virtual ~PositionCo() = default;
    virtual bool Load(const QString& code, PositionRecord& record) = 0;
};

}  // namespace tessarin
