/*
 * Finds an assignment with its rule, settles a barcode's serial, and writes its row and history
 * entry through the context's connection. A caller takes the target first, since its rule steers
 * the serial, the check digits and the check of the text, and then inserts or updates. Targets,
 * stock lookups and expected serials live in the context's memory, which the constructor opens and
 * the destructor closes. Writes may go out later than they are called, so their failure handlers
 * correct that memory when they run.
 */
#include "ormalind/BarCodeStore.h"

#include "db/Connection.h"
#include "ormalind/BarCodeRows.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/HistoryChanges.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/RuleRows.h"
#include "ormalind/SerialNumbers.h"
#include "ormalind/Symbology.h"

namespace tessarin::ormalind {

namespace {

// The assignment, its rule and the rule's items, one row per item, with the version of what
// is kept on each (its last field).
const QString& TargetStatement() {
    static const QString sql =
        QStringLiteral(
            "SELECT RuleAssign.assignType, RuleAssign.ruleId, RuleAssign.invId,"
            " RuleAssign.classId, ") +
        kRuleColumns + QStringLiteral(", ") + kRuleItemColumns + QStringLiteral(", ") +
        StoreMemory::VersionColumn() + QStringLiteral(" AS refVersion") +
        QStringLiteral(
            " FROM RuleAssign"
            " LEFT JOIN BarCodeRule ON BarCodeRule.ruleId = RuleAssign.ruleId"
            " LEFT JOIN BarCodeRuleItem ON BarCodeRuleItem.ruleId = BarCodeRule.ruleId"
            " WHERE RuleAssign.assignId = ?");
    return sql;
}

// The same with the lookup of a barcode's stock item and codes, in one round trip: the lookup's
// fields first, on every row.
QString TargetWithReferencesStatement(const BarCodeData& trimmed) {
    // The one-row base with left joins gives at least one row even when neither the stock item nor
    // the assignment is found. A missing assignment then shows as nulls in the target's fields,
    // not as an empty answer.
    return QStringLiteral("SELECT stock.*, target.* FROM (SELECT 1 AS one) AS base LEFT JOIN (") +
           StoredReferences::LookupStatement(trimmed) +
           QStringLiteral(") AS stock ON 1 = 1 LEFT JOIN (") + TargetStatement() +
           QStringLiteral(") AS target ON 1 = 1 ORDER BY target.itemNo");
}

// ReadTarget appends items as the rows come, so this order is the order of the segments in the
// barcode.
const QString& TargetAloneStatement() {
    static const QString sql =
        TargetStatement() + QStringLiteral(" ORDER BY BarCodeRuleItem.itemNo");
    return sql;
}
// Positions within the target's fields: four assignment columns (0 to 3), then the rule from 4 and
// the item from 9, so kRuleColumns must list exactly five columns. A change to that list or to the
// SELECT must move these with it.
constexpr int kFirstRuleField = 4;
constexpr int kFirstItemField = 9;

// What the failed write of a barcode row raises: a text stored already is told by its own
// message, any other failure as it is.
db::FailureHandler RowFailure(const QString& text, StoreMemory& memory) {
    // The text is captured by copy because the row may go out only with the commit, when the
    // caller's string may be gone.
    return [text, &memory](const ComponentError& e) {
        memory.ForgetSerials();  // the serials this transaction took are given back
        if (e.Kind() == ErrorKind::Unique)
            Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("已经存在"));
    };
}

}  // namespace

// Keeps references to the context, its connection and its memory, so the context must outlive the
// store. history_ is built from connection_, which must stay declared before it.
BarCodeStore::BarCodeStore(const ServiceContext& context, HistoryAction createAction)
    : connection_(context.Db()),
      context_(context),
      memory_(context.Memory()),
      createAction_(createAction),
      history_(connection_, context.Actor()) {
    memory_.Open();
}

// A count of exceptions higher than at construction means this store's own scope is being unwound.
// Testing merely for an exception in flight would also catch a store that was made, and succeeded,
// while another one was unwinding.
BarCodeStore::~BarCodeStore() {
    // A store that failed took no serial: its counters roll back with it.
    if (std::uncaught_exceptions() > exceptions_) memory_.ForgetSerials();
    memory_.Close();
}

BarCodeStore::Target BarCodeStore::TargetOf(const QString& assignmentId) {
    const QString id = assignmentId.trimmed();
    if (const auto cached = memory_.targets.find(id); cached != memory_.targets.end())
        return cached->second;
    // This statement has no lookup fields in front, so the target's fields begin at 0.
    return ReadTarget(id, *connection_.Query(TargetAloneStatement(), {id}), 0);
}

BarCodeStore::Target BarCodeStore::TargetOf(const QString& assignmentId,
                                            const BarCodeData& values) {
    const QString id = assignmentId.trimmed();
    const BarCodeData trimmed = StoredReferences::Trimmed(values);
    StoredReferences& references = memory_.references;
    // The joined read pays only when both halves are missing. With a known assignment, no stock
    // code or known references, the plain path asks for no more than the assignment.
    if (memory_.targets.count(id) || trimmed.cInvCode.isEmpty() || references.Knows(trimmed))
        return TargetOf(id);
    // The values must follow the order of the placeholders: the lookup stands before the
    // assignment's WHERE, so the id comes last.
    QVariantList params = references.LookupValues(trimmed);
    params << id;
    auto rs = connection_.Query(TargetWithReferencesStatement(trimmed), params);
    // Must come before ReadTarget, which moves the recordset to its end.
    references.TakeLookup(*rs, 0, trimmed);
    return ReadTarget(id, *rs, StoredReferences::LookupFields(trimmed));
}

