/*
 * Stores barcode rules with their items, and the assignments of rules to stock items or stock
 * classes. Reading goes through SelectRules and SelectAssignments, which serve both the lists
 * filtered by a condition from outside and the lookups by key. Writing works on a clone that is
 * checked and normalised first, and the row checks share a transaction with the writes they
 * protect. A rule that barcodes use keeps its items, and one that is used or assigned cannot be
 * deleted.
 */
#include "ormalind/RuleManager.h"

#include <map>

#include "db/Connection.h"
#include "ormalind/ConditionText.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/RuleRows.h"
#include "ormalind/StoreRetry.h"
#include "ormalind/Symbology.h"

namespace tessarin::ormalind {

namespace {

constexpr int kMaxRuleLength = 128;

const QString kSelectAssignments = QStringLiteral(
    "SELECT RuleAssign.assignId, RuleAssign.ruleId, BarCodeRule.ruleName, RuleAssign.assignType,"
    " RuleAssign.invId, Inventory.cInvName, RuleAssign.classId, InventoryClass.cInvCName"
    " FROM RuleAssign"
    " LEFT JOIN BarCodeRule ON BarCodeRule.ruleId = RuleAssign.ruleId"
    " LEFT JOIN Inventory ON Inventory.cInvCode = RuleAssign.invId"
    " LEFT JOIN InventoryClass ON InventoryClass.cInvCCode = RuleAssign.classId");

// The tables that a rule filter or an assignment condition may read.
const QStringList kRuleTables = {QStringLiteral("BarCodeRule"), QStringLiteral("BarCodeRuleItem")};
const QStringList kAssignmentTables = {QStringLiteral("RuleAssign"), QStringLiteral("BarCodeRule"),
                                       QStringLiteral("Inventory"),
                                       QStringLiteral("InventoryClass")};

QString RuleLabel(const QString& ruleId) {
    return QStringLiteral("规则") + Quoted(ruleId);
}

// Whether two rules cut a barcode the same way. Items are compared by position, so swapping two
// different ones counts as a change, while names and remarks do not.
bool SameItems(const BarCodeRule& a, const BarCodeRule& b) {
    if (a.length != b.length || a.Items.size() != b.Items.size()) return false;
    for (size_t i = 0; i < a.Items.size(); ++i) {
        const RuleItem& x = *a.Items[i];
        const RuleItem& y = *b.Items[i];
        if (x.sourceType != y.sourceType || x.length != y.length ||
            x.relatedValue != y.relatedValue || x.applicationId != y.applicationId)
            return false;
    }
    return true;
}

// The next numeric id after those stored.
QString NextAssignmentId(db::Connection& connection) {
    // The ids are text, so they are read and compared as numbers here; one that is no number is
    // passed over. Stored ids 9, 10 and X7 give 11, and an empty table gives 1.
    qint64 highest = 0;
    for (auto rs = connection.Query(QStringLiteral("SELECT assignId FROM RuleAssign")); !rs->Eof();
         rs->MoveNext()) {
        bool ok = false;
        const qint64 n = TextOf(rs->Value(0)).trimmed().toLongLong(&ok);
        if (ok && n > highest) highest = n;
    }
    return QString::number(highest + 1);
}

}  // namespace

RuleManager::RuleManager(std::shared_ptr<ServiceContext> context) : context_(std::move(context)) {}

std::shared_ptr<BarCodeRule> RuleManager::NewRule() const {
    return std::make_shared<BarCodeRule>(context_->Types());
}

// Reads the rules and then their items, in two statements however many rules there are. The same
// condition goes into both, the second time inside a subselect on BarCodeRule, so it has to make
// sense against that table alone. Select does not pass params on when tables are named, so a
// condition handed in must carry its values in its text.
std::vector<std::shared_ptr<BarCodeRule>> RuleManager::SelectRules(
    const QString& where, const QVariantList& params, const QStringList& handedInTables) const {
    std::vector<std::shared_ptr<BarCodeRule>> rules;
    std::map<QString, BarCodeRule*> byId;
    auto rs =
        Select(Db(),
               QStringLiteral("SELECT ") + kRuleColumns + QStringLiteral(" FROM BarCodeRule") +
                   where + QStringLiteral(" ORDER BY ruleId"),
               params, handedInTables);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto rule = NewRule();
        RuleFieldsFromRow(*rs, 0, *rule);
        // The plain pointer stays valid because the list holds the rule for as long as the map is
        // used.
        byId[rule->ruleId] = rule.get();
        rules.push_back(rule);
    }
    if (rules.empty()) return rules;
    auto items =
        Select(Db(),
               QStringLiteral("SELECT BarCodeRuleItem.ruleId, ") + kRuleItemColumns +
                   QStringLiteral(
                       " FROM BarCodeRuleItem WHERE ruleId IN (SELECT ruleId FROM BarCodeRule") +
                   where + QStringLiteral(") ORDER BY ruleId, itemNo"),
               params, handedInTables);
    const DataSourceTypes& types = *context_->Types();
    for (; !items->Eof(); items->MoveNext()) {
        const auto owner = byId.find(TextOf(items->Value(0)));
        // The order by itemNo makes appending enough to put the items in their sequence. An item
        // whose rule was not read in the first statement is dropped.
        if (owner != byId.end()) owner->second->Items.push_back(RuleItemFromRow(*items, 1, types));
    }
    return rules;
}

