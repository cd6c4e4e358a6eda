#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ormalind/BarCodeRule.h"

namespace tessarin::ormalind {
class BarCodeSetManager;
class RuleManager;
}  // namespace tessarin::ormalind

namespace tessarin::barcodes {

// Finds the stock item of a scanned barcode from the barcode alone: among the rules assigned
// to stock items and classes, those that could have made the text (its length, its constants,
// its dates and check digits read) each stand for the assignments that use them; a rule with
// a stock-code segment stands only for the assignment that governs the code it holds. The
// item is known when exactly one assignment is left and it names one stock item.
class ScannedStockFinder {
public:
    // Reads the assigned rules once; a finder is made anew when rules may have changed.
    ScannedStockFinder(ormalind::RuleManager& rules, const ormalind::BarCodeSetManager& barCodes);

    // The stock code the scan belongs to, or none when no rule or more than one assignment
    // could have made it.
    std::optional<QString> StockCodeOf(const QString& scanned) const;

private:
    struct AssignedRule {
        std::shared_ptr<ormalind::BarCodeRule> rule;
        bool hasStockCode = false;
        int assignments = 0;
        QString onlyItem;  // the stock code of its one item assignment, when it has only that
    };
    ormalind::RuleManager& rules_;
    const ormalind::BarCodeSetManager& barCodes_;
    std::vector<AssignedRule> assigned_;
};

}  // namespace tessarin::barcodes
