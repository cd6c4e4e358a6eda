#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "common/host/Lookups.h"
#include "ormalind/ServiceRoot.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

namespace tessarin::test {

// A demo account with two barcode rules assigned to stock items and a scripted user:
// kRuleAll uses every data source that takes a value (vendor, warehouse, position, unit,
// batch, unit price, both dates, shelf life, a user-defined list) and a constant, a manual
// segment, a serial and an undefined segment; kRuleShort is the stock code and a serial.
class EntryTest : public DemoAccountTest {
protected:
    static inline const QString kRuleAll = QStringLiteral("RALL");
    static inline const QString kRuleShort = QStringLiteral("RS'1");

    void SetUp() override;
    void TearDown() override;

    // The stock item as the host's stock service loads it.
    InventoryRecord LoadItem(const QString& code);
    // A rule of the custom type whose items are (type code, length, related value), in order.
    struct ItemSpec {
        int code;
        int length;
        const char16_t* related;
    };
    void CreateRule(const QString& id, const QString& name, std::initializer_list<ItemSpec> specs);
    // A GS1-128 rule: the GTIN 06901234567892 as a constant (01), the expiry date (17), a
    // batch of up to 10 (10) and a serial of 6 (21).
    static inline const QString kRuleGs1 = QStringLiteral("RGS1");
    void CreateGs1Rule();
    // Assigns a rule to a stock item; answers the assignment's id.
    QString Assign(const QString& ruleId, const QString& code);
    // The text of a barcode of kRuleAll for `item` with vendor 0003, warehouse 01, position
    // 01A02, unit 0104, batch B7, price 12.5, made 2024-06-01 and the colour 红色.
    QString BarCodeOfRuleAll(const QString& expiry, const QString& shelfLife,
                             const QString& serialAndUndefined) const;
    int BarCodeCount();
    // The stored row's column for a barcode of the item, by barcode text.
    QStringList StoredBarCodes(const QString& code);
    QString StoredField(const QString& barCode, const QString& column);

    // Every (text, buttons, title) shown, in order, as one readable text per box.
    QStringList Boxes() const;
    static QString Box(const QString& text, const QString& title = QStringLiteral("条码管理"),
                       bool question = false);

    ormalind::ServiceRoot& Root() { return root_; }

    // Demo data found by query: the item assigned kRuleAll (class 0102: units of group 01,
    // 720 days shelf life), one assigned kRuleShort, one in use without an assignment, one
    // discontinued with an assignment.
    QString item, itemName, shortItem, unassigned, discontinued;
    QString allAssignment;

    ScriptedUi ui;
    std::unique_ptr<TestComponent> component_;

private:
    void CreateRules();
    ormalind::ServiceRoot root_;
};

}  // namespace tessarin::test