std::vector<std::shared_ptr<BarCodeRule>> RuleManager::ListRules(const QString& filter) const {
    return SelectRules(WhereClause(filter), {}, kRuleTables);
}

std::shared_ptr<BarCodeRule> RuleManager::LoadRule(const QString& ruleId) const {
    // No tables are named here, so the id is bound as a value and not treated as a condition from
    // outside.
    auto rules = SelectRules(QStringLiteral(" WHERE ruleId = ?"), {ruleId.trimmed()});
    return rules.empty() ? nullptr : rules.front();
}

bool RuleManager::IsRuleUsed(const QString& ruleId) const {
    return HasRow(Db(),
                  QStringLiteral("SELECT 1 FROM InventoryBarCodeSet WHERE cRuleId = ? LIMIT 1"),
                  {ruleId.trimmed()});
}

std::vector<BarCodeType> RuleManager::GetBarCodeTypes() const {
    std::vector<BarCodeType> types;
    for (auto rs = Db().Query(QStringLiteral(
             "SELECT cTypeName, iLength FROM BarCodeType ORDER BY iOrder, cTypeName"));
         !rs->Eof(); rs->MoveNext())
        types.push_back({TextOf(rs->Value(0)), rs->Value(1).toInt()});
    return types;
}

// Checks a rule and also normalises it: texts are trimmed, items renumbered and source names
// filled in. It therefore needs an object it may change, and the callers pass a clone, which
// leaves the given rule as it was even after a refusal.
void RuleManager::CheckRule(BarCodeRule& rule) const {
    rule.ruleId = rule.ruleId.trimmed();
    rule.ruleName = rule.ruleName.trimmed();
    rule.barCodeType = rule.barCodeType.trimmed();
    if (rule.ruleId.isEmpty()) Refuse(QStringLiteral("规则编号不能为空"));
    if (rule.ruleName.isEmpty()) Refuse(QStringLiteral("规则名称不能为空"));
    const QString label = RuleLabel(rule.ruleId);
    if (rule.length < 1 || rule.length > kMaxRuleLength)
        Refuse(label + QStringLiteral("的条码长度必须在1到128之间"));
    if (!rule.barCodeType.isEmpty()) {
        bool known = false;
        for (const auto& type : GetBarCodeTypes()) {
            if (type.TypeName != rule.barCodeType) continue;
            known = true;
            // A type with length 0 leaves the length to the rule. A type of length 13 refuses a
            // rule of length 12.
            if (type.length != 0 && type.length != rule.length)
                Refuse(QStringLiteral("条码类型") + Quoted(type.TypeName) +
                       QStringLiteral("的长度必须是") + QString::number(type.length));
        }
        if (!known)
            Refuse(QStringLiteral("条码类型") + Quoted(rule.barCodeType) +
                   QStringLiteral("不存在"));
    }
    if (rule.Items.empty()) Refuse(label + QStringLiteral("没有规则项"));
    rule.RenumberItems();
    // Identifiers mean something in GS1 rules only. Cleared here, before the items are checked,
    // they are stored as null by WriteItems.
    if (SymbologyOf(rule.barCodeType) != Symbology::Gs1ElementString)
        for (const auto& item : rule.Items) item->applicationId.clear();
    const DataSourceTypes& types = *context_->Types();
    for (const auto& item : rule.Items) {
        const auto type = types.Item(item->sourceType);
        item->sourceName = type->sourceName;
        type->CheckItem(*item, rule.barCodeType);
    }
    // The items have to fill the barcode exactly: lengths 6 and 4 in a rule of length 12 are
    // refused with 10 against 12.
    if (rule.itemsLength() != rule.length)
        Refuse(label + QStringLiteral("各项长度之和") + QString::number(rule.itemsLength()) +
               QStringLiteral("与条码长度") + QString::number(rule.length) +
               QStringLiteral("不符"));
    CheckRuleSymbology(rule);
}

