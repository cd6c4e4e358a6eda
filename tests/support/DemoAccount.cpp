/*
 * Extends the backend fixture with demo data and a login, which TearDown ends while its connection
 * is still open.
 */
#include "DemoAccount.h"

#include "ormalind/DemoBarcodes.h"

namespace tessarin::test {

QDate DemoAccountTest::DemoLoginDate() {
    return QDate::fromString(db::demo::kLoginDate, QStringLiteral("yyyy-MM-dd"));
}

void DemoAccountTest::SetUp() {
    BackendTest::SetUp();
    // FAIL() in the base class returns from that method alone, and Db() may then have no
    // connection to give.
    if (HasFatalFailure()) return;
    try {
        db::CreateDemoReferenceData(Db());
        if (DemoBarcodeCount() > 0)
            ormalind::CreateDemoBarcodes(Db(), DemoBarcodeCount(), [](qint64, qint64) {});
        LoginAs(DemoUser());
    } catch (const ComponentError& e) {
        FAIL() << "cannot create the demo account: " << e.Description().toStdString();
    }
}

void DemoAccountTest::TearDown() {
    login_.reset();
    BackendTest::TearDown();
}

host::StandInLogin& DemoAccountTest::LoginAs(const QString& userId, QDate loginDate) {
    auto next = std::make_unique<host::StandInLogin>(Db(), userId, loginDate, Folder());
    // The new login is complete before the old one is destroyed, so a throwing constructor leaves
    // the old one in place.
    login_ = std::move(next);
    return *login_;
}

}  // namespace tessarin::test
