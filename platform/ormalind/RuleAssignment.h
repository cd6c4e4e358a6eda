#pragma once

#include <QString>
#include <memory>

namespace tessarin::ormalind {

// Binds one barcode rule to one stock item (kind 1) or one stock class (any other kind).
class RuleAssignment {
public:
    static constexpr int kItem = 1;
    static constexpr int kClass = 2;

    virtual ~RuleAssignment() = default;

    QString id;  // blank until stored
    QString ruleId;
    QString ruleName;
    int kind = kItem;
    // The stock item's or stock class's code and name.
    QString code;
    QString name;

    bool IsItem() const { return kind == kItem; }

    virtual std::shared_ptr<RuleAssignment> Clone() const;
    void CopyTo(RuleAssignment& target) const;

protected:
    explicit RuleAssignment(int assignmentKind) : kind(assignmentKind) {}
    RuleAssignment(const RuleAssignment&) = default;
    RuleAssignment& operator=(const RuleAssignment&) = default;
};

// An assignment to one stock item: code and name are cInvCode and cInvName.
class ItemRuleAssignment : public RuleAssignment {
public:
    ItemRuleAssignment() : RuleAssignment(kItem) {}
    std::shared_ptr<RuleAssignment> Clone() const override;
};

// An assignment to one stock class: code and name are cInvCCode and cInvCName.
class ClassRuleAssignment : public RuleAssignment {
public:
    ClassRuleAssignment() : RuleAssignment(kClass) {}
    std::shared_ptr<RuleAssignment> Clone() const override;
};

// A new assignment of the kind: an ItemRuleAssignment for kind 1, else a ClassRuleAssignment.
std::shared_ptr<RuleAssignment> NewAssignment(int kind);

}  // namespace tessarin::ormalind
