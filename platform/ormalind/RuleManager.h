#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleAssignment.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::db {
class Recordset;
}

namespace tessarin::ormalind {

// A barcode type: its name and its fixed length (0 = free length).
struct BarCodeType {
    QString TypeName;
    int length = 0;
};

// Rules, their items, barcode types and the assignment of rules to stock items and classes.
// Every write is one transaction; every refusal is a ComponentError with a Chinese message.
class RuleManager {
public:
    explicit RuleManager(std::shared_ptr<ServiceContext> context);

    // A new empty rule that knows the data-source names.
    std::shared_ptr<BarCodeRule> NewRule() const;
    // The rules (with their items) satisfying a condition over BarCodeRule columns (blank for
    // all), ordered by ruleId.
    std::vector<std::shared_ptr<BarCodeRule>> ListRules(const QString& filter = {}) const;
    // The rule with its items, or nullptr.
    std::shared_ptr<BarCodeRule> LoadRule(const QString& ruleId) const;
    // Stores a new rule; its items must fill its length exactly and pass their type's check.
    void CreateRule(const BarCodeRule& rule);
    // Stores the rule's fields and replaces its items. A rule that stored barcodes use keeps
    // its length and items.
    void UpdateRule(const BarCodeRule& rule);
    // Refused while stored barcodes or assignments use the rule.
    void DeleteRule(const QString& ruleId);
    // Whether stored barcodes use the rule.
    bool IsRuleUsed(const QString& ruleId) const;
    std::vector<BarCodeType> GetBarCodeTypes() const;

    // The assignments satisfying a condition over RuleAssign, Inventory, InventoryClass and
    // BarCodeRule columns (blank for all).
    std::vector<std::shared_ptr<RuleAssignment>> ListAssignments(
        const QString& condition = {}) const;
    // Stores a new assignment and gives it its id; one assignment per stock item and per class.
    void InsertAssignment(RuleAssignment& assignment);
    void UpdateAssignment(RuleAssignment& assignment);
    void DeleteAssignment(const QString& assignmentId);
    // The item's own assignment, else its stock class's, else nullptr.
    std::shared_ptr<RuleAssignment> AssignmentOf(const QString& stockCode) const;
    // The assignment with the id, or nullptr.
    std::shared_ptr<RuleAssignment> LoadAssignment(const QString& assignmentId) const;

private:
    std::vector<std::shared_ptr<BarCodeRule>> SelectRules(
        const QString& where, const QVariantList& params,
        const QStringList& handedInTables = {}) const;
    std::vector<std::shared_ptr<RuleAssignment>> SelectAssignments(
        const QString& where, const QVariantList& params,
        const QStringList& handedInTables = {}) const;
    void CheckRule(BarCodeRule& rule) const;
    void CheckAssignment(RuleAssignment& assignment) const;
    void WriteItems(const BarCodeRule& rule);
    db::Connection& Db() const { return context_->Db(); }

    std::shared_ptr<ServiceContext> context_;
};

}  // namespace tessarin::ormalind
