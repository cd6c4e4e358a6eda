#include <gtest/gtest.h>

#include "db/DemoAccount.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

// Adds nothing to BackendTest; it gives the TEST_P cases a suite name of their own.
class DemoAccountDataTest : public BackendTest {};

TEST_P(DemoAccountDataTest, TheDemoAccountHoldsRealisticReferenceData) {
    db::CreateDemoReferenceData(Db());
    const struct {
        const char* sql;
        int rows;
    } counts[] = {
        {"select * from HalvicSystem.Qm_Account where cAcc_Id = '001'", 1},
        {"select cUser_Id from HalvicSystem.UA_User", 4},
        {"select cAuth_Id from HalvicSystem.UA_Right where cUser_Id = 'viewer'", 3},
        {"select cInvCCode from InventoryClass where iInvCGrade = 1", 4},
        {"select cInvCCode from InventoryClass where iInvCGrade = 2 and bInvCEnd = 1", 10},
        {"select cInvCode from Inventory", 300},
        {"select cInvCode from Inventory where bBarCode = 0", 40},
        {"select cInvCode from Inventory where dEDate <= '2024-06-15' and dEDate <> ''", 40},
        {"select cInvCode from Inventory where dEDate > '2024-06-15'", 20},
        {"select cInvCode from Inventory where iMassDate > 0", 300},  // every item has one
        {"select cInvCode from Inventory i left join InventoryClass c on c.cInvCCode = i.cInvCCode "
         "where c.cInvCCode is null",
         0},
        {"select cWhCode from Warehouse where bWhPos = 1", 3},
        {"select cWhCode from Warehouse where bWhPos = 0", 2},
        {"select cPosCode from Position", 16},
        {"select cVenCode from Vendor", 10},
        {"select cComunitCode from ComputationUnit", 10},
        {"select cID from UserDefineSet where cCaption not like '自由项%'", 10},
        {"select distinct cID from UserDefine", 10},
        {"select cUser_Id from HalvicSystem.UA_RecordRight where cObjectKind = 'warehouse'", 2},
    };
    for (const auto& c : counts) EXPECT_EQ(CountRows(Db(), c.sql), c.rows) << c.sql;
    auto company = Db().Query("select * from HalvicSystem.Qm_Account where cAcc_Id = ?", {"001"});
    EXPECT_EQ(company->Field("cUnitName").toString(), db::demo::kCompanyName);
}

TEST_P(DemoAccountDataTest, CreatingItTwiceIsRefusedAndChangesNothing) {
    db::CreateDemoReferenceData(Db());
    try {
        db::CreateDemoReferenceData(Db());
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), "账套'001'的演示数据已经存在");
    }
    // Still 300 items and not 600, so the refused second run left nothing behind.
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory"), 300);
}

TESSARIN_INSTANTIATE_BACKENDS(DemoAccountDataTest);

}  // namespace
}  // namespace tessarin::test
