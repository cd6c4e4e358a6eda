/*
 * Maps a numeric type code to the place its value is kept: a named field, a slot of the free
 * items, the shelf-life integer, or the map for the remaining codes. Reading and writing share one
 * lookup, so they agree on where a value lives.
 */
#include "ormalind/BarCodeData.h"

namespace tessarin::ormalind {

QString* BarCodeData::FieldOf(int typeCode) {
    switch (typeCode) {
        case SourceCode::StockCode:
            return &cInvCode;
        case SourceCode::Vendor:
            return &cVenCode;
        case SourceCode::Warehouse:
            return &cWhCode;
        case SourceCode::Position:
            return &cPostion;
        case SourceCode::Batch:
            return &cBatch;
        case SourceCode::Unit:
            return &cAssUnit;
        case SourceCode::UnitPrice:
            return &fUnitCost;
        case SourceCode::MadeDate:
            return &dMDate;
        case SourceCode::ExpiryDate:
            return &dVDate;
        default:
            break;
    }
    // Code 13 gives cFree[0] and code 22 gives cFree[9]; the range check keeps the index inside
    // the array.
    if (SourceCode::IsFree(typeCode)) return &cFree[typeCode - SourceCode::FirstFree];
    return nullptr;
}

QString BarCodeData::ValueOf(int typeCode) const {
    // Shelf life is an int, so FieldOf has no pointer for it; without this line code 10 would be
    // looked up in others_.
    if (typeCode == SourceCode::ShelfLife) return QString::number(iMassDate);
    if (auto* field = const_cast<BarCodeData*>(this)->FieldOf(typeCode)) return *field;
    const auto found = others_.find(typeCode);
    return found == others_.end() ? QString() : found->second;
}

void BarCodeData::SetValueOf(int typeCode, const QString& value) {
    if (typeCode == SourceCode::ShelfLife) {
        bool ok = false;
        const int days = value.trimmed().toInt(&ok);
        iMassDate = ok ? days : 0;
    } else if (auto* field = FieldOf(typeCode)) {
        *field = value;
    } else {
        others_[typeCode] = value;
    }
}

}  // namespace tessarin::ormalind