// Builds a target from rows whose assignment fields begin at `first`. Each row repeats the
// assignment and the rule and adds one item, so the first two are read from the current row before
// the loop walks on.
BarCodeStore::Target BarCodeStore::ReadTarget(const QString& id, db::Recordset& rs, int first) {
    // The plain statement answers no row for an unknown id, the joined one a row with a null
    // assignType.
    if (rs.Eof() || rs.Value(first).isNull())
        Refuse(QStringLiteral("规则分配") + Quoted(id) + QStringLiteral("不存在"));
    memory_.Noted(rs.Value(rs.FieldCount() - 1));
    Target target;
    target.assignment = NewAssignment(rs.Value(first).toInt());
    target.assignment->id = id;
    target.assignment->ruleId = TextOf(rs.Value(first + 1));
    // An assignment to an item takes its code from invId (2), any other from classId (3).
    target.assignment->code = TextOf(rs.Value(first + (target.assignment->IsItem() ? 2 : 3)));
    if (rs.Value(first + kFirstRuleField).isNull())
        Refuse(QStringLiteral("找不到条码规则") + Quoted(target.assignment->ruleId));
    target.rule = std::make_shared<BarCodeRule>(context_.Types());
    RuleFieldsFromRow(rs, first + kFirstRuleField, *target.rule);
    target.assignment->ruleName = target.rule->ruleName;
    // A rule without items still gives one row, its item fields null from the left join; the test
    // keeps it from becoming an item.
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs.Value(first + kFirstItemField).isNull())
            target.rule->Items.push_back(
                RuleItemFromRow(rs, first + kFirstItemField, *context_.Types()));
    // Kept only after both refusals are passed, so a missing assignment or rule is looked up again
    // next time. The copies share one rule object.
    return memory_.targets[id] = target;
}

// With `allocate` off the segments stay as the user entered them, check digits included; only the
// counter learns of the serial.
void BarCodeStore::SetSerial(const BarCodeRule& rule, BarCodeParts& parts, bool allocate) {
    if (!HasSerial(rule)) return;
    if (!allocate) {
        RecordSerial(connection_, rule, parts);
        // The recorded serial may have moved the counter, so the number expected for this group no
        // longer holds.
        memory_.ForgetSerial(rule.ruleId, SerialGroup(rule, parts));
        return;
    }
    const QString group = SerialGroup(rule, parts);
    const std::optional<qint64> expected = memory_.ExpectedSerial(rule.ruleId, group);
    // An expected number too long for the rule's segment is not used; the counter is then asked
    // directly.
    if (expected && SerialFits(rule, *expected)) {
        // Goes out with the row; another serial fails the store, which runs again asking.
        SetSerialNumber(rule, parts, *expected);
        connection_.ExecuteLater(
            QStringLiteral("SELECT tessarin_take_serial(?, ?, ?)"), {rule.ruleId, group, *expected},
            // The store has ended when a failure comes with its commit.
            [&memory = memory_, rule = rule.ruleId, group](const ComponentError&) {
                memory.SerialMissed(rule, group);
            });
    } else {
        const qint64 taken = TakeSerials(connection_, rule, group, 1);
        SetSerialNumber(rule, parts, taken);
        memory_.SerialTaken(rule.ruleId, group, taken);
    }
    // Comes last because a check digit may cover the serial set above.
    FillCheckDigits(rule, parts);
}

void BarCodeStore::Insert(const BarCodeRule& rule, const BarCodeSet& set) {
    Insert(rule, set, createAction_);
}

void BarCodeStore::Insert(const BarCodeRule& rule, const BarCodeSet& set,
                          HistoryAction createAction) {
    CheckStoredText(rule, set.barCode);
    InsertBarCodeRow(connection_, set, RowFailure(set.barCode, memory_));
    history_.Record(createAction, set.barCode, set.Data->cInvCode);
}

// The row is found by its old text, so the barcode text itself may change here.
void BarCodeStore::Update(const BarCodeRule& rule, const BarCodeSet& old, const BarCodeSet& set) {
    CheckStoredText(rule, set.barCode);
    db::HandingFailure([&] { UpdateBarCodeRow(connection_, old.barCode, set); },
                       RowFailure(set.barCode, memory_));
    const QString changes = ChangedValues(connection_, *context_.Types(), old, set);
    // The row has been rewritten by now; equal values only leave the history without an entry.
    if (changes.isEmpty()) return;
    // The former text is handed over only when the barcode was renamed.
    history_.Record(HistoryAction::Edit, set.barCode, set.Data->cInvCode, changes,
                    old.barCode == set.barCode ? QString() : old.barCode);
}

}  // namespace tessarin::ormalind
