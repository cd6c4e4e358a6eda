#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <deque>
#include <memory>
#include <vector>

#include "core/Export.h"

namespace tessarin::db {

class Connection;
class RowSource;

// A forward-only, read-only result that streams its rows. Fields are read by name,
// case-insensitively (PostgreSQL folds unquoted names to lower case). It stays readable while
// other statements run on its connection: when the connection needs the stream for another
// statement, the rows not yet read are fetched and kept. A recordset must not outlive its
// connection.
class TESSARIN_EXPORT Recordset {
public:
    Recordset(std::unique_ptr<RowSource> source, Connection* owner);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Eof() const { return eof_; }
    void MoveNext();
    // Raises ComponentError naming the field when the result has no such field.
    QVariant Field(const QString& name) const;
    QVariant Value(int i) const;
    // The current row's field as UTF-8 text (a null as empty), valid until MoveNext.
    QByteArrayView Utf8(int i) const;
    int FieldCount() const { return static_cast<int>(names_.size()); }
    QString FieldName(int i) const { return names_.value(i); }
    bool HasField(const QString& name) const { return IndexOf(name) >= 0; }
    // The field's index for Value, or -1 when the result has no such field.
    int IndexOf(const QString& name) const;

private:
    friend class Connection;
    void CheckCurrent(int i) const;
    bool Advance();
    // Reads the rest of the rows into memory and lets the statement go.
    void KeepRemainingRows();
    void Release();

    std::unique_ptr<RowSource> source_;
    Connection* owner_;
    QStringList names_;
    std::deque<QVariantList> kept_;
    QVariantList current_;  // the current row once the rows are kept
    mutable std::vector<QByteArray> utf8_;
    bool keeping_ = false;
    bool eof_ = true;
};

}  // namespace tessarin::db
