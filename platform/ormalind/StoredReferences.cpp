/*
 * Checks the stock item and codes of a barcode against the stored tables in one statement and
 * remembers what was found. ValuesOf fixes the order of the fourteen kinds; the statement's text,
 * its parameters, its field count and the reading of its row follow that order and skip blank
 * values, so they have to change together. Complete trims first, queries only when something is
 * not yet known, then fills in the names and dates or refuses.
 */
#include "ormalind/StoredReferences.h"

#include "db/Connection.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/SegmentText.h"
#include "ormalind/StoreMemory.h"

namespace tessarin::ormalind {

namespace {

// The stock item with its class, then one count per code the barcode names, in the order of
// the kinds; blank codes are not looked up.
const QString kStockFields = QStringLiteral(
    "SELECT Inventory.cInvCode, Inventory.cInvName, Inventory.cInvStd, Inventory.cInvCCode,"
    " InventoryClass.cInvCName");
const QString kStockSource = QStringLiteral(
    " FROM Inventory LEFT JOIN InventoryClass ON InventoryClass.cInvCCode = Inventory.cInvCCode"
    " WHERE Inventory.cInvCode = ?");
// Indexed by kind, in the order of the first four entries of ValuesOf.
const QString kCodeLookups[] = {
    QStringLiteral(", (SELECT count(*) FROM Vendor WHERE cVenCode = ?)"),
    QStringLiteral(", (SELECT count(*) FROM Warehouse WHERE cWhCode = ?)"),
    QStringLiteral(", (SELECT count(*) FROM Position WHERE cPosCode = ?)"),
    QStringLiteral(", (SELECT count(*) FROM ComputationUnit WHERE cComunitCode = ?)")};
const QString kListLookup =
    QStringLiteral(", (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?)");
// The stock item's own columns take fields 0 to 4, so the counts start here; a column added to
// kStockFields moves it.
constexpr int kFirstLookup = 5;

void NormaliseDate(QString& date, const QString& what) {
    if (date.trimmed().isEmpty()) {
        date.clear();
        return;
    }
    const QDate parsed = ParseDate(date);
    if (!parsed.isValid()) Refuse(what + Quoted(date) + QStringLiteral("不是正确的日期值"));
    // Tested only after the parse succeeded, so the shape alone is enough to keep the text; other
    // accepted spellings are rewritten below.
    if (date.size() == 10 && date[4] == u'-' && date[7] == u'-') return;  // written as stored
    date = IsoDateText(parsed);
}

}  // namespace

StoredReferences::StoredReferences(db::Connection& connection, const DataSourceTypes& types,
                                   std::function<void(const QVariant&)> noted)
    : connection_(connection), types_(types), noted_(std::move(noted)) {
    kinds_ = {{{QStringLiteral("供应商"), {}},
               {QStringLiteral("仓库"), {}},
               {QStringLiteral("货位"), {}},
               {QStringLiteral("计量单位"), {}}}};
    for (int code = SourceCode::FirstFree; code <= SourceCode::LastFree; ++code) {
        const auto source = types_.Item(code)->UserDefineSource();
        // The first free code lands in slot 4, beside cFree[0] in ValuesOf, and the tenth in slot
        // 13, the last one.
        kinds_[4 + code - SourceCode::FirstFree] = {source.caption, source.listId};
    }
}

// The pointers lead into data, which has to outlive them.
std::array<const QString*, StoredReferences::kKinds> StoredReferences::ValuesOf(
    const BarCodeData& data) {
    std::array<const QString*, kKinds> values = {&data.cVenCode, &data.cWhCode, &data.cPostion,
                                                 &data.cAssUnit};
    for (int k = 0; k < 10; ++k) values[4 + k] = &data.cFree[k];
    return values;
}

QString StoredReferences::LookupStatement(const BarCodeData& trimmed) {
    // One text per set of kinds named: each is prepared once per connection.
    const auto values = ValuesOf(trimmed);
    QString text = kStockFields;
    for (int k = 0; k < kKinds; ++k)
        if (!values[k]->isEmpty()) text += k < 4 ? kCodeLookups[k] : kListLookup;
    return text + QStringLiteral(", ") + StoreMemory::VersionColumn() + kStockSource;
}

int StoredReferences::LookupFields(const BarCodeData& trimmed) {
    // With a vendor and one list value this gives 5 + 1 + 2 = 8 fields: counts at 5 and 6, the
    // version at 7.
    int fields = kFirstLookup + 1;  // the version last
    for (const QString* value : ValuesOf(trimmed)) fields += value->isEmpty() ? 0 : 1;
    return fields;
}

BarCodeData StoredReferences::Trimmed(BarCodeData data) {
    data.cInvCode = data.cInvCode.trimmed();
    for (QString* code : {&data.cVenCode, &data.cWhCode, &data.cPostion, &data.cAssUnit})
        *code = code->trimmed();
    for (QString& value : data.cFree) value = value.trimmed();
    return data;
}

bool StoredReferences::Knows(const BarCodeData& trimmed) const {
    if (!stock_.count(trimmed.cInvCode)) return false;
    const auto values = ValuesOf(trimmed);
    for (int k = 0; k < kKinds; ++k)
        if (!values[k]->isEmpty() && !found_[k].contains(*values[k])) return false;
    return true;
}

// The values stand in the order of the question marks: those of the counts first, the stock code
// of the WHERE clause last. A list value takes two, its list id ahead of it; the first four kinds
// have no list id and take one.
QVariantList StoredReferences::LookupValues(const BarCodeData& trimmed) const {
    const auto values = ValuesOf(trimmed);
    QVariantList params;
    for (int k = 0; k < kKinds; ++k) {
        if (values[k]->isEmpty()) continue;
        if (!kinds_[k].listId.isEmpty()) params << kinds_[k].listId;
        params << *values[k];
    }
    params << trimmed.cInvCode;
    return params;
}

void StoredReferences::TakeLookup(const db::Recordset& row, int first, const BarCodeData& trimmed) {
    // Nothing is remembered in this case, not even codes that exist. The null test covers a row
    // that carries the lookup's fields without a stock item behind them.
    if (row.Eof() || row.Value(first).isNull()) return;  // no such stock item
    noted_(row.Value(first + LookupFields(trimmed) - 1));
    stock_[trimmed.cInvCode] = {TextOf(row.Value(first + 1)), TextOf(row.Value(first + 2)),
                                TextOf(row.Value(first + 3)), TextOf(row.Value(first + 4))};
    const auto values = ValuesOf(trimmed);
    int field = first + kFirstLookup;
    for (int k = 0; k < kKinds; ++k) {
        if (values[k]->isEmpty()) continue;
        // The field moves on for every value that is not blank, found or not, to stay in step with
        // the select list. Only codes found are kept, so a missing one is looked up again next
        // time.
        if (row.Value(field++).toInt() > 0) found_[k].insert(*values[k]);
    }
}

void StoredReferences::Complete(BarCodeData& data) {
    // Changed in place from here on, so a refusal further down leaves the data partly filled in.
    data = Trimmed(std::move(data));
    if (data.cInvCode.isEmpty()) Refuse(QStringLiteral("存货不能为空"));
    const auto values = ValuesOf(data);
    const auto isKnown = [&](int k) {
        return values[k]->isEmpty() || found_[k].contains(*values[k]);
    };
    // One unknown code is enough to read the stock item and all the named codes again.
    if (!Knows(data))
        TakeLookup(*connection_.Query(LookupStatement(data), LookupValues(data)), 0, data);
    // Comes before the check of the codes: without a stock item the lookup has no row, and the
    // codes would seem missing too.
    if (!stock_.count(data.cInvCode))
        Refuse(QStringLiteral("存货") + Quoted(data.cInvCode) + QStringLiteral("不存在"));
    const StockNames& stock = stock_.at(data.cInvCode);
    data.cInvName = stock.name;
    data.cInvStd = stock.model;
    data.cInvCCode = stock.classCode;
    data.cInvCName = stock.className;
    NormaliseDate(data.dMDate, types_.NameOf(SourceCode::MadeDate));
    NormaliseDate(data.dVDate, types_.NameOf(SourceCode::ExpiryDate));
    for (int k = 0; k < kKinds; ++k)
        if (!isKnown(k)) Refuse(kinds_[k].what + Quoted(*values[k]) + QStringLiteral("不存在"));
}

}  // namespace tessarin::ormalind
