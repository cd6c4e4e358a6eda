/*
 * Checks what each demo user may do and what that leaves in the database, on each backend the
 * suite is instantiated for. Taking a right writes a row to UA_Task, and giving it back or ending
 * the login removes it, so the tests count rows after each step. Record rights come back as text
 * for an SQL in list, which the tests put into real queries to see which records it lets through.
 * Logging in as another user ends the login before it.
 */
#include <gtest/gtest.h>

#include "host/StandInHost.h"
#include "host/StandInImageLibrary.h"
#include "support/DemoAccount.h"

namespace tessarin::test {
namespace {

using db::demo::kUserDemo;
using db::demo::kUserGuest;
using db::demo::kUserLimited;
using db::demo::kUserViewer;

class RightsTest : public DemoAccountTest {
protected:
    // Counts the user's rows whatever their account or function, so a right left over from an
    // earlier step would show up in a later count.
    int Tasks(const QString& user) {
        return CountRows(Db(), "select cAuth_Id from HalvicSystem.UA_Task where cUser_Id = ?",
                         {user});
    }
};

TEST_P(RightsTest, AskingAndTakingFollowTheUsersGrantedRights) {
    const struct {
        QString user;
        QString code;
        bool granted;
    } cases[] = {
        {kUserDemo, "ST050102", true},    {kUserDemo, "ST050302", true},
        {kUserViewer, "ST050101", true},  {kUserViewer, "ST050102", false},
        {kUserViewer, "ST050302", false}, {kUserGuest, "ST050301", false},
        {kUserLimited, "ST050202", true}, {kUserDemo, "ST059999", true},  // an administrator
    };
    for (const auto& c : cases) {
        auto& login = LoginAs(c.user);
        EXPECT_EQ(login.RequestRight(c.code, kRightAsk), c.granted)
            << c.user.toStdString() << c.code.toStdString();
        EXPECT_EQ(login.RequestRight(c.code, kRightTake), c.granted)
            << c.user.toStdString() << c.code.toStdString();
        // Counted after both the asking and the taking, so 1 means that the two together leave a
        // single row. For the viewer and ST050102 both requests are refused and the count is 0;
        // giving back still returns true there.
        EXPECT_EQ(Tasks(c.user), c.granted ? 1 : 0);
        EXPECT_TRUE(login.RequestRight(c.code, kRightGiveBack));
        EXPECT_EQ(Tasks(c.user), 0);
    }
}

TEST_P(RightsTest, ATakenFunctionIsRecordedForTheAccountAndGivenBackWhenTheLoginEnds) {
    ASSERT_TRUE(Login().RequestRight("ST050301", kRightTake));
    auto rs =
        Db().Query("select cAuth_Id, cAcc_Id, dStart from HalvicSystem.UA_Task where cUser_Id = ?",
                   {kUserDemo});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("cAuth_Id").toString(), "ST050301");
    EXPECT_EQ(rs->Field("cAcc_Id").toString(), "001");
    EXPECT_FALSE(rs->Field("dStart").toString().isEmpty());
    // The result set is released before the change of login, which removes rows from the table it
    // reads.
    rs.reset();
    LoginAs(kUserViewer);  // ends the demo user's login
    EXPECT_EQ(Tasks(kUserDemo), 0);
}

TEST_P(RightsTest, AnUnknownUserOrAccountCannotLogIn) {
    try {
        LoginAs("nobody");
        // FAIL() returns from the test rather than throwing, so the catch below can't swallow it.
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), "用户'nobody'不存在");
    }
    try {
        // The user exists, so the error can only be about the account.
        host::StandInLogin other(Db(), kUserDemo, DemoLoginDate(), Folder(), "999");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), "账套'999'不存在");
    }
}

TEST_P(RightsTest, RecordRightsGiveInListsOrBlankForUnrestrictedUsers) {
    // An empty text means no restriction, not an empty list. A caller has to leave the condition
    // out then, since "in ()" would not be a usable filter.
    EXPECT_EQ(Login().RecordRights("inventory", "", "W"), "");
    EXPECT_EQ(Login().RecordRights("warehouse", "", "W"), "");

    auto& limited = LoginAs(kUserLimited);
    const QString iids = limited.RecordRights("inventory", "", "W");
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory where iid in (" + iids + ")"), 60);
    // The two counts belong together: 60 items are let through, and none of them lies outside
    // classes 0101 and 0301.
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory where iid in (" + iids +
                                  ") and cInvCCode not in ('0101', '0301')"),
              0);
    const QString warehouses = limited.RecordRights("warehouse", "", "W");
    EXPECT_EQ(warehouses, "'01','03'");
    EXPECT_EQ(
        CountRows(Db(), "select cWhCode from Warehouse where cWhCode in (" + warehouses + ")"), 2);
}

TEST_P(RightsTest, RecordRightValuesAreQuotedOrRefusedSoTheyCannotChangeAQuery) {
    Db().Execute(
        "insert into HalvicSystem.UA_RecordRight (cUser_Id, cObjectKind, cValue) values (?, ?, ?)",
        {kUserGuest, "warehouse", "0'1"});
    auto& guest = LoginAs(kUserGuest);
    EXPECT_EQ(guest.RecordRights("warehouse", "", "W"), "'0''1'");
    Db().Execute(
        "insert into HalvicSystem.UA_RecordRight (cUser_Id, cObjectKind, cValue) values (?, ?, ?)",
        {kUserGuest, "inventory", "1) or (1=1"});
    // Item ids stand in the list without quotes, so a value that is not a number is refused rather
    // than escaped. The row was added after the guest logged in, so the rights are read at the
    // call.
    EXPECT_THROW(guest.RecordRights("inventory", "", "W"), ComponentError);
}

TEST_P(RightsTest, TheHostOpensTheLocationLogsInAndGivesPictures) {
    host::StandInHost host(Location(), kUserViewer, DemoLoginDate(), Folder());
    EXPECT_EQ(host.Login().AccountInfo().UserName(), "查询员");
    EXPECT_EQ(host.Login().AccountInfo().LoginDate(), DemoLoginDate());
    EXPECT_TRUE(host.Login().RequestRight("ST050301", kRightTake));
    EXPECT_FALSE(host.Login().RequestRight("ST050302", kRightAsk));
    EXPECT_FALSE(host::StandInImageLibraryFactory()()->GetPicture(314).isEmpty());
}

// GoogleTest runs TEST_P cases only once the suite is instantiated.
TESSARIN_INSTANTIATE_BACKENDS(RightsTest);

}  // namespace
}  // namespace tessarin::test
