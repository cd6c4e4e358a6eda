/*
 * Runs the component's entry operations against a recording login and a scripted Ui, and checks
 * the contract with the host. A guarded operation sets the help file, asks for its right, opens
 * its window if it was granted, and then gives the right back, even when the window fails. The
 * tests walk one table of guarded operations, so a new one is covered by adding a row. The pick
 * list operation stands apart, since it asks for no right. Errors come out as ComponentError.
 */
#include <gtest/gtest.h>

#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "entry/clsTessarin.h"
#include "support/FakeLogin.h"
#include "support/ScriptedUi.h"

using namespace tessarin;

namespace {

using RecordingLogin = test::FakeLogin;

// One guarded operation: how to call it, the right code it must ask for and the exact text raised
// when that right is refused.
struct Operation {
    const char* name;
    std::function<void(clsTessarin&, LoginSession&)> call;
    QString authCode;
    QString refusal;
    bool opensWindow;  // false: the operation ends after its right check and give-back
};

const Operation kGuarded[] = {
    {"rules", [](clsTessarin& c, LoginSession& l) { c.ShowRuleWindow(l); },
     QStringLiteral("ST050101"), QStringLiteral("您没有查询条码规则的权限."), true},
    {"assign", [](clsTessarin& c, LoginSession& l) { c.ShowRuleAssignWindow(l); },
     QStringLiteral("ST050201"), QStringLiteral("您没有查询条码规则分配的权限."), true},
    {"barcodes", [](clsTessarin& c, LoginSession& l) { c.ShowBarCodeManageWindow(l); },
     QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限."), true},
};

const QString kHelpFile = QStringLiteral("/opt/host/Help/库存管理.chm");

}  // namespace

TEST(Entry, RefusedRightIsAskedOnceAndRaisesTheRefusal) {
    for (const auto& op : kGuarded) {
        // A login built with false refuses the right, one built with true grants it.
        RecordingLogin login(false);
        ScriptedUi ui;
        clsTessarin component(ui);
        try {
            op.call(component, login);
            ADD_FAILURE() << op.name << ": no error";
        } catch (const ComponentError& e) {
            EXPECT_EQ(e.Description(), op.refusal) << op.name;
            EXPECT_EQ(e.Source(), QStringLiteral("Assert"));
            EXPECT_EQ(e.Number(), -2147220503);
        }
        // A refused right was not taken, so there must be no second request that gives it back.
        ASSERT_EQ(login.requests.size(), 1u) << op.name;
        EXPECT_EQ(login.requests[0], std::make_pair(op.authCode, kRightTake)) << op.name;
        EXPECT_EQ(component.Context().HelpFile(), kHelpFile)
            << op.name;  // set before the right is asked
    }
}

TEST(Entry, GrantedRightIsGivenBackExactlyOnceAndHelpFileIsSet) {
    for (const auto& op : kGuarded) {
        RecordingLogin login(true);
        ScriptedUi ui;
        clsTessarin component(ui);
        // Until a window is plugged in the operation ends after the right check, or the
        // window needs a display script; either way the right goes back exactly once.
        try {
            op.call(component, login);
        } catch (const ComponentError&) {
        }
        // Exactly two requests, take and then give-back with the same code. The empty catch above
        // lets this hold whether or not the call raised.
        ASSERT_EQ(login.requests.size(), 2u) << op.name;
        EXPECT_EQ(login.requests[0], std::make_pair(op.authCode, kRightTake));
        EXPECT_EQ(login.requests[1], std::make_pair(op.authCode, kRightGiveBack));
        EXPECT_EQ(component.Context().HelpFile(), kHelpFile);
    }
}

TEST(Entry, AWindowErrorReachesTheHostAndABlankOneIsNoError) {
    for (const auto& op : kGuarded) {
        RecordingLogin login(true);
        ScriptedUi ui;
        clsTessarin component(ui);
        login.connectionError = QStringLiteral("数据库不可用");
        try {
            op.call(component, login);
            EXPECT_FALSE(op.opensWindow) << op.name << ": the window's error was lost";
        } catch (const ComponentError& e) {
            // Windows open the database in InitForm and fail with its error.
            EXPECT_TRUE(op.opensWindow) << op.name;
            EXPECT_EQ(e.Description(), QStringLiteral("数据库不可用")) << op.name;
            EXPECT_EQ(e.Number(), -2147220503);
        }
        // Three spaces count as no error text, so the same component must now run through without
        // raising.
        login.connectionError = QStringLiteral("   ");
        EXPECT_NO_THROW(op.call(component, login)) << op.name;
        // Two calls with two requests each make 4, which shows that the first call gave its right
        // back although its window failed.
        EXPECT_EQ(login.requests.size(), 4u) << op.name;
        EXPECT_EQ(login.requests.back().second, kRightGiveBack);
    }
}

// The login would refuse, yet no request is made. Source stays "Test" rather than the "Assert" of
// a refused right, so the error was passed on and not raised anew.
TEST(Entry, PickListOperationAsksNoRightAndHandsTheWindowsErrorOnUnchanged) {
    RecordingLogin login(false);
    ScriptedUi ui;
    clsTessarin component(ui);
    login.connectionError = QStringLiteral("数据库不可用");
    try {
        component.ShowBarCodeRefWindow(login, QString());
        ADD_FAILURE() << "no error";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("数据库不可用"));
        EXPECT_EQ(e.Source(), QStringLiteral("Test"));
    }
    EXPECT_TRUE(login.requests.empty());
    EXPECT_EQ(component.Context().HelpFile(), kHelpFile);
}
