/*
 * Copies a barcode so that the copy holds its own BarCodeData.
 */
#include "ormalind/BarCodeSet.h"

namespace tessarin::ormalind {

std::shared_ptr<BarCodeSet> BarCodeSet::Clone() const {
    auto copy = std::make_shared<BarCodeSet>();
    CopyTo(*copy);
    return copy;
}

void BarCodeSet::CopyTo(BarCodeSet& target) const {
    if (&target == this) return;
    target.barCode = barCode;
    target.ruleId = ruleId;
    target.assignmentId = assignmentId;
    // A target without data gets a new object instead of sharing the source's; a source without
    // data leaves the target's values alone.
    if (!target.Data) target.Data = std::make_shared<BarCodeData>();
    if (Data) Data->CopyTo(*target.Data);
    target.createDate = createDate;
    target.abandoned = abandoned;
}

}  // namespace tessarin::ormalind
