#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace tessarin::ormalind {

// One segment text of a barcode.
struct BarCodePart {
    QString value;
};

// The segment texts of one barcode, one per rule item in rule order.
class BarCodeParts {
public:
    std::vector<BarCodePart> Items;

    // The barcode text: the segments joined in order.
    QString Text() const;

    std::shared_ptr<BarCodeParts> Clone() const { return std::make_shared<BarCodeParts>(*this); }
    void CopyTo(BarCodeParts& target) const { target = *this; }
};

}  // namespace tessarin::ormalind
