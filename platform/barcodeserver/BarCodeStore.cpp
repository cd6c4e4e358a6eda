/*
 * Stores barcodes under a rule assignment: finds the rule, sets the serial number, checks the text
 * and writes the row. The assignments and rules it reads are kept in memory_, which comes from the
 * service context; the constructor opens it and the destructor closes it, each with the
 * connection's data version. SetSerial changes the barcode's parts, so it belongs before Insert or
 * Update, which take the finished text.
 */
#include "barcodeserver/BarCodeStore.h"

#include "barcodeserver/BarCodeRows.h"
#include "barcodeserver/CheckDigit.h"
#include "barcodeserver/Refusal.h"
#include "barcodeserver/Rows.h"
#include "barcodeserver/RuleRows.h"
#include "barcodeserver/SerialNumbers.h"
#include "barcodeserver/Symbology.h"
#include "db/Connection.h"

namespace tessarin::ormalind {

namespace {

// The assignment, its rule and the rule's items, one row per item.
const QString& TargetStatement() {
    // The left joins still give a row when the rule is gone or has no items, so TargetOf can tell
    // both cases from a missing assignment.
    static const QString sql =
        QStringLiteral(
            "SELECT RuleAssign.assignType, RuleAssign.ruleId, RuleAssign.invId,"
            " RuleAssign.classId, ") +
        kRuleColumns + QStringLiteral(", ") + kRuleItemColumns +
        QStringLiteral(
            " FROM RuleAssign"
            " LEFT JOIN BarCodeRule ON BarCodeRule.ruleId = RuleAssign.ruleId"
            " LEFT JOIN BarCodeRuleItem ON BarCodeRuleItem.ruleId = BarCodeRule.ruleId"
            " WHERE RuleAssign.assignId = ? ORDER BY BarCodeRuleItem.itemNo");
    return sql;
}
// Columns 0 to 3 are the assignment's, so the rule starts at 4 and its items at 9. Both numbers
// must move with the select list.
constexpr int kFirstRuleField = 4;
constexpr int kFirstItemField = 9;

// Runs a write of one barcode row, telling a text stored already by its own message.
template <typename Write>
void WriteRow(const QString& text, Write write) {
    try {
        write();
    } catch (const ComponentError& e) {
        // Other failures go on unchanged and keep their kind, which TransactionWithRetry looks at
        // to decide on another run.
        if (!db::IsUniqueViolation(e)) throw;
        Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("已经存在"));
    }
}

}  // namespace

BarCodeStore::BarCodeStore(const ServiceContext& context)
    : connection_(context.Db()), context_(context), memory_(context.Memory()) {
    memory_.Open(connection_.VersionOfData());
}

BarCodeStore::~BarCodeStore() {
    try {
        memory_.Close(connection_.VersionOfData());
    } catch (const ComponentError&) {
        // The transaction has failed: the next store reads everything again.
        memory_.Close(std::nullopt);
    }
}

BarCodeStore::Target BarCodeStore::TargetOf(const QString& assignmentId) {
    const QString id = assignmentId.trimmed();
    if (const auto cached = memory_.targets.find(id); cached != memory_.targets.end())
        return cached->second;
    auto rs = connection_.Query(TargetStatement(), {id});
    if (rs->Eof()) Refuse(QStringLiteral("规则分配") + Quoted(id) + QStringLiteral("不存在"));
    Target target;
    target.assignment = NewAssignment(rs->Value(0).toInt());
    target.assignment->id = id;
    target.assignment->ruleId = TextOf(rs->Value(1));
    target.assignment->code = TextOf(rs->Value(target.assignment->IsItem() ? 2 : 3));
    if (rs->Value(kFirstRuleField).isNull())
        Refuse(QStringLiteral("找不到条码规则") + Quoted(target.assignment->ruleId));
    target.rule = std::make_shared<BarCodeRule>(context_.Types());
    RuleFieldsFromRow(*rs, kFirstRuleField, *target.rule);
    target.assignment->ruleName = target.rule->ruleName;
    // A rule without items still gives one row, with nulls in the item fields, which must not
    // become an item.
    for (; !rs->Eof(); rs->MoveNext())
        if (!rs->Value(kFirstItemField).isNull())
            target.rule->Items.push_back(RuleItemFromRow(*rs, kFirstItemField, *context_.Types()));
    // The copy handed out shares its assignment and rule with the memory, so a change made through
    // it shows in later calls.
    return memory_.targets[id] = target;
}

void BarCodeStore::SetSerial(const BarCodeRule& rule, BarCodeParts& parts, bool allocate) {
    if (!HasSerial(rule)) return;
    if (!allocate) {
        RecordSerial(connection_, rule, parts);
        return;
    }
    AllocateSerial(connection_, rule, parts);
    // This comes last because the serial segments must hold their new number first.
    FillCheckDigits(rule, parts);
}

void BarCodeStore::Insert(const BarCodeRule& rule, const BarCodeSet& set) {
    CheckStoredText(rule, set.barCode);
    WriteRow(set.barCode, [&] { InsertBarCodeRow(connection_, set); });
}

void BarCodeStore::Update(const BarCodeRule& rule, const QString& oldText, const BarCodeSet& set) {
    CheckStoredText(rule, set.barCode);
    WriteRow(set.barCode, [&] { UpdateBarCodeRow(connection_, oldText, set); });
}

}  // namespace tessarin::ormalind
