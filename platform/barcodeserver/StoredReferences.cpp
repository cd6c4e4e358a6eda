/*
 * Checks the stock item and the codes a barcode names against the stored tables, and fills in the
 * item's names and class. Complete is the way in: it trims the values, lists the codes through
 * ReferencesOf and calls Read only when something named is not yet known. Read asks for everything
 * in one query and remembers what it found in stock_ and found_, so later barcodes with the same
 * values need no query.
 */
#include "barcodeserver/StoredReferences.h"

#include "barcodeserver/Refusal.h"
#include "barcodeserver/Rows.h"
#include "barcodeserver/SegmentText.h"
#include "db/Connection.h"

namespace tessarin::ormalind {

namespace {

// One lookup per code a barcode may name, in the order of the statement's parameters.
const QString kLookupStatement = QStringLiteral(
    "SELECT Inventory.cInvName, Inventory.cInvStd, Inventory.cInvCCode, InventoryClass.cInvCName,"
    " (SELECT count(*) FROM Vendor WHERE cVenCode = ?),"
    " (SELECT count(*) FROM Warehouse WHERE cWhCode = ?),"
    " (SELECT count(*) FROM Position WHERE cPosCode = ?),"
    " (SELECT count(*) FROM ComputationUnit WHERE cComunitCode = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?),"
    " (SELECT count(*) FROM UserDefine WHERE cID = ? AND cValue = ?)"
    " FROM Inventory LEFT JOIN InventoryClass ON InventoryClass.cInvCCode = Inventory.cInvCCode"
    " WHERE Inventory.cInvCode = ?");
// The four stock columns come first, so reference i is counted in column 4 + i: the warehouse,
// reference 1, is in column 5.
constexpr int kFirstLookup = 4;

// Blank text becomes empty and counts as no date; anything else is rewritten as yyyy-MM-dd or
// refused.
void NormaliseDate(QString& date, const QString& what) {
    if (date.trimmed().isEmpty()) {
        date.clear();
        return;
    }
    const QDate parsed = ParseDate(date);
    if (!parsed.isValid()) Refuse(what + Quoted(date) + QStringLiteral("不是正确的日期值"));
    date = parsed.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// A code the barcode names: what it is called in messages, its list (for list values) and its
// trimmed value, blank when the barcode names none.
struct StoredReferences::Reference {
    QString what;
    QString listId;
    QString value;
    // The separator keeps two different pairs from joining into the same key, as "AB" with "C" and
    // "A" with "BC" would.
    QString Key() const { return what + u'\x1f' + value; }
};

StoredReferences::StoredReferences(db::Connection& connection, const DataSourceTypes& types)
    : connection_(connection), types_(types) {}

// The order here must match the lookups in kLookupStatement, because Read pairs parameters and
// result columns by position alone.
std::vector<StoredReferences::Reference> StoredReferences::ReferencesOf(
    const BarCodeData& data) const {
    std::vector<Reference> references = {
        {QStringLiteral("供应商"), {}, data.cVenCode},
        {QStringLiteral("仓库"), {}, data.cWhCode},
        {QStringLiteral("货位"), {}, data.cPostion},
        {QStringLiteral("计量单位"), {}, data.cAssUnit},
    };
    for (int code = SourceCode::FirstFree; code <= SourceCode::LastFree; ++code) {
        const auto source = types_.Item(code)->UserDefineSource();
        references.push_back(
            {source.caption, source.listId, data.cFree[code - SourceCode::FirstFree]});
    }
    return references;
}

void StoredReferences::Read(const BarCodeData& data, const std::vector<Reference>& references) {
    QVariantList params;
    for (const Reference& r : references) {
        // Only list values take two parameters, the list and the value; the four plain codes take
        // one. Ten list values thus make 4 + 20 + 1 = 25 parameters with the stock code.
        if (!r.listId.isEmpty()) params << r.listId;
        params << r.value;
    }
    params << data.cInvCode;
    auto rs = connection_.Query(kLookupStatement, params);
    // The query selects from Inventory, so no row means the stock item itself is missing; a
    // missing class only leaves its name empty.
    if (rs->Eof())
        Refuse(QStringLiteral("存货") + Quoted(data.cInvCode) + QStringLiteral("不存在"));
    stock_[data.cInvCode] = {TextOf(rs->Value(0)), TextOf(rs->Value(1)), TextOf(rs->Value(2)),
                             TextOf(rs->Value(3))};
    // Only codes that exist are remembered. An unknown one stays out of found_, so Complete
    // refuses it and a later barcode naming it is looked up again.
    for (size_t i = 0; i < references.size(); ++i)
        if (!references[i].value.isEmpty() && rs->Value(kFirstLookup + int(i)).toInt() > 0)
            found_.insert(references[i].Key());
}

void StoredReferences::Complete(BarCodeData& data) {
    data.cInvCode = data.cInvCode.trimmed();
    if (data.cInvCode.isEmpty()) Refuse(QStringLiteral("存货不能为空"));
    for (QString* code : {&data.cVenCode, &data.cWhCode, &data.cPostion, &data.cAssUnit})
        *code = code->trimmed();
    // Trimming comes before the references are built, since their values are copies that serve as
    // query parameters and keys.
    for (QString& value : data.cFree) value = value.trimmed();
    const std::vector<Reference> references = ReferencesOf(data);
    // One new code is enough to run the whole query again, even for a known stock item.
    bool known = stock_.count(data.cInvCode) > 0;
    for (const Reference& r : references)
        known = known && (r.value.isEmpty() || found_.contains(r.Key()));
    if (!known) Read(data, references);
    const StockNames& stock = stock_.at(data.cInvCode);
    data.cInvName = stock.name;
    data.cInvStd = stock.model;
    data.cInvCCode = stock.classCode;
    data.cInvCName = stock.className;
    NormaliseDate(data.dMDate, types_.NameOf(SourceCode::MadeDate));
    NormaliseDate(data.dVDate, types_.NameOf(SourceCode::ExpiryDate));
    // Whatever is still not in found_ was looked up just now and does not exist. The data has been
    // partly filled in by the time this refuses.
    for (const Reference& r : references)
        if (!r.value.isEmpty() && !found_.contains(r.Key()))
            Refuse(r.what + Quoted(r.value) + QStringLiteral("不存在"));
}

}  // namespace tessarin::ormalind
