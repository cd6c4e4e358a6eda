#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ormalind/DataSourceTypes.h"

namespace tessarin::ormalind {

// What a column of an imported file holds, known by its caption as the barcode list shows it.
enum class ImportField {
    Ignored,  // 序号 and what the stock item gives (name, class, model), or unknown captions
    BarCode,
    StockCode,
    Value,  // a value of a data-source type (ImportColumn::typeCode)
    CreateDate,
    Abandoned,
};

struct ImportColumn {
    ImportField field = ImportField::Ignored;
    int typeCode = 0;  // for Value: the data-source type whose value the column holds
    QString caption;
};

// The columns of a caption row, in file order; the free-item captions are the current names of
// data-source types 13 to 22.
std::vector<ImportColumn> ImportColumnsOf(const QStringList& captions,
                                          const DataSourceTypes& types);

// The position of the first column holding the field, if any.
std::optional<std::size_t> ColumnOf(const std::vector<ImportColumn>& columns, ImportField field);

}  // namespace tessarin::ormalind
