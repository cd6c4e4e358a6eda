#pragma once

#include <QString>

namespace tessarin::ormalind {

// Rows of text fields read by position, as a list's rows are shown: a table held whole in
// memory, or one read a page at a time.
class TextRows {
public:
    virtual ~TextRows() = default;
    virtual int RowCount() const = 0;
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int field) const = 0;
    // -1 when there is no such field (case-insensitive).
    virtual int IndexOf(const QString& name) const = 0;
    // The field's text as stored (a null as empty text); empty text outside the rows.
    virtual QString Text(int row, int field) const = 0;
};

}  // namespace tessarin::ormalind
