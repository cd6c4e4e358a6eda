/*
 * Decides what each column of an imported file holds from its caption. A caption is looked up
 * among the fixed ones first, then among the current names of the free items; one that matches
 * neither stays Ignored.
 */
#include "ormalind/ImportColumns.h"

#include <map>

#include "ormalind/BarCodeData.h"

namespace tessarin::ormalind {

namespace {

struct KnownCaption {
    ImportField field;
    int typeCode;
};

const std::map<QString, KnownCaption>& FixedCaptions() {
    static const std::map<QString, KnownCaption> captions = {
        {QStringLiteral("条形码"), {ImportField::BarCode, 0}},
        {QStringLiteral("存货编码"), {ImportField::StockCode, 0}},
        {QStringLiteral("库存单位编码"), {ImportField::Value, SourceCode::Unit}},
        {QStringLiteral("批号"), {ImportField::Value, SourceCode::Batch}},
        {QStringLiteral("生产日期"), {ImportField::Value, SourceCode::MadeDate}},
        {QStringLiteral("失效日期"), {ImportField::Value, SourceCode::ExpiryDate}},
        {QStringLiteral("保质期天数"), {ImportField::Value, SourceCode::ShelfLife}},
        {QStringLiteral("供应商编码"), {ImportField::Value, SourceCode::Vendor}},
        {QStringLiteral("仓库编码"), {ImportField::Value, SourceCode::Warehouse}},
        {QStringLiteral("库位编码"), {ImportField::Value, SourceCode::Position}},
        {QStringLiteral("单价"), {ImportField::Value, SourceCode::UnitPrice}},
        {QStringLiteral("条码建立日期"), {ImportField::CreateDate, 0}},
        {QStringLiteral("是否封存"), {ImportField::Abandoned, 0}},
    };
    return captions;
}

}  // namespace

std::vector<ImportColumn> ImportColumnsOf(const QStringList& captions,
                                          const DataSourceTypes& types) {
    std::vector<ImportColumn> columns;
    for (const QString& text : captions) {
        ImportColumn column;
        column.caption = text.trimmed();
        // Fixed captions win: a free item renamed to 批号 does not take over the batch column.
        if (const auto known = FixedCaptions().find(column.caption);
            known != FixedCaptions().end()) {
            column.field = known->second.field;
            column.typeCode = known->second.typeCode;
        } else {
            // If two free items share a name, the lower type code gets the column. A blank caption
            // is kept from matching a free item whose name is blank.
            for (int code = SourceCode::FirstFree; code <= SourceCode::LastFree; ++code)
                if (!column.caption.isEmpty() && types.NameOf(code) == column.caption) {
                    column.field = ImportField::Value;
                    column.typeCode = code;
                    break;
                }
        }
        // Ignored columns are added too, so that an index in the result is the column's position
        // in the file.
        columns.push_back(column);
    }
    return columns;
}

// A caption that occurs twice gives two columns with the same field, and the left one is answered.
// For Value this is the first value column of whatever type, so the type code has to be looked at
// separately.
std::optional<std::size_t> ColumnOf(const std::vector<ImportColumn>& columns, ImportField field) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return i;
    return std::nullopt;
}

}  // namespace tessarin::ormalind
