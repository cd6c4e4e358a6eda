#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QVariant>

namespace tessarin::db {

// The rows of one running statement, as a backend delivers them. Next moves to the next row
// and answers false after the last one (raising ComponentError when the statement fails on
// the way); the values of the current row stay valid until the next call of Next.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual const QStringList& Names() const = 0;
    virtual bool Next() = 0;
    virtual QVariant Value(int field) const = 0;
    // The field's text as UTF-8 (a null as empty text), numbers written as QVariant writes them.
    virtual QByteArrayView Utf8(int field) const = 0;
};

}  // namespace tessarin::db
