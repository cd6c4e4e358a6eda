#include "DemoAccount.h"

#include "host/StandInImageLibrary.h"

#if __has_include("ormalind/DemoBarcodes.h")
#include "ormalind/DemoBarcodes.h"
#define TESSARIN_HAS_DEMO_BARCODES 1
#endif

namespace tessarin::test {

QDate DemoAccountTest::DemoLoginDate() {
    return QDate::fromString(db::demo::kLoginDate, QStringLiteral("yyyy-MM-dd"));
}

void DemoAccountTest::SetUp() {
    BackendTest::SetUp();
    if (HasFatalFailure()) return;
    try {
        db::CreateDemoReferenceData(Db());
#ifdef TESSARIN_HAS_DEMO_BARCODES
        if (DemoBarcodeCount() > 0)
            ormalind::CreateDemoBarcodes(Db(), DemoBarcodeCount(), [](qint64, qint64) {});
#else
        if (DemoBarcodeCount() > 0) FAIL() << "the demo barcodes are not available yet";
#endif
        host::InstallStandInImageLibrary();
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
    login_ = std::move(next);
    return *login_;
}

}  // namespace tessarin::test
