#pragma once

#include <QString>
#include <memory>

namespace tessarin::ormalind {

// One segment of a barcode rule: `length` characters from position `start` (1-based), drawn
// from the data source `sourceType`; `relatedValue` qualifies how the value is written.
class RuleItem {
public:
    int itemNo = 0;
    int sourceType = 24;
    QString sourceName;
    int start = 1;
    int length = 0;
    QString relatedValue;
    // The GS1 application identifier of the segment ("01", "17", ...) in a GS1 rule; empty in
    // other rules.
    QString applicationId;

    std::shared_ptr<RuleItem> Clone() const { return std::make_shared<RuleItem>(*this); }
    void CopyTo(RuleItem& target) const { target = *this; }
};

}  // namespace tessarin::ormalind
