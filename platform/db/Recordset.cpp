/*
 * Reads a result one row at a time, either straight from its source or, after KeepRemainingRows,
 * from rows copied into memory. The constructor already fetches the first row, so Eof is right
 * before any MoveNext. While it streams, the recordset stands in its owner's streams_; Release
 * takes it out and drops the source, at the end of the rows, on a failure or once the rest is
 * kept.
 */
#include "db/Recordset.h"

#include "db/Connection.h"
#include "db/RowSource.h"

namespace tessarin::db {

Recordset::Recordset(std::unique_ptr<RowSource> source, Connection* owner)
    : source_(std::move(source)), owner_(owner), names_(source_->Names()) {
    eof_ = !Advance();
    if (!eof_ && owner_) owner_->streams_.insert(this);
}

Recordset::~Recordset() {
    Release();
}

void Recordset::Release() {
    if (owner_) owner_->streams_.erase(this);
    owner_ = nullptr;
    source_.reset();
}

bool Recordset::Advance() {
    if (keeping_) {
        if (kept_.empty()) return false;
        current_ = std::move(kept_.front());
        kept_.pop_front();
        return true;
    }
    if (!source_) return false;
    try {
        if (source_->Next()) return true;
    } catch (...) {
        Release();
        throw;
    }
    Release();
    return false;
}

void Recordset::KeepRemainingRows() {
    if (keeping_ || eof_ || !source_) return;
    // The current row is copied first, because its values in the source are gone with the next
    // call of Next.
    QVariantList current;
    for (int i = 0; i < FieldCount(); ++i) current << source_->Value(i);
    keeping_ = true;
    try {
        while (source_->Next()) {
            QVariantList row;
            row.reserve(FieldCount());
            for (int i = 0; i < FieldCount(); ++i) row << source_->Value(i);
            kept_.push_back(std::move(row));
        }
    } catch (...) {
        Release();
        throw;
    }
    current_ = std::move(current);
    Release();
}

void Recordset::MoveNext() {
    if (eof_) return;
    eof_ = !Advance();
    if (eof_) Release();
}

int Recordset::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::Field(const QString& name) const {
    const int i = IndexOf(name);
    if (i < 0)
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("查询结果中没有字段'%1'").arg(name));
    return Value(i);
}

void Recordset::CheckCurrent(int i) const {
    if (i < 0 || i >= FieldCount())
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("查询结果中没有第%1个字段").arg(i + 1));
    if (eof_)
        throw ComponentError(kDatabaseErrorSource, QStringLiteral("查询结果已经没有当前记录"));
}

QVariant Recordset::Value(int i) const {
    CheckCurrent(i);
    return keeping_ ? current_.value(i) : source_->Value(i);
}

QByteArrayView Recordset::Utf8(int i) const {
    CheckCurrent(i);
    if (!keeping_) return source_->Utf8(i);
    // One buffer for each field, so views of several fields of a row hold at the same time.
    // Reading the same field again replaces its text.
    utf8_.resize(FieldCount());
    const QVariant& value = current_[i];
    utf8_[i] = value.isNull() ? QByteArray() : value.toString().toUtf8();
    return utf8_[i];
}

}  // namespace tessarin::db
