// tessarin-admin verify-history, run as a user runs it, on both backends.
#include <gtest/gtest.h>

#include "AdminRun.h"
#include "db/Connection.h"
#include "db/ServerAdministrator.h"

namespace tessarin::test {
namespace {

class VerifyHistoryTest : public AdminProgramTest {};
TESSARIN_INSTANTIATE_BACKENDS(VerifyHistoryTest);

// The demo account's barcodes each have their event; one byte changed behind the database's
// back is reported with its event, and the exit status tells it from a failure.
TEST_P(VerifyHistoryTest, AnIntactHistoryPassesAndAChangedByteIsReportedWithItsEvent) {
    const AdminRun demo = Admin({"create-demo", "--db", Location(), "--barcodes", "30"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    const AdminRun intact = Admin({"verify-history", "--db", TypedLocation()});
    EXPECT_EQ(intact.exitCode, 0) << intact.err.toStdString();
    EXPECT_EQ(LastLine(intact.out), QStringLiteral("条码历史完整：30 个事件的链接和校验值都相符"));

    const QString barCode =
        Db().Query(QStringLiteral("SELECT cBarCode FROM BarCodeHistory WHERE iEventId = 17"))
            ->Value(0)
            .toString();
    // One letter of the user's name, as only someone past the database's refusal could.
    const QString tamper =
        QStringLiteral("UPDATE BarCodeHistory SET cUser = '演员' WHERE iEventId = 17");
    if (IsPostgreSQL()) {
        db::ServerAdministrator admin(ServerAdminLocation(ServerDatabase()));
        admin.Execute(QStringLiteral("ALTER TABLE BarCodeHistory DISABLE TRIGGER USER"));
        admin.Execute(tamper);
    } else {
        Db().Execute(QStringLiteral("DROP TRIGGER tr_BarCodeHistory_no_update"));
        Db().Execute(tamper);
    }
    const AdminRun broken = Admin({"verify-history", "--db", Location()});
    EXPECT_EQ(broken.exitCode, 2) << broken.err.toStdString();
    EXPECT_TRUE(
        LastLine(broken.out)
            .startsWith(QStringLiteral("条码历史被改动过：第一个不符的事件是第17号（条形码'") +
                        barCode.trimmed() + QStringLiteral("'，批量生成，")))
        << broken.out.toStdString();
    EXPECT_TRUE(LastLine(broken.out).endsWith(QStringLiteral("：内容与其校验值不符")));

    const AdminRun missing = Admin({"verify-history"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("缺少参数 --db")));
}

}  // namespace
}  // namespace tessarin::test
