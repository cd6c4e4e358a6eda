#pragma once

#include <optional>

#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Serial segments (type 23). All serial segments of a rule read together as one number,
// counted within its group: the barcodes of the rule whose other segments (check digits
// aside) are equal. Each group has one counter row in BarCodeSerial holding the highest serial
// stored; it is written in the barcode's own transaction, so concurrent writers queue on that
// row and never take the same number.

bool HasSerial(const BarCodeRule& rule);
// Whether every serial segment is still zeros (or blank): the number is to be allocated.
bool SerialUnset(const BarCodeRule& rule, const BarCodeParts& parts);
// Whether the segments other than the serial and check-digit ones are equal.
bool SameOtherSegments(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b);
bool SameSerial(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b);
// The group's key: the segments other than the serial and check-digit ones, joined.
QString SerialGroup(const BarCodeRule& rule, const BarCodeParts& parts);
// Moves the group's counter by `count` serials and answers the first of them; refused when
// the serial numbers are used up.
qint64 TakeSerials(db::Connection& connection, const BarCodeRule& rule, const QString& group,
                   qint64 count);
// Whether the number fits the rule's serial segments.
bool SerialFits(const BarCodeRule& rule, qint64 serial);
// Writes the number into the serial segments, zero-padded.
void SetSerialNumber(const BarCodeRule& rule, BarCodeParts& parts, qint64 serial);
// The serial segments read as a number above 0, if they are one.
std::optional<qint64> SerialNumber(const BarCodeRule& rule, const BarCodeParts& parts);
// Raises the group's counter to `highest` unless it is higher already.
void RecordSerials(db::Connection& connection, const BarCodeRule& rule, const QString& group,
                   qint64 highest);
// Raises the group's counter to a serial the user typed, so that no later allocation gives
// it again. Nothing happens for a rule without serial or a serial that is not a number.
void RecordSerial(db::Connection& connection, const BarCodeRule& rule, const BarCodeParts& parts);

}  // namespace tessarin::ormalind
