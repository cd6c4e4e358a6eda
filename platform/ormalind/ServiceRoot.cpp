/*
 * Builds and ends the shared context that the managers work on. Init ends any earlier context
 * before loading the data-source types and making the managers; the getters go through the context
 * first, so they refuse instead of handing out a null pointer.
 */
#include "ormalind/ServiceRoot.h"

#include <QCoreApplication>

#include "db/Connection.h"

namespace tessarin::ormalind {

ServiceRoot::~ServiceRoot() {
    Terminate();
}

void ServiceRoot::Init(QDate workDate, db::Connection& connection) {
    Init(workDate, connection, HistoryActor::OfProgram(QCoreApplication::applicationName()));
}

void ServiceRoot::Init(QDate workDate, db::Connection& connection, HistoryActor actor) {
    // Runs first, so that when loading the types fails the root is left uninitialised and not on
    // its old connection.
    Terminate();
    context_ = std::make_shared<ServiceContext>(
        connection, DataSourceTypes::Load(connection),
        workDate.isValid() ? workDate : QDate::currentDate(), std::move(actor));
    rules_ = std::make_shared<RuleManager>(context_);
    barCodes_ = std::make_shared<BarCodeSetManager>(context_);
}

void ServiceRoot::Terminate() {
    // Ended before it is released: whoever still shares the context then finds no connection in
    // it.
    if (context_) context_->End();
    context_.reset();
    rules_.reset();
    barCodes_.reset();
}

const ServiceContext& ServiceRoot::Context() const {
    if (!context_) RefuseNotInitialised();
    return *context_;
}

std::shared_ptr<RuleManager> ServiceRoot::GetRuleManager() const {
    Context();
    return rules_;
}

std::shared_ptr<BarCodeSetManager> ServiceRoot::GetBarCodeSetManager() const {
    Context();
    return barCodes_;
}

std::shared_ptr<BatchStore> ServiceRoot::GetBatchStore() const {
    Context();
    // Made anew for each call, unlike the two managers.
    return std::make_shared<BatchStore>(context_);
}

std::shared_ptr<const DataSourceTypes> ServiceRoot::GetDataSourceTypes() const {
    return Context().Types();
}

void ServiceRoot::SetLockWait(LockWait wait) {
    if (!context_) RefuseNotInitialised();
    context_->SetWait(std::move(wait));
}

}  // namespace tessarin::ormalind
