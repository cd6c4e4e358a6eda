/*
 * Holds a grid's column descriptions in the order they were added. AddColumn fills a description
 * and passes it to Add, which refuses a repeated Index. A column is then found either by position,
 * counted from 1, or by Index, and the two need not agree: with Index 0 and 3 added, Item(2) gives
 * the column with Index 3, while ColumnByIndex(2) finds none.
 */
#include "locate/clsColumnSet.h"

#include "core/Assert.h"

namespace tessarin {

const std::shared_ptr<clsColumn>& clsColumns::Item(int position) const {
    // The message is made only for a refusal: a search reads every position of every row.
    if (position < 1 || position > Count())
        RaiseError(QStringLiteral("栏目位置%1不存在").arg(position));
    return columns_[std::size_t(position - 1)];
}

void clsColumns::Add(std::shared_ptr<clsColumn> column) {
    Assert(column != nullptr, QString());
    for (const auto& held : columns_)
        Assert(held->Index != column->Index,
               QStringLiteral("栏目'%1'已经存在，不能重复").arg(column->Index));
    columns_.push_back(std::move(column));
}

void clsColumnSet::AddColumn(int Index, const QString& name, const QString& caption,
                             ColumnType colType, int length, ColumnDataType dataType, int refType,
                             int editType, bool visible, const QString& format, int align,
                             int width, const QVariant& obj) {
    auto column = std::make_shared<clsColumn>();
    column->Index = Index;
    column->name = name;
    column->caption = caption;
    column->colType = colType;
    column->length = length;
    column->dataType = dataType;
    column->referenceType = refType;
    column->editType = editType;
    column->visible = visible;
    column->format = format;
    column->align = align;
    column->width = width;
    column->object = obj;
    Columns().Add(std::move(column));
}

clsColumns& clsColumnSet::Columns() {
    // The list is made on first use, so callers get a reference to work with even before a column
    // is added.
    if (!columns_) columns_ = std::make_shared<clsColumns>();
    return *columns_;
}

// Answers null for an unknown index, where Item raises; at most one column can match, because Add
// refuses duplicates.
std::shared_ptr<clsColumn> clsColumnSet::ColumnByIndex(int index) {
    for (const auto& column : Columns())
        if (column->Index == index) return column;
    return nullptr;
}

}  // namespace tessarin
