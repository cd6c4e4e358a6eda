#pragma once

// Rules that a window test makes for itself: stock items of the demo account without a rule of
// their own get a rule of the test's segments, so the test knows every barcode they can make.

#include <QString>
#include <QStringList>
#include <vector>

#include "ormalind/BarCodeRule.h"

namespace tessarin::test {

class DemoSession;

// A rule of the test's own, assigned to one stock item alone.
struct OwnRule {
    QString ruleId;
    QString ruleName;
    std::vector<ormalind::RuleItemShape> items;
    QString barCodeType = QStringLiteral("自定义条码");
};

// The first `count` stock items in code order that carry barcodes, are valid on the demo's
// login date and have no item assignment.
QStringList FreeStockItems(DemoSession& session, int count = 1);

// Stores the rule and assigns it to the stock item.
void AssignOwnRule(DemoSession& session, const OwnRule& rule, const QString& stockCode);

// The first free stock item with the rule assigned; answers its code.
QString AssignOwnRuleToFreeItem(DemoSession& session, const OwnRule& rule);

}  // namespace tessarin::test
