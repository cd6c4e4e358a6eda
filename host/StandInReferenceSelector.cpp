/*
 * Runs a query for a pick list and holds the record the user picks from it. SetupBySql and
 * SetupByKind both end in Load, which limits the query to named tables and fills the records and
 * the displayed rows side by side. Show hands the rows to the Ui and keeps the chosen record for
 * Selection. A setup must have succeeded before Show, which otherwise throws.
 */
#include "host/StandInReferenceSelector.h"

#include <map>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "host/StandInLookups.h"

namespace tessarin::host {

namespace {

const QString kSource = QStringLiteral("Host");

struct KindQuery {
    QString table;  // the one table the kind's list and its condition may read
    QString sql;
    QString orderBy;
    QString captions;
    QString title;
};

// The host's own list per kind; the caller's condition is added in parentheses.
const std::map<QString, KindQuery>& KindQueries() {
    // Keys are in lower case because SetupByKind lowers the kind it is given before the lookup.
    static const std::map<QString, KindQuery> kinds = {
        {QStringLiteral("inventoryclass"),
         {QStringLiteral("InventoryClass"),
          QStringLiteral("SELECT cInvCCode, cInvCName, iInvCGrade FROM InventoryClass"),
          QStringLiteral("cInvCCode"), QStringLiteral("存货分类编码,存货分类名称,分类级次"),
          QStringLiteral("存货分类参照")}},
        {QStringLiteral("vendor"),
         {QStringLiteral("Vendor"),
          QStringLiteral("SELECT cVenCode, cVenName, cVenAbbName FROM Vendor"),
          QStringLiteral("cVenCode"), QStringLiteral("供应商编码,供应商名称,供应商简称"),
          QStringLiteral("供应商参照")}},
        {QStringLiteral("warehouse"),
         {QStringLiteral("Warehouse"), QStringLiteral("SELECT cWhCode, cWhName FROM Warehouse"),
          QStringLiteral("cWhCode"), QStringLiteral("仓库编码,仓库名称"),
          QStringLiteral("仓库参照")}},
        {QStringLiteral("position"),
         {QStringLiteral("Position"),
          QStringLiteral("SELECT cPosCode, cPosName, cWhCode FROM Position"),
          QStringLiteral("cPosCode"), QStringLiteral("货位编码,货位名称,仓库编码"),
          QStringLiteral("货位参照")}},
        {QStringLiteral("computationunit"),
         {QStringLiteral("ComputationUnit"),
          QStringLiteral("SELECT cComunitCode, cComUnitName, cGroupCode FROM ComputationUnit"),
          QStringLiteral("cComunitCode"),
          QStringLiteral("计量单位编码,计量单位名称,计量单位组编码"),
          QStringLiteral("计量单位参照")}},
    };
    return kinds;
}

// What a pick list set up from query text may read: the account's lookups and rules, never
// the host's users and rights nor the stored barcodes.
const QStringList& PickListTables() {
    static const QStringList tables = {
        QStringLiteral("BarCodeRule"),     QStringLiteral("BarCodeRuleItem"),
        QStringLiteral("BarCodeType"),     QStringLiteral("DataSourceType"),
        QStringLiteral("Inventory"),       QStringLiteral("InventoryClass"),
        QStringLiteral("ComputationUnit"), QStringLiteral("ComputationGroup"),
        QStringLiteral("UserDefine"),      QStringLiteral("UserDefineSet"),
        QStringLiteral("Vendor"),          QStringLiteral("Warehouse"),
        QStringLiteral("Position"),
    };
    return tables;
}

// Blank captions at the end are dropped, while those in between stay to hold their column's place:
// "Code, ,Name,," gives "Code", "" and "Name". An empty text gives an empty list.
QStringList SplitCaptions(const QString& captions) {
    QStringList list;
    for (const QString& c : captions.split(u',')) list << c.trimmed();
    while (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
    return list;
}

}  // namespace

bool StandInReferenceSelector::Prepare(int multiSelect, int flags) {
    multiSelect_ = multiSelect != 0;
    return true;
}

bool StandInReferenceSelector::SetupBySql(const QString& sql, const QString& captions) {
    Load(sql, PickListTables(), SplitCaptions(captions), QStringLiteral("参照"));
    return true;
}

// Spaces around the kind and its case do not matter, so " Vendor " finds "vendor"; an unknown kind
// throws. The condition may read only the kind's own table.
bool StandInReferenceSelector::SetupByKind(const QString& kind, const QString& condition) {
    const auto found = KindQueries().find(kind.trimmed().toLower());
    if (found == KindQueries().end())
        throw ComponentError(kSource, QStringLiteral("不支持的参照类型'%1'").arg(kind));
    const KindQuery& q = found->second;
    Load(WithCondition(q.sql, condition, q.orderBy), {q.table}, SplitCaptions(q.captions), q.title);
    return true;
}

void StandInReferenceSelector::Load(const QString& sql, const QStringList& tables,
                                    const QStringList& captions, const QString& title) {
    // The old state is dropped before the query runs. If the query throws, ready_ stays false and
    // Show refuses instead of offering the previous list.
    ready_ = false;
    selection_.reset();
    records_.clear();
    list_ = PickList{};
    auto rs = connection_.QueryHandedIn(sql, tables);
    QStringList names;
    for (int i = 0; i < rs->FieldCount(); ++i) names << rs->FieldName(i);
    // Captions decide how many columns are shown. Three fields with two captions show the first
    // two, five captions still show three, and no captions show every field under its own name.
    const int shown =
        captions.isEmpty() ? int(names.size()) : std::min<int>(captions.size(), names.size());
    list_.title = title;
    for (int i = 0; i < shown; ++i) {
        list_.fieldNames << names[i];
        list_.captions << (captions.isEmpty() || captions[i].isEmpty() ? names[i] : captions[i]);
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        Record record{names, {}};
        QStringList row;
        for (int i = 0; i < names.size(); ++i) {
            // The record keeps every field, including those without a column, so the caller can
            // read values the user did not see.
            record.values << rs->Value(i);
            if (i < shown) row << rs->Value(i).toString();
        }
        // Records and rows grow together; Show relies on a row's index being its record's index.
        records_.push_back(std::move(record));
        list_.rows.push_back(row);
    }
    ready_ = true;
}

void StandInReferenceSelector::Show(Ui& ui) {
    if (!ready_) throw ComponentError(kSource, QStringLiteral("参照没有设置查询"));
    selection_.reset();
    const std::optional<int> chosen = ui.ShowPickList(list_);
    // The record is copied. No choice, or an index outside the list, leaves the selection empty,
    // since it was reset before the list was shown.
    if (chosen && *chosen >= 0 && *chosen < int(records_.size())) selection_ = records_[*chosen];
}

// The pointer refers to the selector's own copy and holds only until the next Show or setup; null
// means nothing is chosen.
const Record* StandInReferenceSelector::Selection() const {
    return selection_ ? &*selection_ : nullptr;
}

}  // namespace tessarin::host
