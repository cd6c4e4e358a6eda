#pragma once

#include <QString>
#include <memory>

#include "locate/clsColumnSet.h"

namespace tessarin {
namespace ormalind {
class DataSourceTypes;
}

namespace barcodes {

// The columns of the barcode list by position before the pick-mode offset (the check column
// takes position 1 in pick mode and moves every column from the barcode on one to the right).
enum ListColumn : int {
    kColIndex = 0,
    kColBarCode = 1,
    kColInvCode = 2,
    kColInvName = 3,
    kColInvCCode = 4,
    kColInvCName = 5,
    kColInvStd = 6,
    kColAssUnit = 7,
    kColBatch = 8,
    kColMadeDate = 9,
    kColValidDate = 10,
    kColMassDays = 11,
    kColVenCode = 12,
    kColWhCode = 13,
    kColPosCode = 14,
    kColUnitCost = 15,
    kColFree1 = 16,  // .. kColFree1 + 9
    kColCreateDate = 26,
    kColAbandon = 27,
    kColState = 28,
    kColRuleId = 29,
    kColAssignId = 30,
    kListColumnCount = 31,
};
inline constexpr int kPickColumn = 1;

// The "是否封存" cell: "是" for a retired barcode, else "否".
inline const QString kAbandonedText = QStringLiteral("是");
inline const QString kNotAbandonedText = QStringLiteral("否");
inline QString AbandonText(bool abandoned) {
    return abandoned ? kAbandonedText : kNotAbandonedText;
}

// A list column filled from a field of the list's rows.
struct RecordField {
    ListColumn column;
    const char* field;
};
// Every column filled from a field as it stands (the row number, the retired flag and the
// state are filled otherwise).
extern const RecordField kRecordFields[];
extern const int kRecordFieldCount;

// The column descriptions of the list: the columns above in order, with the check column in
// pick mode, and the free items captioned with the names of data-source types 13 to 22.
std::shared_ptr<clsColumnSet> BuildListColumns(bool pickMode,
                                               const ormalind::DataSourceTypes& types);

}  // namespace barcodes
}  // namespace tessarin
