/*
 * Stands in for a login session where a test has no database: the account data are fixed values,
 * and one constructor flag decides the rights requests, which are logged as they come. Asking for
 * the connection throws, and the factory methods return null, so a test can only exercise code
 * that copes with both.
 */
#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "common/host/LoginSession.h"
#include "core/ComponentError.h"

namespace tessarin::test {

class FakeAccount : public AccountInfo {
public:
    QString AccountId() const override { return QStringLiteral("001"); }
    QDate LoginDate() const override { return QDate(2024, 3, 5); }
    QString UserName() const override { return QStringLiteral("张三"); }
    QString InstallDir() const override { return QStringLiteral("/opt/host"); }
};

// A login without a database that grants or refuses every right and records each request.
class FakeLogin : public LoginSession {
public:
    explicit FakeLogin(bool grant = true) : grant_(grant) {}

    FakeAccount account;
    // Code and mode of each RequestRight call in call order, with refused requests and give-backs
    // included.
    std::vector<std::pair<QString, int>> requests;
    // What opening the connection raises: windows that need the database fail with it.
    QString connectionError = QStringLiteral("no database in this test");

    db::Connection& Connection() override {
        // Reads the text at the moment of the call, so a test may change connectionError after
        // construction.
        throw ComponentError(QStringLiteral("Test"), connectionError);
    }
    // The return type is qualified because the method's own name hides the type inside this class.
    tessarin::AccountInfo& AccountInfo() override { return account; }
    bool RequestRight(const QString& code, int mode) override {
        requests.emplace_back(code, mode);
        // Giving a right back succeeds even when grant_ is false; any other mode then gets a
        // refusal.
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
};

}  // namespace tessarin::test
