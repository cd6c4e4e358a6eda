#pragma once

#include "barcodeserver/BarCodeParts.h"
#include "barcodeserver/BarCodeRule.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Serial segments (type 23). All serial segments of a rule read together as one number.

bool HasSerial(const BarCodeRule& rule);
// Whether every serial segment is still zeros (or blank): the number is to be allocated.
bool SerialUnset(const BarCodeRule& rule, const BarCodeParts& parts);
// Whether the segments other than the serial ones are equal.
bool SameOtherSegments(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b);
bool SameSerial(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b);
// Sets the serial segments to the next number among the stored barcodes of the rule whose
// other segments are equal, zero-padded; refused when the serial numbers are used up.
void AllocateSerial(db::Connection& connection, const BarCodeRule& rule, BarCodeParts& parts);

}  // namespace tessarin::ormalind
