#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "controls/GridRowSource.h"
#include "ormalind/BarCodeTable.h"

namespace tessarin {

// The rows of a list (a compact table, BarCodeSetManager::ListTable, or pages read as they are
// shown, BarCodeSetManager::ListPages) as rows a grid shows without copying them
// (Grid::LoadRows). Fields of the table read trimmed, a null as empty text; fields
// derived from a row (its number, a constant, a field's value shown another way) are numbered
// after the table's own.
class ListTableRows : public controls::GridRowSource {
public:
    explicit ListTableRows(ormalind::BarCodeTable table);
    explicit ListTableRows(std::shared_ptr<const ormalind::TextRows> table);
    ListTableRows(const ListTableRows&) = delete;  // derived fields read this object
    ListTableRows& operator=(const ListTableRows&) = delete;

    const ormalind::TextRows& Table() const { return *table_; }

    // The table's field of that name (case-insensitive), or controls::kNoField.
    int Field(const QString& name) const;
    // Derived fields; each answers the field number to put into a column map.
    int AddRowNumber(int first = 1);  // "1", "2", ... for the rows in their order
    int AddConstant(const QString& text);
    int AddMapped(int field, std::function<QString(const QString&)> show);

    int RowCount() const override { return table_->RowCount(); }
    QString Text(int row, int field) const override;

private:
    int AddDerived(std::function<QString(int row)> derive);

    std::shared_ptr<const ormalind::TextRows> table_;
    std::vector<std::function<QString(int row)>> derived_;
};

}  // namespace tessarin
