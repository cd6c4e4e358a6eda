/*
 * Carries out the work on stored barcodes, from listing and lookup to storing and deleting. A text
 * handed in is first resolved by StoredText to the exact stored text, and the statements that
 * follow use that as their key. Retiring and deleting write their history event in the same
 * transaction as the change. Creating and modifying run under TransactionWithRetry with a
 * BarCodeStore of their own: find the target rule, build the segments, settle the serial number,
 * complete the values, then write.
 */
#include "ormalind/BarCodeSetManager.h"

#include "db/Connection.h"
#include "ormalind/BarCodeRows.h"
#include "ormalind/BarCodeStore.h"
#include "ormalind/Composition.h"
#include "ormalind/ConditionText.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/RuleManager.h"
#include "ormalind/SegmentText.h"
#include "ormalind/SerialNumbers.h"
#include "ormalind/StoreRetry.h"

namespace tessarin::ormalind {

namespace {

// Columns carry their table's name because the list joins three tables. The alias cbarcode is the
// field that ListPages names as keyField, so the two must stay the same.
const QString kListSelect = QStringLiteral(
    "SELECT InventoryBarCodeSet.cBarCode AS cbarcode, InventoryBarCodeSet.cInvCode AS cInvCode,"
    " InventoryBarCodeSet.cInvName AS cInvName, InventoryBarCodeSet.cInvCCode AS cInvCCode,"
    " InventoryBarCodeSet.cInvCName AS cInvCName, InventoryBarCodeSet.cInvStd AS cInvStd,"
    " InventoryBarCodeSet.cAssUnit AS cAssUnit, InventoryBarCodeSet.cBatch AS cBatch,"
    " InventoryBarCodeSet.dMDate AS dMDate, InventoryBarCodeSet.dVDate AS dVDate,"
    " InventoryBarCodeSet.iMassDate AS iMassDate, InventoryBarCodeSet.cVenCode AS cVenCode,"
    " InventoryBarCodeSet.cWhCode AS cWhCode, InventoryBarCodeSet.cPostion AS cPostion,"
    " InventoryBarCodeSet.fUnitCost AS fUnitCost, InventoryBarCodeSet.cFree1 AS cFree1,"
    " InventoryBarCodeSet.cFree2 AS cFree2, InventoryBarCodeSet.cFree3 AS cFree3,"
    " InventoryBarCodeSet.cFree4 AS cFree4, InventoryBarCodeSet.cFree5 AS cFree5,"
    " InventoryBarCodeSet.cFree6 AS cFree6, InventoryBarCodeSet.cFree7 AS cFree7,"
    " InventoryBarCodeSet.cFree8 AS cFree8, InventoryBarCodeSet.cFree9 AS cFree9,"
    " InventoryBarCodeSet.cFree10 AS cFree10, InventoryBarCodeSet.dCreateDate AS dCreateDate,"
    " InventoryBarCodeSet.bAbandon AS bAbandon, InventoryBarCodeSet.cRuleId AS cRuleId,"
    " InventoryBarCodeSet.cAssignId AS cAssignId");

// Both joins meet a primary key: they add fields, never rows.
const QString kListFrom = QStringLiteral(
    " FROM InventoryBarCodeSet"
    " LEFT JOIN Inventory ON Inventory.cInvCode = InventoryBarCodeSet.cInvCode"
    " LEFT JOIN RuleAssign ON RuleAssign.assignId = InventoryBarCodeSet.cAssignId");
// Sorting and paging both rest on this column. It must be unique: a page that goes on after the
// last key shown would skip a second row with the same text.
const QString kListKey = QStringLiteral("InventoryBarCodeSet.cBarCode");

// The tables that a list condition may read: those of the list's own statement.
const QStringList kListTables = {QStringLiteral("InventoryBarCodeSet"), QStringLiteral("Inventory"),
                                 QStringLiteral("RuleAssign")};

QString BarCodeLabel(const QString& text) {
    return QStringLiteral("条形码") + Quoted(text);
}

}  // namespace

BarCodeSetManager::BarCodeSetManager(std::shared_ptr<ServiceContext> context)
    : context_(std::move(context)) {}

QString BarCodeSetManager::ListStatement(const QString& condition) {
    return kListSelect + kListFrom + WhereClause(condition) +
           QStringLiteral(" ORDER BY InventoryBarCodeSet.cBarCode");
}

// Builds the statements and leaves running them to BarCodeListPages. Further pages start from a
// known barcode instead of a row number, so the database need not step over the rows before them.
// Where a statement takes a key as well as a limit or offset, the key is bound first.
std::shared_ptr<BarCodeListPages> BarCodeSetManager::ListPages(const QString& condition,
                                                               BarCodeListPages::Size size) const {
    const QString where = WhereClause(condition);
    // Without a condition the count and the keys need no join: each reads the key's index only.
    const QString from = where.isEmpty() ? QStringLiteral(" FROM InventoryBarCodeSet") : kListFrom;
    // A key comparison is appended to this text, so it has to end with the key's name. Joining
    // with AND is right only if WhereClause gives the condition as one closed term, since AND
    // binds tighter than OR.
    const QString keyed =
        (where.isEmpty() ? QStringLiteral(" WHERE ") : where + QStringLiteral(" AND ")) + kListKey;
    const QString ascending = QStringLiteral(" ORDER BY ") + kListKey;
    const QString rows = kListSelect + kListFrom;
    const QString keys = QStringLiteral("SELECT ") + kListKey + from;
    ListPageStatements s;
    // A count step: the rows up to a number and the last of their keys, over the key's index.
    const QString countOf = QStringLiteral("SELECT count(*), max(k) FROM (SELECT ") + kListKey +
                            QStringLiteral(" AS k") + from;
    const QString counted = ascending + QStringLiteral(" LIMIT ?) AS counted");
    // For example, 2500 rows at a limit of 1000 count as 1000, 1000 and 500 when countAfter is
    // given the max(k) of the step before. The limit must sit inside the subquery, because outside
    // it would apply to the single result row and the count would run over the whole list.
    s.countFirst = countOf + where + counted;
    s.countAfter = countOf + keyed + QStringLiteral(" > ?") + counted;
    s.first = rows + where + ascending + QStringLiteral(" LIMIT ?");
    s.from = rows + keyed + QStringLiteral(" >= ?") + ascending + QStringLiteral(" LIMIT ?");
    s.after = rows + keyed + QStringLiteral(" > ?") + ascending + QStringLiteral(" LIMIT ?");
    // The offset counts from zero, so 0 gives the key of the first row.
    s.keyAt = keys + where + ascending + QStringLiteral(" LIMIT 1 OFFSET ?");
    // The ordering text ends with the key's name, so the appended DESC turns it round. Offset 0
    // then gives the nearest smaller key, and offset 99 the hundredth before the bound one.
    s.keyBack = keys + keyed + QStringLiteral(" < ?") + ascending +
                QStringLiteral(" DESC LIMIT 1 OFFSET ?");
    s.keyAfter =
        keys + keyed + QStringLiteral(" > ?") + ascending + QStringLiteral(" LIMIT 1 OFFSET ?");
    s.keyField = QStringLiteral("cbarcode");
    s.tables = kListTables;
    return std::make_shared<BarCodeListPages>(context_, std::move(s), size);
}

std::unique_ptr<db::Recordset> BarCodeSetManager::List(const QString& condition) const {
    return Db().QueryHandedIn(ListStatement(condition), kListTables);
}

BarCodeTable BarCodeSetManager::ListTable(const QString& condition,
                                          const std::function<void(int)>& rowsRead) const {
    return BarCodeTable::Read(Db(), ListStatement(condition), kListTables, rowsRead);
}

QString BarCodeSetManager::StoredText(const QString& text) const {
    // The exact text is tried first. A text complete with its leading blanks thus finds its own
    // row even if another row looks the same once trimmed, and this lookup can use the key's
    // index, which the comparison on trim(cBarCode) below cannot.
    if (HasRow(Db(), QStringLiteral("SELECT 1 FROM InventoryBarCodeSet WHERE cBarCode = ?"),
               {text}))
        return text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    // Two rows are enough to tell a single match from an ambiguous one. If both " A1" and "  A1"
    // are stored, "A1" fits two barcodes and is refused rather than settled by chance.
    auto rs = Db().Query(
        QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet WHERE trim(cBarCode) = ? LIMIT 2"),
        {trimmed});
    if (rs->Eof()) return {};
    // The text has to be taken before MoveNext leaves the first row.
    const QString found = TextOf(rs->Value(0));
    rs->MoveNext();
    if (!rs->Eof()) Refuse(BarCodeLabel(trimmed) + QStringLiteral("不唯一，请输入完整的条形码"));
    return found;
}

QString BarCodeSetManager::StoredTextOrRefuse(const QString& text) const {
    const QString stored = StoredText(text);
    if (stored.isEmpty()) Refuse(BarCodeLabel(text.trimmed()) + QStringLiteral("不存在"));
    return stored;
}

// An unknown text gives nullptr, but a shortened text that fits several barcodes is refused by
// StoredText.
std::shared_ptr<BarCodeSet> BarCodeSetManager::Load(const QString& text) const {
    const QString stored = StoredText(text);
    if (stored.isEmpty()) return nullptr;
    auto rs = Db().Query(QStringLiteral("SELECT ") + kBarCodeColumns +
                             QStringLiteral(" FROM InventoryBarCodeSet WHERE cBarCode = ?"),
                         {stored});
    // Outside a transaction the row can disappear between the two queries, so the second result is
    // checked as well.
    return rs->Eof() ? nullptr : BarCodeSetFromRow(*rs);
}

// Asks for the text with and without its outer blanks, so a usage row in either form counts as
// use.
bool BarCodeSetManager::IsStoredTextUsed(const QString& storedText) const {
    return HasRow(
        Db(),
        QStringLiteral("SELECT 1 FROM BarCodeUsage WHERE cBarCode = ? OR cBarCode = ? LIMIT 1"),
        {storedText, storedText.trimmed()});
}

bool BarCodeSetManager::IsUsed(const QString& text) const {
    const QString stored = StoredText(text);
    // With no stored barcode the text itself is looked up, so a usage row is still found after its
    // barcode has gone.
    return IsStoredTextUsed(stored.isEmpty() ? text : stored);
}

QString BarCodeSetManager::StockCodeOf(const QString& storedText) const {
    auto rs =
        Db().Query(QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"),
                   {storedText});
    return rs->Eof() ? QString() : TextOf(rs->Value(0));
}

void BarCodeSetManager::SetAbandoned(const QString& text, bool abandoned) {
    // The flag and its event belong to one transaction, so that neither is kept without the other.
    Db().Transaction([&] {
        const QString stored = StoredTextOrRefuse(text);
        // A barcode already in that state changes nothing and leaves no event.
        if (Db().Execute(QStringLiteral("UPDATE InventoryBarCodeSet SET bAbandon = ?"
                                        " WHERE cBarCode = ? AND bAbandon <> ?"),
                         {abandoned ? 1 : 0, stored, abandoned ? 1 : 0}) == 0)
            return;
        History().Record(abandoned ? HistoryAction::Retire : HistoryAction::Reuse, stored,
                         StockCodeOf(stored));
    });
}

BarCodeHistory BarCodeSetManager::History() const {
    return BarCodeHistory(Db(), context_->Actor());
}

std::vector<HistoryEvent> BarCodeSetManager::HistoryOf(const QString& text) const {
    const QString stored = StoredText(text);
    // Events outlast their barcode: for a deleted one the history is read under the text handed
    // in, which must then match the recorded text.
    return BarCodeHistory::EventsOf(Db(), stored.isEmpty() ? text : stored);
}

// The texts are resolved before the first event is written, so an ambiguous one is refused while
// the history is still unchanged.
void BarCodeSetManager::RecordEvents(HistoryAction action, const QStringList& texts) {
    std::vector<HistoryTarget> barcodes;
    for (const QString& text : texts) {
        const QString stored = StoredText(text);
        // A barcode deleted meanwhile still gets its event, under the text handed in.
        barcodes.push_back(
            {stored.isEmpty() ? text : stored, stored.isEmpty() ? QString() : StockCodeOf(stored)});
    }
    RecordEvents(action, barcodes);
}

void BarCodeSetManager::RecordEvents(HistoryAction action,
                                     const std::vector<HistoryTarget>& barcodes) {
    // An empty list opens no transaction.
    if (barcodes.empty()) return;
    Db().Transaction([&] {
        BarCodeHistory history = History();
        for (const HistoryTarget& b : barcodes) history.Record(action, b.barCode, b.stockCode);
    });
}

void BarCodeSetManager::Abandon(const QString& text) {
    SetAbandoned(text, true);
}
void BarCodeSetManager::Reuse(const QString& text) {
    SetAbandoned(text, false);
}

void BarCodeSetManager::Delete(const QString& text) {
    Db().Transaction([&] {
        const QString stored = StoredTextOrRefuse(text);
        if (IsStoredTextUsed(stored))
            Refuse(BarCodeLabel(stored.trimmed()) + QStringLiteral("已经被使用，不能删除"));
        // The event needs the stock code, which can no longer be read once the row is deleted.
        const QString stockCode = StockCodeOf(stored);
        Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet WHERE cBarCode = ?"),
                     {stored});
        History().Record(HistoryAction::Delete, stored, stockCode);
    });
}

