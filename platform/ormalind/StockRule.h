#pragma once

#include <QString>
#include <memory>

#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleAssignment.h"

namespace tessarin::ormalind {

class ServiceRoot;

// A stock item's rule as a new barcode of it needs it, or why it has none.
struct StockRule {
    QString refusal;  // empty when the item is in use and has its rule
    std::shared_ptr<RuleAssignment> assignment;
    std::shared_ptr<BarCodeRule> rule;
    int shelfLifeDays = 0;
};

// Finds the stock item, checks that it is in use (an end date still to come counts as in use,
// as the host's stock lookup tells), and finds the assignment that governs it and
// its rule; what is missing is told in `refusal`, naming the stock code.
StockRule FindStockRule(const ServiceRoot& root, const QString& stockCode);

}  // namespace tessarin::ormalind