// Replaces all items of the rule rather than matching them one by one. It has to run inside the
// caller's transaction, or a failure after the delete would leave the rule without its items.
void RuleManager::WriteItems(const BarCodeRule& rule) {
    Db().Execute(QStringLiteral("DELETE FROM BarCodeRuleItem WHERE ruleId = ?"), {rule.ruleId});
    for (const auto& item : rule.Items)
        Db().Execute(
            QStringLiteral("INSERT INTO BarCodeRuleItem (ruleId, itemNo, sourceType, start,"
                           " length, relatedValue, applicationId) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {rule.ruleId, item->itemNo, item->sourceType, item->start, item->length,
             item->relatedValue, NullIfBlank(item->applicationId)});
}

void RuleManager::CreateRule(const BarCodeRule& given) {
    auto rule = given.Clone();
    CheckRule(*rule);
    // The check for an existing id and the inserts share the transaction, and a refusal thrown
    // inside it comes before anything is written.
    Db().Transaction([&] {
        if (HasRow(Db(), QStringLiteral("SELECT 1 FROM BarCodeRule WHERE ruleId = ?"),
                   {rule->ruleId}))
            Refuse(RuleLabel(rule->ruleId) + QStringLiteral("已经存在"));
        Db().Execute(
            QStringLiteral("INSERT INTO BarCodeRule (ruleId, ruleName, barCodeType, length,"
                           " remark) VALUES (?, ?, ?, ?, ?)"),
            {rule->ruleId, rule->ruleName, rule->barCodeType, rule->length, rule->remark});
        WriteItems(*rule);
    });
}

void RuleManager::UpdateRule(const BarCodeRule& given) {
    auto rule = given.Clone();
    CheckRule(*rule);
    Db().Transaction([&] {
        const auto stored = LoadRule(rule->ruleId);
        if (!stored) Refuse(RuleLabel(rule->ruleId) + QStringLiteral("不存在"));
        // Barcodes already stored were composed by the old items. Name and remark may still change
        // for a used rule. Moving a used rule away from GS1 is refused if its items had
        // identifiers, because CheckRule has cleared them and the items then differ. Usage is
        // queried only when the items do differ.
        if (!SameItems(*stored, *rule) && IsRuleUsed(rule->ruleId))
            Refuse(QStringLiteral("规则\"") + rule->ruleName +
                   QStringLiteral("\"已被条码使用，不能修改规则项信息。"));
        Db().Execute(
            QStringLiteral("UPDATE BarCodeRule SET ruleName = ?, barCodeType = ?, length = ?,"
                           " remark = ? WHERE ruleId = ?"),
            {rule->ruleName, rule->barCodeType, rule->length, rule->remark, rule->ruleId});
        WriteItems(*rule);
    });
}

