#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "locate/clsColumn.h"

namespace tessarin {

// An ordered collection of column descriptions, each filed under its Index in decimal digits.
// Positions count from 1. A second column under a key already held is refused.
class clsColumns {
public:
    int Count() const { return static_cast<int>(columns_.size()); }
    // Position 1 .. Count(); anything else is refused.
    const std::shared_ptr<clsColumn>& Item(int position) const;
    void Add(std::shared_ptr<clsColumn> column);

    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }

private:
    std::vector<std::shared_ptr<clsColumn>> columns_;
};

// The column descriptions of one grid, in the order they were added.
class clsColumnSet {
public:
    void AddColumn(int Index, const QString& name, const QString& caption, ColumnType colType,
                   int length, ColumnDataType dataType, int refType, int editType, bool visible,
                   const QString& format, int align, int width, const QVariant& obj);

    // Created empty when first needed.
    clsColumns& Columns();
    void SetColumns(std::shared_ptr<clsColumns> columns) { columns_ = std::move(columns); }

    // The first column whose Index field equals index, or nullptr.
    std::shared_ptr<clsColumn> ColumnByIndex(int index);

private:
    std::shared_ptr<clsColumns> columns_;
};

}  // namespace tessarin
