#include <gtest/gtest.h>

#include "common/HelpFile.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "entry/clsTessarin.h"

using namespace tessarin;

namespace {

class FakeAccount : public AccountInfo {
public:
    QString AccountId() const override { return QStringLiteral("001"); }
    QDate LoginDate() const override { return QDate(2026, 12, 18); }
    QString UserName() const override { return QStringLiteral("演示"); }
    QString InstallDir() const override { return QStringLiteral("/opt/host"); }
};

// A login that grants or refuses and records every right request.
class RecordingLogin : public LoginSession {
public:
    explicit RecordingLogin(bool grant) : grant_(grant) {}
    std::vector<std::pair<QString, int>> requests;

    db::Connection& Connection() override {
        throw ComponentError(QStringLiteral("Error"), QStringLiteral("没有连接"));
    }
    tessarin::AccountInfo& AccountInfo() override { return account_; }
    bool RequestRight(const QString& code, int mode) override {
        requests.emplace_back(code, mode);
        return mode == kRightGiveBack || grant_;
    }
    QString RecordRights(const QString&, const QString&, const QString&) override { return {}; }
    std::unique_ptr<InventoryCo> NewInventoryCo() override { return nullptr; }
    std::unique_ptr<InventoryClassCo> NewInventoryClassCo() override { return nullptr; }
    std::unique_ptr<WarehouseCo> NewWarehouseCo() override { return nullptr; }
    std::unique_ptr<VendorCo> NewVendorCo() override { return nullptr; }
    std::unique_ptr<PositionCo> NewPositionCo() override { return nullptr; }
    std::unique_ptr<ReferenceSelector> NewReferenceSelector() override { return nullptr; }

private:
    bool grant_;
    FakeAccount account_;
};

struct Operation {
    const char* name;
    std::function<void(clsTessarin&, LoginSession&)> call;
    QString authCode;
    QString refusal;
};

const Operation kGuarded[] = {
    {"rules", [](clsTessarin& c, LoginSession& l) { c.ShowRuleWindow(l); },
     QStringLiteral("ST050101"), QStringLiteral("您没有查询条码规则的权限.")},
    {"assign", [](clsTessarin& c, LoginSession& l) { c.ShowRuleAssignWindow(l); },
     QStringLiteral("ST050201"), QStringLiteral("您没有查询条码规则分配的权限.")},
    {"barcodes", [](clsTessarin& c, LoginSession& l) { c.ShowBarCodeManageWindow(l); },
     QStringLiteral("ST050301"), QStringLiteral("您没有查询条码的权限.")},
};

}  // namespace

TEST(Entry, RefusedRightIsAskedOnceAndRaisesTheRefusal) {
    for (const auto& op : kGuarded) {
        RecordingLogin login(false);
        clsTessarin component;
        try {
            op.call(component, login);
            ADD_FAILURE() << op.name << ": no error";
        } catch (const ComponentError& e) {
            EXPECT_EQ(e.Description(), op.refusal) << op.name;
            EXPECT_EQ(e.Source(), QStringLiteral("Assert"));
            EXPECT_EQ(e.Number(), -2147220503);
        }
        ASSERT_EQ(login.requests.size(), 1u) << op.name;
        EXPECT_EQ(login.requests[0], std::make_pair(op.authCode, kRightTake)) << op.name;
    }
}

TEST(Entry, GrantedRightIsGivenBackExactlyOnceAndHelpFileIsSet) {
    for (const auto& op : kGuarded) {
        RecordingLogin login(true);
        clsTessarin component;
        // Until a window is plugged in the operation ends after the right check, or the
        // window needs a display script; either way the right goes back exactly once.
        try {
            op.call(component, login);
        } catch (const ComponentError&) {
        }
        ASSERT_EQ(login.requests.size(), 2u) << op.name;
        EXPECT_EQ(login.requests[0], std::make_pair(op.authCode, kRightTake));
        EXPECT_EQ(login.requests[1], std::make_pair(op.authCode, kRightGiveBack));
        EXPECT_EQ(HelpFile(), QStringLiteral("/opt/host/Help/库存管理.chm"));
    }
}
