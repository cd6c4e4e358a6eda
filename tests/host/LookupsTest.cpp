/*
 * Reads stock items, inventory classes, warehouses, vendors and positions through the lookup
 * objects a login hands out, and compares them with the demo data. LoadItem carries the stock item
 * tests: it takes a new object from the current login, initialises it and loads one code, so a
 * change of login takes effect at the next call. The tests also cover blank results, an account
 * that is gone and condition texts that must be refused. The parameterised tests run against the
 * database backends given by the macro at the end.
 */
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "support/DemoAccount.h"

namespace tessarin::test {
namespace {

class LookupsTest : public DemoAccountTest {
protected:
    // Loads a stock item through a fresh InventoryCo of the current login.
    InventoryRecord LoadItem(const QString& code) {
        auto co = Login().NewInventoryCo();
        QString message;
        EXPECT_TRUE(co->Init(Login().AccountInfo(), message)) << message.toStdString();
        InventoryRecord record;
        // Filled beforehand to show that Load resets the record: for an unknown item the code must
        // come back blank, and a record left untouched would still say stale.
        record.code = "stale";
        EXPECT_TRUE(co->Load(code, record, message)) << message.toStdString();
        return record;
    }
};

TEST_P(LookupsTest, InventoryLoadGivesTheItemWithItsClassUnitGroupAndShelfLife) {
    const InventoryRecord r = LoadItem("010031");
    EXPECT_EQ(r.code, "010031");
    EXPECT_EQ(r.name, "塑料外壳");
    EXPECT_EQ(r.classCode, "0102");
    EXPECT_EQ(r.className, "塑料件");
    EXPECT_EQ(r.unitGroupCode, "01");
    EXPECT_EQ(r.unitName, "个");
    EXPECT_EQ(r.shelfLifeDays, 720);
    EXPECT_TRUE(r.barcodeManaged);
    EXPECT_EQ(r.discontinuationDate, "");
}

// The login date is 2024-06-15. An end date equal to it already counts as reached, while a later,
// blank or absent one gives an empty text.
TEST_P(LookupsTest, DiscontinuationDateIsTheEndDateOnlyOnceTheLoginDateHasReachedIt) {
    const struct {
        QString code;
        QString expected;
    } cases[] = {
        {"010005", "2023-06-30"},  // ended before the login date
        {"010017", "2024-06-15"},  // ends on the login date
        {"010020", ""},            // ends after it
        {"010010", ""},            // blank end date
        {"010001", ""},            // no end date
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadItem(c.code).discontinuationDate, c.expected) << c.code.toStdString();
}

// Not finding an item is no error: LoadItem expects Load to succeed, and the blank code is the
// only sign of it. The quoted text must be looked up as a plain code that matches nothing.
TEST_P(LookupsTest, UnknownOrForbiddenItemsGiveABlankRecord) {
    EXPECT_EQ(LoadItem("999999").code, "");
    EXPECT_EQ(LoadItem("' or '1'='1").code, "");
    LoginAs(db::demo::kUserLimited);
    EXPECT_EQ(LoadItem("010001").code, "010001");  // class 0101: allowed
    EXPECT_EQ(LoadItem("010031").code, "");        // class 0102: not allowed
}

TEST_P(LookupsTest, InventoryInitReportsAnUnusableAccount) {
    auto co = Login().NewInventoryCo();
    QString message;
    InventoryRecord record;
    // Load before Init has to fail with a message, not give a blank record as it does for an
    // unknown item.
    EXPECT_FALSE(co->Load("010001", record, message));
    EXPECT_FALSE(message.isEmpty());
    // The login already exists at this point, so it is Init itself that must notice the missing
    // account.
    Db().Execute("delete from HalvicSystem.Qm_Account");
    EXPECT_FALSE(co->Init(Login().AccountInfo(), message));
    EXPECT_EQ(message, "账套'001'不存在");
}

TEST_P(LookupsTest, ClassQueryRunsTheConditionAndRefusesASecondStatement) {
    auto co = Login().NewInventoryClassCo();
    co->Init(Login());
    QStringList codes;
    for (auto rs = co->Query("cInvCCode like '01%'"); !rs->Eof(); rs->MoveNext())
        codes << rs->Field("cInvCCode").toString() + "=" + rs->Field("cInvCName").toString();
    EXPECT_EQ(codes, QStringList({"01=原材料", "0101=钢材", "0102=塑料件", "0103=电子元件",
                                  "0104=紧固件"}));
    EXPECT_TRUE(co->Query("cInvCCode = 'none'")->Eof());
    // Both texts close a bracket early and add a second statement; the row count afterwards shows
    // that nothing was deleted.
    for (const char* hostile :
         {"1=1); delete from Inventory; --",
          "1=1) or (1 in (select 1 from Inventory)); drop table Inventory --"}) {
        EXPECT_THROW(co->Query(hostile), ComponentError) << hostile;
    }
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory"), 300);
}

TEST_P(LookupsTest, WarehouseVendorAndPositionLoadByCode) {
    WarehouseRecord wh;
    ASSERT_TRUE(Login().NewWarehouseCo()->Load("01", wh));
    EXPECT_EQ(wh.name, "原材料仓");
    EXPECT_TRUE(wh.hasPositions);
    ASSERT_TRUE(Login().NewWarehouseCo()->Load("04", wh));
    EXPECT_FALSE(wh.hasPositions);
    // The record still holds warehouse 04 from the call before, so the blank code below shows that
    // a failed Load clears it.
    EXPECT_FALSE(Login().NewWarehouseCo()->Load("' or '1'='1", wh));
    EXPECT_EQ(wh.code, "");

    VendorRecord vendor;
    ASSERT_TRUE(Login().NewVendorCo()->Load("0001", vendor));
    EXPECT_EQ(vendor.name, "宝山钢铁股份有限公司");
    EXPECT_FALSE(Login().NewVendorCo()->Load("9999", vendor));

    PositionRecord position;
    ASSERT_TRUE(Login().NewPositionCo()->Load("03B02", position));
    EXPECT_EQ(position.warehouseCode, "03");
    EXPECT_EQ(position.name, "成品仓B区2号货架");
    EXPECT_FALSE(Login().NewPositionCo()->Load("04A01", position));
}

TESSARIN_INSTANTIATE_BACKENDS(LookupsTest);

}  // namespace
}  // namespace tessarin::test
