/*
 * Serves rows of a long keyed list from a bounded cache of pages while its length is counted in
 * steps. Text turns a row into a page and a place in it, Page answers from the cache or through
 * Fetch, and Fetch starts from a key already known. The keys CountMore leaves in steps_ also serve
 * KeyAtPlace as starting points for far pages. Reading is const yet changes the mutable caches
 * without a lock, so reads of one object must not overlap.
 */
#include "ormalind/BarCodeListPages.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "db/Connection.h"
#include "db/Recordset.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::ormalind {

BarCodeListPages::BarCodeListPages(std::shared_ptr<ServiceContext> context,
                                   ListPageStatements statements, Size size)
    : context_(std::move(context)), statements_(std::move(statements)), size_(size) {
    ReadFirstPage();
    count_ = pages_[0].rows->RowCount();
    // A first page that comes back short is the whole list, so CountMore then returns at once and
    // steps_ stays empty.
    counted_ = count_ < size_.pageRows;
    CountMore();
}

// Takes steps already shortened by WithoutRow. Pages and bounds are not carried over, because
// every page after the removed row now starts a row later.
BarCodeListPages::BarCodeListPages(const BarCodeListPages& before, std::vector<CountStep> steps)
    : context_(before.context_),
      statements_(before.statements_),
      size_(before.size_),
      counted_(before.counted_),
      steps_(std::move(steps)) {
    ReadFirstPage();
    if (steps_.empty()) {
        count_ = pages_[0].rows->RowCount();
        counted_ = count_ < size_.pageRows;
    } else {
        count_ = int(std::min<qlonglong>(steps_.back().end, INT_MAX));
    }
}

void BarCodeListPages::ReadFirstPage() {
    auto first = std::make_shared<const BarCodeTable>(Read(statements_.first, {size_.pageRows}));
    for (int i = 0; i < first->FieldCount(); ++i) names_ << first->FieldName(i);
    keyField_ = first->IndexOf(statements_.keyField);
    // An empty list leaves no bounds, so a page's entry in bounds_ means that it had rows when
    // read.
    if (first->RowCount() > 0)
        bounds_[0] = {first->Text(0, keyField_), first->Text(first->RowCount() - 1, keyField_)};
    recent_.push_front(0);
    pages_[0] = {std::move(first), recent_.begin()};
}

bool BarCodeListPages::CountMore() {
    if (counted_) return true;
    const int step = steps_.empty() ? size_.firstCountRows : size_.countRows;
    const QVariant rows(step);
    auto rs = steps_.empty()
                  ? context_->Db().QueryHandedIn(statements_.countFirst, statements_.tables, {rows})
                  : context_->Db().QueryHandedIn(statements_.countAfter, statements_.tables,
                                                 {steps_.back().lastKey, rows});
    ++statementsRun_;
    const qlonglong counted = rs->Eof() ? 0 : rs->Value(0).toLongLong();
    if (counted > 0) {
        QString last = rs->Value(1).toString();
        if (last.isNull()) last = QStringLiteral("");
        steps_.push_back({(steps_.empty() ? 0 : steps_.back().end) + counted, last});
    }
    // Fewer rows than asked for means the end. A list of exactly 4096 rows fills the first step,
    // and the next one counts 0, adds no step and finishes.
    counted_ = counted < step;
    if (!steps_.empty()) count_ = int(std::min<qlonglong>(steps_.back().end, INT_MAX));
    return counted_;
}

std::shared_ptr<BarCodeListPages> BarCodeListPages::WithoutRow(int place) const {
    std::vector<CountStep> steps = steps_;
    // The step that held the row and every one after it end a row earlier; its last key stays
    // the bound between steps, whether a row still has it or not.
    auto held = std::find_if(steps.begin(), steps.end(),
                             [&](const CountStep& step) { return place < step.end; });
    for (auto step = held; step != steps.end(); ++step) --step->end;
    // A step left without rows goes: with ends 4096 and 4097, removing place 4096 makes both 4096,
    // and the second is erased.
    if (held != steps.end() && held->end == (held == steps.begin() ? 0 : std::prev(held)->end))
        steps.erase(held);
    return std::shared_ptr<BarCodeListPages>(new BarCodeListPages(*this, std::move(steps)));
}

int BarCodeListPages::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString BarCodeListPages::Text(int row, int field) const {
    // Rows not counted yet are answered with a null string, without a fetch.
    if (row < 0 || row >= count_) return {};
    return Page(row / size_.pageRows).Text(row % size_.pageRows, field);
}

const BarCodeTable& BarCodeListPages::Page(int page) const {
    if (page == lastPage_) return *lastRows_;
    auto held = pages_.find(page);
    if (held != pages_.end()) {
        recent_.splice(recent_.begin(), recent_, held->second.recent);
    } else {
        // Fetched before anything is evicted, so an error thrown here leaves the cache as it was.
        auto rows = std::make_shared<const BarCodeTable>(Fetch(page));
        if (rows->RowCount() > 0)
            bounds_[page] = {rows->Text(0, keyField_), rows->Text(rows->RowCount() - 1, keyField_)};
        if (int(pages_.size()) >= size_.pagesKept) {
            // lastRows_ points into the page about to be erased, so the shortcut is dropped first.
            // This happens when only one page is kept.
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
    // Bounds outlive evicted pages, so a page read before is found again by its own first key.
    if (auto known = bounds_.find(page); known != bounds_.end())
        return Read(statements_.from, {known->second.first, rows});
    if (auto before = bounds_.find(page - 1); before != bounds_.end())
        return Read(statements_.after, {before->second.last, rows});
    QString key;
    if (auto next = bounds_.find(page + 1); next != bounds_.end())
        key = KeyOf(statements_.keyBack, {next->second.first, size_.pageRows - 1});
    else
        key = KeyAtPlace(qlonglong(page) * size_.pageRows);
    // No row at that place, as when the list has shrunk: the page is empty.
    if (key.isNull()) return {};
    return Read(statements_.from, {key, rows});
}

QString BarCodeListPages::KeyAtPlace(qlonglong place) const {
    // The last step that ends at or before the place: its last key is counted from.
    auto after =
        std::upper_bound(steps_.begin(), steps_.end(), place,
                         [](qlonglong at, const CountStep& step) { return at < step.end; });
    // Places within the first step are counted from the start of the list. Otherwise, with ends
    // 4096 and 12288, place 6400 is found 2304 rows on from the row after the first step's last
    // key.
    if (after == steps_.begin()) return KeyOf(statements_.keyAt, {place});
    const CountStep& step = *std::prev(after);
    return KeyOf(statements_.keyAfter, {step.lastKey, place - step.end});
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
    // Null is kept for "no row", which Fetch tests, so a row whose key is null gives an empty
    // string instead.
    if (key.isNull()) key = QStringLiteral("");
    return key;
}

}  // namespace tessarin::ormalind
