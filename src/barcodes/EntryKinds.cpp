/*
 * Maps a rule item's source type to the way its value is entered, and tells which segments may be
 * overwritten. The functions keep no state.
 */
#include "barcodes/EntryKinds.h"

#include "ormalind/BarCodeData.h"

namespace tessarin::barcodes {

namespace code = ormalind::SourceCode;

EntryKind EntryKindOf(int sourceType) {
    switch (sourceType) {
        case code::Vendor:
        case code::Warehouse:
        case code::Position:
        case code::Unit:
            return EntryKind::PickList;
        case code::Batch:
            return EntryKind::PlainText;
        case code::UnitPrice:
            return EntryKind::Number;
        case code::MadeDate:
        case code::ExpiryDate:
            return EntryKind::Date;
        case code::ShelfLife:
            return EntryKind::WholeNumber;
        default:
            // The free sources are recognised by IsFree, not by cases of their own; what is left
            // has no input column.
            return code::IsFree(sourceType) ? EntryKind::PickList : EntryKind::None;
    }
}

bool IsSegmentEditable(int sourceType) {
    return sourceType == code::Manual || sourceType == code::Serial ||
           sourceType == code::Undefined;
}

int DecimalsOf(const QString& relatedValue) {
    bool ok = false;
    // "2" gives 2; "-1", "2.5" and blank text give 0.
    const int decimals = relatedValue.trimmed().toInt(&ok);
    return ok && decimals > 0 ? decimals : 0;
}

}  // namespace tessarin::barcodes
