/*
 * Holds what one service root's managers share and decides whether the connection may still be
 * reached. End drops the connection pointer and the store memory; from then on Db refuses, and
 * Memory with it.
 */
#include "ormalind/ServiceContext.h"

#include "ormalind/Refusal.h"
#include "ormalind/StoreMemory.h"

namespace tessarin::ormalind {

ServiceContext::ServiceContext(db::Connection& connection,
                               std::shared_ptr<const DataSourceTypes> types, QDate workDate,
                               HistoryActor actor)
    : connection_(&connection),
      types_(std::move(types)),
      workDate_(workDate),
      workDateText_(workDate.toString(Qt::ISODate)),
      actor_(std::move(actor)) {}

ServiceContext::~ServiceContext() = default;

void ServiceContext::End() {
    connection_ = nullptr;
    memory_.reset();
}

// Built on first use. After End this comes back to Db, which refuses before a new one is made.
StoreMemory& ServiceContext::Memory() const {
    if (!memory_) memory_ = std::make_unique<StoreMemory>(Db(), *types_);
    return *memory_;
}

db::Connection& ServiceContext::Db() const {
    if (!connection_) RefuseNotInitialised();
    return *connection_;
}

void RefuseNotInitialised() {
    Refuse(QStringLiteral("条码服务没有初始化"));
}

}  // namespace tessarin::ormalind
