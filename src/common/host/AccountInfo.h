#pragma once

#include <QDate>
#include <QString>

#include "core/Export.h"

namespace tessarin {

// The host's account data of a login.
class TESSARIN_EXPORT AccountInfo {
public:
    virtual ~AccountInfo() = default;
    virtual QString AccountId() const = 0;  // matched with HalvicSystem.Qm_Account.cAcc_Id
    virtual QDate LoginDate() const = 0;
    virtual QString UserName() const = 0;
    virtual QString InstallDir() const = 0;  // the help file lies under it
};

}  // namespace tessarin
