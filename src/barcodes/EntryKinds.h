#pragma once

#include <QString>

namespace tessarin::barcodes {

// How the entry window takes the value of a rule item's data source.
enum class EntryKind {
    None,         // no input column: stock code, constant, manual, serial, undefined, unknown
    PickList,     // vendor, warehouse, position, unit and the ten user-defined lists
    PlainText,    // batch: at most the item's length
    Number,       // unit price, with the item's decimals
    Date,         // production and expiry date
    WholeNumber,  // shelf-life days
};

EntryKind EntryKindOf(int sourceType);
inline bool IsInputType(int sourceType) {
    return EntryKindOf(sourceType) != EntryKind::None;
}
// The segments the user may overwrite: manual, serial and undefined items.
bool IsSegmentEditable(int sourceType);
// The decimals of a unit price item: its related value as a whole number, 0 when it is blank
// or not a number.
int DecimalsOf(const QString& relatedValue);

}  // namespace tessarin::barcodes
