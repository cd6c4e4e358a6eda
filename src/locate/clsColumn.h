#pragma once

#include <QString>
#include <QVariant>

namespace tessarin {

// The role of a grid column.
enum class ColumnType : int {
    RowNumber = 0,  // the fixed row-number column
    Data = 1,
    PickMark = 2,  // the pick-mode check column
    RowState = 3,  // hidden: the row's stored/unsaved state
    HiddenId = 4,  // hidden: an id the row carries
};

// The kind of value a column holds, as a variant type code.
enum class ColumnDataType : int {
    Integer16 = 2,
    Integer32 = 3,
    Text = 8,
};

// The description of one grid column. name, dataType, format and object describe the column
// only; nothing reads them back.
struct clsColumn {
    int Index = 0;  // position in the grid, counted from 0; also the column's key in its set
    QString name;
    QString caption;
    bool visible = true;
    ColumnType colType = ColumnType::RowNumber;
    int referenceType = 0;  // handed to the grid's SetColumnStyle
    int editType = 0;       // handed to the grid's SetColumnStyle
    ColumnDataType dataType = ColumnDataType::Text;
    int length = 18;   // most characters a cell takes (ColMaxLength)
    int width = 1000;  // twips while shown
    QString format;
    int align = 1;  // 1 left, 4 centre, 7 right
    QVariant object;

    // Columns that a search of every column examines: the row number and the data columns,
    // shown or hidden.
    bool IsSearchable() const {
        return colType == ColumnType::RowNumber || colType == ColumnType::Data;
    }
};

}  // namespace tessarin
