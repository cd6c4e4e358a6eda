#pragma once

#include <QDate>
#include <memory>

#include "Backends.h"
#include "db/DemoAccount.h"
#include "host/StandInLogin.h"

namespace tessarin::test {

// Each test gets a fresh demo account (reference data; barcodes when DemoBarcodeCount() > 0)
// on the backend of its parameter, with DemoUser() logged in through the host stand-in on the
// demo login date, and the stand-in picture service installed.
class DemoAccountTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    virtual QString DemoUser() const { return db::demo::kUserDemo; }
    virtual int DemoBarcodeCount() const { return 0; }

    host::StandInLogin& Login() { return *login_; }
    // Ends the current login and logs another user in.
    host::StandInLogin& LoginAs(const QString& userId, QDate loginDate = DemoLoginDate());
    static QDate DemoLoginDate();

private:
    std::unique_ptr<host::StandInLogin> login_;
};

}  // namespace tessarin::test
