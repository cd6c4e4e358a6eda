#pragma once

#include <QDate>
#include <memory>

#include "ormalind/BarCodeSetManager.h"
#include "ormalind/BatchStore.h"
#include "ormalind/DataSourceTypes.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// The entry object of the barcode server library: one per window, initialised with the
// work date (the login date) and the host's connection, terminated when the window closes. Managers
// handed out are refused once it is terminated.
class ServiceRoot {
public:
    ServiceRoot() = default;
    ~ServiceRoot();
    ServiceRoot(const ServiceRoot&) = delete;
    ServiceRoot& operator=(const ServiceRoot&) = delete;

    // An invalid work date means today. The actor is who the barcode history names for the
    // changes made through this root; without one, this program's system user.
    void Init(QDate workDate, db::Connection& connection);
    void Init(QDate workDate, db::Connection& connection, HistoryActor actor);
    void Terminate();
    bool IsInitialised() const { return context_ != nullptr; }

    // Each raises "条码服务没有初始化" before Init and after Terminate.
    std::shared_ptr<RuleManager> GetRuleManager() const;
    std::shared_ptr<BarCodeSetManager> GetBarCodeSetManager() const;
    std::shared_ptr<const DataSourceTypes> GetDataSourceTypes() const;
    // Stores many new barcodes in one transaction (see BatchStore).
    std::shared_ptr<BatchStore> GetBatchStore() const;
    // What the library's own workers (imports) share with the managers.
    const ServiceContext& Context() const;
    // Who waits with the stores of this root while another writer holds the lock.
    void SetLockWait(LockWait wait);

private:
    std::shared_ptr<ServiceContext> context_;
    std::shared_ptr<RuleManager> rules_;
    std::shared_ptr<BarCodeSetManager> barCodes_;
};

}  // namespace tessarin::ormalind
