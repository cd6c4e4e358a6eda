/*
 * Copies and creates rule assignments. NewAssignment picks the class from the kind, and any kind
 * but kItem gives a class assignment whose kind is kClass.
 */
#include "ormalind/RuleAssignment.h"

namespace tessarin::ormalind {

std::shared_ptr<RuleAssignment> RuleAssignment::Clone() const {
    auto copy = NewAssignment(kind);
    CopyTo(*copy);
    return copy;
}

// The kind is not copied, so the target has to be of the same kind for its code to keep its
// meaning.
void RuleAssignment::CopyTo(RuleAssignment& target) const {
    target.id = id;
    target.ruleId = ruleId;
    target.ruleName = ruleName;
    target.code = code;
    target.name = name;
}

std::shared_ptr<RuleAssignment> ItemRuleAssignment::Clone() const {
    return std::make_shared<ItemRuleAssignment>(*this);
}

std::shared_ptr<RuleAssignment> ClassRuleAssignment::Clone() const {
    return std::make_shared<ClassRuleAssignment>(*this);
}

std::shared_ptr<RuleAssignment> NewAssignment(int kind) {
    if (kind == RuleAssignment::kItem) return std::make_shared<ItemRuleAssignment>();
    return std::make_shared<ClassRuleAssignment>();
}

}  // namespace tessarin::ormalind
