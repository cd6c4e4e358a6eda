#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "host/StandInLogin.h"

namespace tessarin::host {

// The host in one step: opens an account location and logs a user in. Its pictures are
// StandInImageLibraryFactory's.
class StandInHost {
public:
    StandInHost(const QString& location, const QString& userId, QDate loginDate,
                const QString& installDir, const QString& accountId = QStringLiteral("001"));

    StandInLogin& Login() { return *login_; }

private:
    std::unique_ptr<StandInLogin> login_;
};

}  // namespace tessarin::host
