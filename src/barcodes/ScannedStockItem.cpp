/*
 * Works out which stock item a scan belongs to by trying it against the rules in use. The
 * constructor groups the assignments by rule and loads each rule; StockCodeOf then decodes the
 * scan under each of them and counts the assignments that remain possible. Both manager references
 * are kept, so the managers must outlive the finder.
 */
#include "barcodes/ScannedStockItem.h"

#include "core/ComponentError.h"
#include "ormalind/BarCodeData.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/RuleManager.h"

namespace tessarin::barcodes {

ScannedStockFinder::ScannedStockFinder(ormalind::RuleManager& rules,
                                       const ormalind::BarCodeSetManager& barCodes)
    : rules_(rules), barCodes_(barCodes) {
    std::map<QString, AssignedRule> byRule;
    for (const auto& assignment : rules.ListAssignments()) {
        AssignedRule& entry = byRule[assignment->ruleId];
        ++entry.assignments;
        // Only a rule's first assignment can set the item; a second one clears it, so two items
        // sharing a rule leave it blank.
        entry.onlyItem =
            entry.assignments == 1 && assignment->IsItem() ? assignment->code.trimmed() : QString();
    }
    for (auto& [ruleId, entry] : byRule) {
        entry.rule = rules.LoadRule(ruleId);
        if (!entry.rule) continue;
        for (const auto& item : entry.rule->Items)
            if (item->sourceType == ormalind::SourceCode::StockCode) entry.hasStockCode = true;
        assigned_.push_back(std::move(entry));
    }
}

std::optional<QString> ScannedStockFinder::StockCodeOf(const QString& scanned) const {
    const QString text = scanned.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // Rules of the scan's very length first; a rule the scan fits only without leading blanks
    // counts when none of them can have made it.
    for (const bool exactLength : {true, false}) {
        // Counts start afresh in each pass, so a match of exact length is not weighed against one
        // that needs leading blanks.
        int candidates = 0;
        QString found;
        for (const AssignedRule& entry : assigned_) {
            ormalind::BarCodeData data;
            try {
                const QString stored = ormalind::StoredTextOfScan(*entry.rule, text);
                if ((stored.size() == entry.rule->itemsLength()) != exactLength) continue;
                barCodes_.DecodeBarCode(stored, *entry.rule, data);
            } catch (const ComponentError&) {
                continue;  // this rule cannot have made it
            }
            if (entry.hasStockCode) {
                // Only the assignment that governs the code in the barcode, if it uses this
                // rule.
                const QString code = data.cInvCode.trimmed();
                const auto governing = code.isEmpty() ? nullptr : rules_.AssignmentOf(code);
                // A code that decodes but is governed by another rule, or by none, rules this
                // entry out.
                if (!governing || governing->ruleId != entry.rule->ruleId) continue;
                ++candidates;
                found = code;
            } else {
                // A rule with two assignments adds 2 at once and so ends the search as ambiguous.
                candidates += entry.assignments;
                found = entry.onlyItem;
            }
            if (candidates > 1) return std::nullopt;
        }
        if (candidates == 1 && !found.isEmpty()) return found;
        // The one candidate is a class, which names no item; the second pass is not tried, because
        // an exact match was found.
        if (candidates > 0) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tessarin::barcodes
