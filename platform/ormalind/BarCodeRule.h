#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "ormalind/BarCodeParts.h"
#include "ormalind/DataSourceTypes.h"
#include "ormalind/RuleItem.h"

namespace tessarin::ormalind {

// One item of a rule as code writes rules down: type code, length, related value and, in a GS1
// rule, the application identifier.
struct RuleItemShape {
    int sourceType = 24;
    int length = 0;
    QString relatedValue;
    QString applicationId;
};

// A barcode rule: a fixed-length code made of ordered segments (Items).
class BarCodeRule {
public:
    // Without a registry the built-in data-source names are used.
    explicit BarCodeRule(std::shared_ptr<const DataSourceTypes> sourceTypes = nullptr);

    QString ruleId;
    QString ruleName;
    QString barCodeType;  // the name of the barcode type
    int length = 0;       // the total length, 1 to 128
    QString remark;
    std::vector<std::shared_ptr<RuleItem>> Items;

    // The composition as a user reads it: "存货编码(6)+生产日期[yyyymmdd](8)+流水号(4)".
    QString ruleText() const;
    // The sum of the items' lengths.
    int itemsLength() const;
    // Appends an item of the type code with the next itemNo, starting after the last item.
    std::shared_ptr<RuleItem> NewItem(int code);
    // One empty segment per item.
    std::shared_ptr<BarCodeParts> NewParts() const;
    // The segments of a stored barcode text, cut by start and length. A text shorter than the
    // rule (its leading blanks trimmed away) is aligned to the right first; a longer one is
    // refused.
    std::shared_ptr<BarCodeParts> SplitBarCode(const QString& text) const;
    // Numbers the items 1, 2, ... and sets each start after the previous item.
    void RenumberItems();
    // Appends items of the shapes, numbered, and makes the total length the items' length.
    void AddItems(const std::vector<RuleItemShape>& shapes);

    const DataSourceTypes& SourceTypes() const;
    void SetSourceTypes(std::shared_ptr<const DataSourceTypes> sourceTypes);

    std::shared_ptr<BarCodeRule> Clone() const;
    void CopyTo(BarCodeRule& target) const;

private:
    std::shared_ptr<const DataSourceTypes> sourceTypes_;
};

}  // namespace tessarin::ormalind