void RuleManager::DeleteRule(const QString& ruleId) {
    const QString id = ruleId.trimmed();
    Db().Transaction([&] {
        if (!HasRow(Db(), QStringLiteral("SELECT 1 FROM BarCodeRule WHERE ruleId = ?"), {id}))
            Refuse(RuleLabel(id) + QStringLiteral("不存在"));
        // Both uses are looked for before the first delete: barcodes composed by the rule, and
        // assignments that name it.
        if (IsRuleUsed(id)) Refuse(RuleLabel(id) + QStringLiteral("已被条码使用，不能删除"));
        if (HasRow(Db(), QStringLiteral("SELECT 1 FROM RuleAssign WHERE ruleId = ? LIMIT 1"), {id}))
            Refuse(RuleLabel(id) + QStringLiteral("已被规则分配使用，不能删除"));
        Db().Execute(QStringLiteral("DELETE FROM BarCodeRuleItem WHERE ruleId = ?"), {id});
        Db().Execute(QStringLiteral("DELETE FROM BarCodeRule WHERE ruleId = ?"), {id});
    });
}

// Sorting by length before text puts numeric ids in number order, 9 before 10. The outer joins
// keep an assignment in the list, with an empty name, when its rule, item or class no longer
// exists.
std::vector<std::shared_ptr<RuleAssignment>> RuleManager::SelectAssignments(
    const QString& where, const QVariantList& params, const QStringList& handedInTables) const {
    std::vector<std::shared_ptr<RuleAssignment>> list;
    for (auto rs = Select(
             Db(),
             kSelectAssignments + where +
                 QStringLiteral(" ORDER BY length(RuleAssign.assignId), RuleAssign.assignId"),
             params, handedInTables);
         !rs->Eof(); rs->MoveNext()) {
        const int kind = rs->Value(3).toInt();
        auto a = NewAssignment(kind);
        a->id = TextOf(rs->Value(0));
        a->ruleId = TextOf(rs->Value(1));
        a->ruleName = TextOf(rs->Value(2));
        // Fields 4 and 5 are the item's code and name, 6 and 7 those of the class.
        a->code = TextOf(rs->Value(a->IsItem() ? 4 : 6));
        a->name = TextOf(rs->Value(a->IsItem() ? 5 : 7));
        list.push_back(a);
    }
    return list;
}

std::vector<std::shared_ptr<RuleAssignment>> RuleManager::ListAssignments(
    const QString& condition) const {
    return SelectAssignments(WhereClause(condition), {}, kAssignmentTables);
}

std::shared_ptr<RuleAssignment> RuleManager::LoadAssignment(const QString& assignmentId) const {
    auto list = SelectAssignments(QStringLiteral(" WHERE RuleAssign.assignId = ?"),
                                  {assignmentId.trimmed()});
    return list.empty() ? nullptr : list.front();
}

// An assignment to the item itself goes before one to its class. The class code has to be equal,
// so an assignment to a class above it does not count. For an unknown stock code the subselect
// gives null, which equals nothing, and the result is null.
std::shared_ptr<RuleAssignment> RuleManager::AssignmentOf(const QString& stockCode) const {
    const QString code = stockCode.trimmed();
    auto own = SelectAssignments(QStringLiteral(" WHERE RuleAssign.invId = ?"), {code});
    if (!own.empty()) return own.front();
    auto byClass = SelectAssignments(
        QStringLiteral(
            " WHERE RuleAssign.classId = (SELECT cInvCCode FROM Inventory WHERE cInvCode = ?)"),
        {code});
    return byClass.empty() ? nullptr : byClass.front();
}