std::shared_ptr<BarCodeParts> BarCodeSetManager::ComposeParts(const BarCodeData& data,
                                                              const BarCodeRule& rule,
                                                              const BarCodeParts* parts) const {
    // The namespace is needed: the member function hides the free function of the same name, and
    // the bare name would mean this method calling itself.
    return ormalind::ComposeParts(data, rule, parts);
}

void BarCodeSetManager::DecodeBarCode(const QString& text, const BarCodeRule& rule,
                                      BarCodeData& data) const {
    DecodeBarCodeText(text, rule, data);
}

// Expects to run inside the caller's transaction with the serial already settled, because the text
// is stored as given. The data is taken by value, so completing it leaves the caller's values
// alone and does not change the text.
std::shared_ptr<BarCodeSet> BarCodeSetManager::StoreNew(BarCodeStore& store, const QString& text,
                                                        BarCodeData data,
                                                        const BarCodeStore::Target& target) {
    store.CompleteValues(data);
    auto set = std::make_shared<BarCodeSet>();
    set->barCode = text;
    set->ruleId = target.rule->ruleId;
    set->assignmentId = target.assignment->id;
    *set->Data = data;
    set->createDate = context_->WorkDateText();
    store.Insert(*target.rule, *set);
    return set;
}

std::shared_ptr<BarCodeSet> BarCodeSetManager::CreateBarCode(const BarCodeData& data,
                                                             const BarCodeParts& parts,
                                                             const RuleAssignment& assignment) {
    std::shared_ptr<BarCodeSet> stored;
    // The block may run again after a failed attempt. The store is created inside it so that a new
    // attempt starts without anything remembered from the last one.
    TransactionWithRetry(*context_, [&] {
        BarCodeStore store(*context_);
        const auto& target = store.TargetOf(assignment.id, data);
        auto composed = ComposeParts(data, *target.rule, &parts);
        // SerialUnset judges the composed segments, so composing comes first. The text is joined
        // only afterwards, because SetSerial may put a new number in place of a segment such as
        // "0000".
        store.SetSerial(*target.rule, *composed, SerialUnset(*target.rule, *composed));
        stored = StoreNew(store, composed->Text(), data, target);
    });
    return stored;
}

