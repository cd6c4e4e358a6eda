/*
 * Defines the barcode list's columns and which row field fills which of them. BuildListColumns
 * makes a new column set from two constant tables, with the ten free items between them because
 * their captions come from the data-source types at run time. Positions in the tables are those
 * without the check column; pick mode adds its offset only while the set is built. The record
 * fields use the same unshifted positions, so code that fills cells in pick mode has to apply that
 * shift itself.
 */
#include "barcodes/BarCodeListColumns.h"

#include "controls/Grid.h"
#include "ormalind/DataSourceTypes.h"

namespace tessarin::barcodes {

namespace {

// The defaults describe a visible, left-aligned text cell without a reference button, so most rows
// stop after the width. Initialisation is by position: a row that changes a later member must
// spell out the ones before it, as the unit cost does to reach its right alignment.
struct ColumnDesign {
    ListColumn position;
    const char* name;
    const char16_t* caption;
    ColumnType type;
    int length;
    int width;
    ColumnDataType dataType = ColumnDataType::Text;
    int referenceType = controls::kReferenceNone;
    int editType = controls::kInputText;
    int align = controls::kAlignLeft;
    bool visible = true;
};

constexpr ColumnType kData = ColumnType::Data;

// Widths (twips) that show a column's caption and its usual content whole: codes of a few
// characters, names of some ten Chinese characters, dates written yyyy-mm-dd, barcodes of
// twenty-odd characters.
constexpr int kCodeWidth = 1200;
constexpr int kLongCaptionWidth = 1500;
constexpr int kNameWidth = 2100;
constexpr int kDateWidth = 1350;
constexpr int kBarCodeWidth = 3000;
constexpr int kShortWidth = 900;
constexpr int kHiddenWidth = 1000;  // what a hidden column would take if shown

// Before the free items, and after them.
const ColumnDesign kLeading[] = {
    {kColBarCode, "cbarcode", u"条形码", kData, 200, kBarCodeWidth, ColumnDataType::Text,
     controls::kReferenceNone, controls::kInputText1},
    {kColInvCode, "cInvCode", u"存货编码", kData, 30, kCodeWidth, ColumnDataType::Text,
     controls::kReferencePickButton},
    {kColInvName, "cInvName", u"存货名称", kData, 30, kNameWidth},
    {kColInvCCode, "cInvCCode", u"存货分类编码", kData, 12, kLongCaptionWidth},
    {kColInvCName, "cInvCCode", u"存货分类名称", kData, 12, kLongCaptionWidth},
    {kColInvStd, "cInvStd", u"规格型号", kData, 12, kLongCaptionWidth},
    {kColAssUnit, "cAssUnit", u"库存单位编码", kData, 12, kLongCaptionWidth},
    {kColBatch, "cBatch", u"批号", kData, 12, kCodeWidth},
    {kColMadeDate, "madeDate", u"生产日期", kData, 10, kDateWidth},
    {kColValidDate, "disableDate", u"失效日期", kData, 10, kDateWidth},
    {kColMassDays, "massDay", u"保质期天数", kData, 10, kLongCaptionWidth},
    {kColVenCode, "cVenCode", u"供应商编码", kData, 10, kLongCaptionWidth},
    {kColWhCode, "cWarCode", u"仓库编码", kData, 10, kCodeWidth},
    {kColPosCode, "cPosCode", u"库位编码", kData, 10, kCodeWidth},
    {kColUnitCost, "fUnitCose", u"单价", kData, 10, kCodeWidth, ColumnDataType::Text,
     controls::kReferenceNone, controls::kInputText, controls::kAlignRight},
};
// These rows continue at position 26, right after the last free item at 25. The row state and the
// two ids are part of the set but hidden, so they have no caption.
const ColumnDesign kTrailing[] = {
    {kColCreateDate, "dCreateDate", u"条码建立日期", kData, 10, kLongCaptionWidth},
    {kColAbandon, "bAbandon", u"是否封存", kData, 2, kShortWidth},
    {kColState, "state", u"", ColumnType::RowState, 2, kHiddenWidth, ColumnDataType::Integer16,
     controls::kReferenceNone, controls::kInputText, controls::kAlignLeft, false},
    {kColRuleId, "ruleId", u"", ColumnType::HiddenId, 10, kHiddenWidth, ColumnDataType::Text,
     controls::kReferenceNone, controls::kInputText, controls::kAlignLeft, false},
    {kColAssignId, "assignId", u"", ColumnType::HiddenId, 10, kHiddenWidth, ColumnDataType::Text,
     controls::kReferenceNone, controls::kInputText, controls::kAlignLeft, false},
};

// The index is passed apart from the design because it may carry the pick-mode offset, and the
// caption because it is stored as UTF-16 while the name is Latin-1.
void Add(clsColumnSet& set, int index, const ColumnDesign& c, const QString& caption) {
    set.AddColumn(index, QString::fromLatin1(c.name), caption, c.type, c.length, c.dataType,
                  c.referenceType, c.editType, c.visible, QString(), c.align, c.width, 1);
}

}  // namespace

// The second member names a field of the list's rows, which may differ from the column's own name:
// the column madeDate is filled from dMDate, and cPosCode from cPostion. A change to one table
// therefore does not carry over to the other.
const RecordField kRecordFields[] = {
    {kColBarCode, "cbarcode"},
    {kColInvCode, "cInvCode"},
    {kColInvName, "cInvName"},
    {kColInvCCode, "cInvCCode"},
    {kColInvCName, "cInvCName"},
    {kColInvStd, "cInvStd"},
    {kColAssUnit, "cAssUnit"},
    {kColBatch, "cBatch"},
    {kColMadeDate, "dMDate"},
    {kColValidDate, "dVDate"},
    {kColMassDays, "iMassDate"},
    {kColVenCode, "cVenCode"},
    {kColWhCode, "cWhCode"},
    {kColPosCode, "cPostion"},
    {kColUnitCost, "fUnitCost"},
    {ListColumn(kColFree1), "cFree1"},
    {ListColumn(kColFree1 + 1), "cFree2"},
    {ListColumn(kColFree1 + 2), "cFree3"},
    {ListColumn(kColFree1 + 3), "cFree4"},
    {ListColumn(kColFree1 + 4), "cFree5"},
    {ListColumn(kColFree1 + 5), "cFree6"},
    {ListColumn(kColFree1 + 6), "cFree7"},
    {ListColumn(kColFree1 + 7), "cFree8"},
    {ListColumn(kColFree1 + 8), "cFree9"},
    {ListColumn(kColFree1 + 9), "cFree10"},
    {kColCreateDate, "dCreateDate"},
    {kColRuleId, "cRuleId"},
    {kColAssignId, "cAssignId"},
};
// The header declares the array without a size, so other source files cannot measure it and need
// this count to loop over it.
const int kRecordFieldCount = int(std::size(kRecordFields));

std::shared_ptr<clsColumnSet> BuildListColumns(bool pickMode,
                                               const ormalind::DataSourceTypes& types) {
    // The row number stays at 0 in both modes; the offset applies from the barcode on.
    const int offset = pickMode ? 1 : 0;
    auto set = std::make_shared<clsColumnSet>();
    set->AddColumn(kColIndex, QStringLiteral("index"), QStringLiteral("序号"),
                   ColumnType::RowNumber, 6, ColumnDataType::Integer32, 0, 0, true, QString(),
                   controls::kAlignCentre, 600, 1);
    // The check column takes position 1, which the barcode holds otherwise, so the barcode moves
    // to 2.
    if (pickMode)
        set->AddColumn(kPickColumn, QStringLiteral("bSelected"), QStringLiteral("选择"),
                       ColumnType::PickMark, 2, ColumnDataType::Text, 0, 0, true, QString(),
                       controls::kAlignCentre, 1000, 1);
    for (const ColumnDesign& c : kLeading)
        Add(*set, c.position + offset, c, QString::fromUtf16(c.caption));
    // Types 13 to 22 name cFree1 to cFree10. In pick mode the last one lands on 16 + 9 + 1 = 26,
    // and the creation date follows at 26 + 1 = 27, so neither gaps nor overlaps arise.
    for (int k = 0; k < 10; ++k)
        set->AddColumn(kColFree1 + k + offset, QStringLiteral("cFree%1").arg(k + 1),
                       types.NameOf(13 + k), kData, 20, ColumnDataType::Text, 0, 0, true, QString(),
                       controls::kAlignLeft, kCodeWidth, 1);
    for (const ColumnDesign& c : kTrailing)
        Add(*set, c.position + offset, c, QString::fromUtf16(c.caption));
    return set;
}

}  // namespace tessarin::barcodes