// Trims the keys, refuses unknown ones and fills in both names from the tables, so names given by
// the caller are overwritten. An item or class can have one rule at most.
void RuleManager::CheckAssignment(RuleAssignment& a) const {
    a.ruleId = a.ruleId.trimmed();
    a.code = a.code.trimmed();
    const bool item = a.IsItem();
    if (a.ruleId.isEmpty()) Refuse(QStringLiteral("规则不能为空"));
    if (a.code.isEmpty())
        Refuse(item ? QStringLiteral("存货不能为空") : QStringLiteral("存货分类不能为空"));
    auto rule =
        Db().Query(QStringLiteral("SELECT ruleName FROM BarCodeRule WHERE ruleId = ?"), {a.ruleId});
    if (rule->Eof())
        Refuse(QStringLiteral("条码规则") + Quoted(a.ruleId) + QStringLiteral("不存在"));
    a.ruleName = TextOf(rule->Value(0));
    const QString what = item ? QStringLiteral("存货") : QStringLiteral("存货分类");
    auto target = Db().Query(
        item ? QStringLiteral("SELECT cInvName FROM Inventory WHERE cInvCode = ?")
             : QStringLiteral("SELECT cInvCName FROM InventoryClass WHERE cInvCCode = ?"),
        {a.code});
    if (target->Eof()) Refuse(what + Quoted(a.code) + QStringLiteral("不存在"));
    a.name = TextOf(target->Value(0));
    const QString column = item ? QStringLiteral("invId") : QStringLiteral("classId");
    // Leaving out the row with the assignment's own id lets an update keep its item or class.
    if (HasRow(Db(),
               QStringLiteral("SELECT 1 FROM RuleAssign WHERE ") + column +
                   QStringLiteral(" = ? AND assignId <> ?"),
               {a.code, a.id.trimmed()}))
        Refuse(what + Quoted(a.code) + QStringLiteral("已经分配了条码规则"));
}

// An id given by the caller is ignored. The caller's object gets the new id and the names after
// the transaction has succeeded, so a refusal leaves it untouched.
void RuleManager::InsertAssignment(RuleAssignment& assignment) {
    auto a = assignment.Clone();
    a->id.clear();
    TransactionWithRetry(Db(), [&] {
        CheckAssignment(*a);
        // Taken inside the transaction that inserts it, since the number depends on the rows
        // stored at that moment.
        a->id = NextAssignmentId(Db());
        // One of invId and classId holds the code and the other is null, which is what
        // AssignmentOf searches by.
        Db().Execute(
            QStringLiteral("INSERT INTO RuleAssign (assignId, ruleId, assignType, invId, classId)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {a->id, a->ruleId, a->kind, a->IsItem() ? QVariant(a->code) : NullIfBlank({}),
             a->IsItem() ? NullIfBlank({}) : QVariant(a->code)});
    });
    a->CopyTo(assignment);
}

void RuleManager::UpdateAssignment(RuleAssignment& assignment) {
    auto a = assignment.Clone();
    a->id = a->id.trimmed();
    if (a->id.isEmpty()) Refuse(QStringLiteral("规则分配的编号不能为空"));
    TransactionWithRetry(Db(), [&] {
        // An update that matches no row would pass silently, so a missing assignment is refused
        // first.
        if (!HasRow(Db(), QStringLiteral("SELECT 1 FROM RuleAssign WHERE assignId = ?"), {a->id}))
            Refuse(QStringLiteral("规则分配") + Quoted(a->id) + QStringLiteral("不存在"));
        CheckAssignment(*a);
        // The kind and both code columns are written together, so an assignment can move from an
        // item to a class without keeping the old code.
        Db().Execute(QStringLiteral("UPDATE RuleAssign SET ruleId = ?, assignType = ?, invId = ?,"
                                    " classId = ? WHERE assignId = ?"),
                     {a->ruleId, a->kind, a->IsItem() ? QVariant(a->code) : NullIfBlank({}),
                      a->IsItem() ? NullIfBlank({}) : QVariant(a->code), a->id});
    });
    a->CopyTo(assignment);
}

void RuleManager::DeleteAssignment(const QString& assignmentId) {
    const QString id = assignmentId.trimmed();
    // The number of deleted rows tells whether the assignment existed, without a query beforehand.
    if (Db().Execute(QStringLiteral("DELETE FROM RuleAssign WHERE assignId = ?"), {id}) == 0)
        Refuse(QStringLiteral("规则分配") + Quoted(id) + QStringLiteral("不存在"));
}

}  // namespace tessarin::ormalind