std::shared_ptr<BarCodeSet> BarCodeSetManager::CreateFromParts(const BarCodeParts& parts,
                                                               const BarCodeData& data,
                                                               const RuleAssignment& assignment) {
    std::shared_ptr<BarCodeSet> stored;
    TransactionWithRetry(*context_, [&] {
        // This action sets the barcode's history apart from that of CreateBarCode, which uses the
        // store's default.
        BarCodeStore store(*context_, HistoryAction::CreateInList);
        const auto& target = store.TargetOf(assignment.id, data);
        const BarCodeRule& rule = *target.rule;
        const auto aligned = AlignedParts(rule, parts);
        const QString text = aligned->Text();
        // Decoding works on a copy, so the caller's values stay as they were. It runs before the
        // serial is settled, and a text that does not read back is refused by then.
        BarCodeData decoded = data;
        DecodeBarCode(text, rule, decoded);
        // False keeps the serial the user entered. A new number would not reach the stored barcode
        // anyway, as the text was joined above.
        store.SetSerial(rule, *aligned, false);
        stored = StoreNew(store, text, decoded, target);
    });
    return stored;
}

std::shared_ptr<BarCodeSet> BarCodeSetManager::ModifyBarCode(const QString& oldText,
                                                             const BarCodeData& data,
                                                             const BarCodeParts& parts,
                                                             const RuleAssignment& assignment) {
    std::shared_ptr<BarCodeSet> result;
    TransactionWithRetry(*context_, [&] {
        // Loaded inside the block, so that a repeated attempt compares with the row as it is then.
        const auto old = Load(oldText);
        if (!old) Refuse(BarCodeLabel(oldText.trimmed()) + QStringLiteral("不存在"));
        if (IsStoredTextUsed(old->barCode))
            Refuse(BarCodeLabel(old->barCode.trimmed()) + QStringLiteral("已经被使用，不能修改."));
        BarCodeStore store(*context_);
        const auto& target = store.TargetOf(assignment.id, data);
        const BarCodeRule& rule = *target.rule;
        auto composed = ComposeParts(data, rule, &parts);
        bool allocate = SerialUnset(rule, *composed);
        // The old text is cut only if it belongs to the same rule and has exactly its length.
        // After a change of the rule's lengths the cuts could fall in the wrong places, and a
        // longer text would be refused by SplitBarCode, failing the whole change.
        if (!allocate && HasSerial(rule) && old->ruleId == rule.ruleId &&
            old->barCode.size() == rule.itemsLength()) {
            // A barcode moved to another group of segments keeps no serial of its old group.
            const auto before = rule.SplitBarCode(old->barCode);
            // Take a rule of stock code (6) and serial (4) and the old barcode "A000010007".
            // Changing the stock code to A00002 and leaving 0007 gives a new serial, since that
            // number was counted for the old stock code. Typing 0009 as well keeps 0009, and
            // changing no segment keeps 0007.
            allocate = SameSerial(rule, *before, *composed) &&
                       !SameOtherSegments(rule, *before, *composed);
        }
        store.SetSerial(rule, *composed, allocate);
        BarCodeData values = data;
        store.CompleteValues(values);
        // Starting from a clone keeps what is not set below: the creation date and the retired
        // state.
        result = old->Clone();
        result->barCode = composed->Text();
        result->ruleId = rule.ruleId;
        result->assignmentId = target.assignment->id;
        *result->Data = values;
        // The old barcode goes along unchanged because its text is the key under which the row is
        // still stored, while the result may carry a different one.
        store.Update(rule, *old, *result);
    });
    return result;
}

}  // namespace tessarin::ormalind
