#pragma once

#include <QDate>
#include <memory>

#include "ormalind/DataSourceTypes.h"
#include "ormalind/HistoryEvent.h"
#include "ormalind/StoreRetry.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// What the managers of one ServiceRoot share: the connection, the data-source registry and
// the account's working date. Terminate ends it; a manager used afterwards is refused.
class StoreMemory;

class ServiceContext {
public:
    ServiceContext(db::Connection& connection, std::shared_ptr<const DataSourceTypes> types,
                   QDate workDate, HistoryActor actor);
    ~ServiceContext();

    // Raises "条码服务没有初始化" once terminated.
    db::Connection& Db() const;
    const std::shared_ptr<const DataSourceTypes>& Types() const { return types_; }
    // The creation date of new barcodes, and as it is stored.
    QDate WorkDate() const { return workDate_; }
    const QString& WorkDateText() const { return workDateText_; }
    // Who the history names for the changes made through this context.
    const HistoryActor& Actor() const { return actor_; }
    // What the barcode stores on this connection have read (see BarCodeStore).
    StoreMemory& Memory() const;
    // Who waits with this context's stores when another writer holds the lock; none unless set.
    const LockWait& Wait() const { return wait_; }
    void SetWait(LockWait wait) { wait_ = std::move(wait); }
    void End();

private:
    db::Connection* connection_;
    std::shared_ptr<const DataSourceTypes> types_;
    QDate workDate_;
    QString workDateText_;
    HistoryActor actor_;
    mutable std::unique_ptr<StoreMemory> memory_;
    LockWait wait_;
};

[[noreturn]] void RefuseNotInitialised();

}  // namespace tessarin::ormalind
