/*
 * Carries the connection, data source types and work date for the barcode service, and refuses to
 * hand out a connection when it has none.
 */
#include "barcodeserver/ServiceContext.h"

#include "barcodeserver/Refusal.h"

namespace tessarin::ormalind {

// Only the connection's address is kept, so the connection must outlive this context.
ServiceContext::ServiceContext(db::Connection& connection,
                               std::shared_ptr<const DataSourceTypes> types, QDate workDate)
    : connection_(&connection), types_(std::move(types)), workDate_(workDate) {}

db::Connection& ServiceContext::Db() const {
    if (!connection_) RefuseNotInitialised();
    return *connection_;
}

void RefuseNotInitialised() {
    Refuse(QStringLiteral("条码服务没有初始化"));
}

}  // namespace tessarin::ormalind
