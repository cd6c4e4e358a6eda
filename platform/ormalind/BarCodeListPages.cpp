#include "ormalind/BarCodeListPages.h"

#include <climits>

#include "db/Connection.h"
#include "db/Recordset.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::ormalind {

BarCodeListPages::BarCodeListPages(std::shared_ptr<ServiceContext> context,
                                   ListPageStatements statements, Size size)
    : context_(std::move(context)), statements_(std::move(statements)), size_(size) {
    {
        auto rs = context_->Db().QueryHandedIn(statements_.count, statements_.tables);
        ++statementsRun_;
        const qlonglong count = rs->Eof() ? 0 : rs->Value(0).toLongLong();
        count_ = int(std::min<qlonglong>(count, INT_MAX));
    }
    auto first = std::make_shared<const BarCodeTable>(Read(statements_.first, {size_.pageRows}));
    for (int i = 0; i < first->FieldCount(); ++i) names_ << first->FieldName(i);
    keyField_ = first->IndexOf(statements_.keyField);
    if (first->RowCount() > 0)
        bounds_[0] = {first->Text(0, keyField_), first->Text(first->RowCount() - 1, keyField_)};
    recent_.push_front(0);
    pages_[0] = {std::move(first), recent_.begin()};
}

int BarCodeListPages::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString BarCodeListPages::Text(int row, int field) const {
    if (row < 0 || row >= count_) return {};
    return Page(row / size_.pageRows).Text(row % size_.pageRows, field);
}

const BarCodeTable& BarCodeListPages::Page(int page) const {
    if (page == lastPage_) return *lastRows_;
    auto held = pages_.find(page);
    if (held != pages_.end()) {
        recent_.splice(recent_.begin(), recent_, held->second.recent);
    } else {
        auto rows = std::make_shared<const BarCodeTable>(Fetch(page));
        if (rows->RowCount() > 0)
            bounds_[page] = {rows->Text(0, keyField_), rows->Text(rows->RowCount() - 1, keyField_)};
        if (int(pages_.size()) >= size_.pagesKept) {
            if (recent_.back() == lastPage_) lastPage_ = -1;
            pages_.erase(recent_.back());
            recent_.pop_back();
        }
        recent_.push_front(page);
        held = pages_.emplace(page, Held{std::move(rows), recent_.begin()}).first;
    }
    lastPage_ = page;
    lastRows_ = held->second.rows.get();
    return *lastRows_;
}

BarCodeTable BarCodeListPages::Fetch(int page) const {
    const QVariant rows(size_.pageRows);
    if (page == 0) return Read(statements_.first, {rows});
    if (auto known = bounds_.find(page); known != bounds_.end())
        return Read(statements_.from, {known->second.first, rows});
    if (auto before = bounds_.find(page - 1); before != bounds_.end())
        return Read(statements_.after, {before->second.last, rows});
    QString key;
    if (auto next = bounds_.find(page + 1); next != bounds_.end())
        key = KeyOf(statements_.keyBack, {next->second.first, size_.pageRows - 1});
    else
        key = KeyOf(statements_.keyAt, {qlonglong(page) * size_.pageRows});
    if (key.isNull()) return {};
    return Read(statements_.from, {key, rows});
}

BarCodeTable BarCodeListPages::Read(const QString& sql, const QVariantList& params) const {
    ++statementsRun_;
    return BarCodeTable::Read(context_->Db(), sql, statements_.tables, {}, params);
}

QString BarCodeListPages::KeyOf(const QString& sql, const QVariantList& params) const {
    ++statementsRun_;
    auto rs = context_->Db().QueryHandedIn(sql, statements_.tables, params);
    if (rs->Eof()) return {};
    QString key = rs->Value(0).toString();
    if (key.isNull()) key = QStringLiteral("");
    return key;
}

}  // namespace tessarin::ormalind
