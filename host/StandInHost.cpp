/*
 * Opens the account location and builds a login on that connection; the host owns the login for as
 * long as it lives.
 */
#include "host/StandInHost.h"

#include "db/Connection.h"

namespace tessarin::host {

StandInHost::StandInHost(const QString& location, const QString& userId, QDate loginDate,
                         const QString& installDir, const QString& accountId)
    : login_(std::make_unique<StandInLogin>(db::Connection::Open(location), userId, loginDate,
                                            installDir, accountId)) {}

}  // namespace tessarin::host
