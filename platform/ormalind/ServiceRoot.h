#pragma once

#include <memory>

#include "common/host/AccountInfo.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/DataSourceTypes.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// The entry object of the barcode server library: one per window, initialised with the
// account and the host's connection, terminated when the window closes. Managers handed out
// are refused once it is terminated.
class ServiceRoot {
public:
    ServiceRoot() = default;
    ~ServiceRoot();
    ServiceRoot(const ServiceRoot&) = delete;
    ServiceRoot& operator=(const ServiceRoot&) = delete;

    void Init(const AccountInfo& account, db::Connection& connection);
    void Terminate();
    bool IsInitialised() const { return context_ != nullptr; }

    // Each raises "条码服务没有初始化" before Init and after Terminate.
    std::shared_ptr<RuleManager> GetRuleManager() const;
    std::shared_ptr<BarCodeSetManager> GetBarCodeSetManager() const;
    std::shared_ptr<const DataSourceTypes> GetDataSourceTypes() const;

private:
    const ServiceContext& Context() const;

    std::shared_ptr<ServiceContext> context_;
    std::shared_ptr<RuleManager> rules_;
    std::shared_ptr<BarCodeSetManager> barCodes_;
};

}  // namespace tessarin::ormalind
