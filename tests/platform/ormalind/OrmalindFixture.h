#pragma once

#include <QDate>
#include <memory>
#include <vector>

#include "ormalind/ServiceRoot.h"
#include "support/Backends.h"

namespace tessarin::ormalind::test {

// The work date every server root of these tests is opened with.
inline const QDate kWorkDate(2024, 6, 15);

// The items of a rule: type code, length, related value.
struct ItemShape {
    int code;
    int length;
    QString related;
};

// A migrated account with a few stock items (one with an apostrophe in its code), classes,
// units, warehouses, a position, vendors and list values, and an initialised ServiceRoot.
class OrmalindDbTest : public tessarin::test::BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    RuleManager& Rules() { return *root_.GetRuleManager(); }
    BarCodeSetManager& BarCodes() { return *root_.GetBarCodeSetManager(); }

    std::shared_ptr<BarCodeRule> MakeRule(const QString& id, const std::vector<ItemShape>& items,
                                          const QString& type = QStringLiteral("自定义条码"));
    std::shared_ptr<BarCodeRule> CreateRule(const QString& id, const std::vector<ItemShape>& items);
    std::shared_ptr<RuleAssignment> Assign(const QString& ruleId, int kind, const QString& code);
    // Composes and stores a barcode of the assignment for the stock item with the values set.
    std::shared_ptr<BarCodeSet> Create(const RuleAssignment& assignment, BarCodeData data);
    void MarkUsed(const QString& storedText);

    ServiceRoot root_;
};

// A stock-item barcode: stock code (4), production date yyyymmdd (8), serial (3).
std::vector<ItemShape> DatedSerialItems();

}  // namespace tessarin::ormalind::test
