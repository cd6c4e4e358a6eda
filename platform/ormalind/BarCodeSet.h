#pragma once

#include <QString>
#include <memory>

#include "ormalind/BarCodeData.h"

namespace tessarin::ormalind {

// One stored barcode (a row of InventoryBarCodeSet).
class BarCodeSet {
public:
    BarCodeSet() : Data(std::make_shared<BarCodeData>()) {}

    QString barCode;       // the full text
    QString ruleId;        // cRuleId
    QString assignmentId;  // cAssignId
    std::shared_ptr<BarCodeData> Data;
    QString createDate;      // dCreateDate, "yyyy-mm-dd"
    bool abandoned = false;  // bAbandon: retired

    std::shared_ptr<BarCodeSet> Clone() const;
    // Copies every value (the data into the target's own BarCodeData).
    void CopyTo(BarCodeSet& target) const;
};

}  // namespace tessarin::ormalind
