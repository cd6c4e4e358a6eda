/*
 * Lets the user pick a row from a dialog and reads fields out of it. A named pick has its
 * statement or condition built by the PickSql functions, then PickBySql or PickByKind sets up a
 * fresh selector with it and ShowAndChoose shows the dialog. The named picks add the record
 * rights, the captions and the field names. An empty optional is passed on unchanged from
 * ShowAndChoose to the caller, so each step tests for it before reading a field.
 */
#include "lookups/PickLists.h"

#include "common/Conditions.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"

namespace tessarin::lookups {

namespace {
const QString kRecordAccess = QStringLiteral("W");

// The row is copied out because the selector is a local of the calling function and ends with it.
// A null Selection means that nothing was chosen.
std::optional<Record> ShowAndChoose(Ui& ui, ReferenceSelector& selector) {
    selector.Show(ui);
    const Record* chosen = selector.Selection();
    if (chosen == nullptr) return std::nullopt;
    return *chosen;
}

std::optional<QString> TrimmedField(const std::optional<Record>& row, const QString& field) {
    if (!row) return std::nullopt;
    return FieldText(*row, field).trimmed();
}

std::optional<PickedRow> CodeAndName(const std::optional<Record>& row, const QString& codeField,
                                     const QString& nameField) {
    if (!row) return std::nullopt;
    return PickedRow{FieldText(*row, codeField).trimmed(), FieldText(*row, nameField).trimmed()};
}
}  // namespace

std::optional<Record> PickBySql(Ui& ui, LoginSession& login, const QString& sql,
                                const QString& captions, PickRows rows) {
    auto selector = NewReferenceSelector(login);
    // Prepare has to come before SetupBySql. If either fails, the dialog is not shown and the
    // caller gets the same empty result as when nothing is chosen.
    if (rows == PickRows::Several && !selector->Prepare(1, 0)) return std::nullopt;
    if (!selector->SetupBySql(sql, captions)) return std::nullopt;
    return ShowAndChoose(ui, *selector);
}

std::optional<Record> PickByKind(Ui& ui, LoginSession& login, const QString& kind,
                                 const QString& condition) {
    auto selector = NewReferenceSelector(login);
    if (!selector->SetupByKind(kind, condition)) return std::nullopt;
    return ShowAndChoose(ui, *selector);
}

QString FieldText(const Record& row, const QString& field) {
    return VarToStr(row.Field(field));
}

std::optional<QString> PickFieldBySql(Ui& ui, LoginSession& login, const QString& sql,
                                      const QString& captions, const QString& field) {
    // The default PickRows::Several applies here, so the selector is prepared first.
    const auto row = PickBySql(ui, login, sql, captions);
    if (!row) return std::nullopt;
    return FieldText(*row, field);
}

std::optional<QString> PickFieldByKind(Ui& ui, LoginSession& login, const QString& kind,
                                       const QString& condition, const QString& field) {
    const auto row = PickByKind(ui, login, kind, condition);
    if (!row) return std::nullopt;
    return FieldText(*row, field);
}

std::optional<PickedRow> PickRule(Ui& ui, LoginSession& login, const QString& typed) {
    // The four captions follow the column order in RulePickSql, so the two have to be changed
    // together.
    return CodeAndName(
        PickBySql(ui, login, RulePickSql(typed, TypedText::Pattern), kRulePickCaptions),
        QStringLiteral("ruleId"), QStringLiteral("ruleName"));
}

std::optional<PickedInventory> PickInventory(Ui& ui, LoginSession& login, const QString& typed,
                                             InventoryPickFor window, bool restrictToRecordRights) {
    // Blank rights mean no restriction: InventoryPickSql then leaves out its iid condition. That
    // holds too when RecordRights itself returns blank text.
    const QString rights = restrictToRecordRights ? login.RecordRights(QStringLiteral("inventory"),
                                                                       QString(), kRecordAccess)
                                                  : QString();
    // The entry window's dialog is set up without being prepared.
    const PickRows rows =
        window == InventoryPickFor::EntryWindow ? PickRows::One : PickRows::Several;
    const auto row = PickBySql(ui, login, InventoryPickSql(typed, rights, window),
                               InventoryPickCaptions(window), rows);
    if (!row) return std::nullopt;
    // Dereferences row without a test of its own, so it has to stay below the check above.
    const auto field = [&row](const char* name) {
        return FieldText(*row, QString::fromLatin1(name)).trimmed();
    };
    // The inner braces fill the PickedRow base, code then name; the two class fields follow. For
    // RuleAssignment the statement selects no cInvCName.
    return PickedInventory{
        {field("cInvCode"), field("cInvName")}, field("cInvCCode"), field("cInvCName")};
}

std::optional<PickedRow> PickInventoryClass(Ui& ui, LoginSession& login, const QString& typed) {
    return CodeAndName(
        PickByKind(ui, login, QStringLiteral("inventoryclass"), ClassPickCondition(typed)),
        QStringLiteral("cInvCCode"), QStringLiteral("cInvCName"));
}

std::optional<QString> PickVendor(Ui& ui, LoginSession& login, const QString& typed) {
    return TrimmedField(PickByKind(ui, login, QStringLiteral("vendor"), VendorPickCondition(typed)),
                        QStringLiteral("cVenCode"));
}

std::optional<QString> PickWarehouse(Ui& ui, LoginSession& login, const QString& typed) {
    // These rights enter the condition as a list of warehouse codes, whereas the inventory rights
    // are a list of iids.
    const QString rights =
        login.RecordRights(QStringLiteral("warehouse"), QString(), kRecordAccess);
    return TrimmedField(
        PickByKind(ui, login, QStringLiteral("warehouse"), WarehousePickCondition(typed, rights)),
        QStringLiteral("cWhCode"));
}

std::optional<QString> PickPosition(Ui& ui, LoginSession& login, const QString& typed,
                                    const QString& warehouseCode) {
    // With a blank warehouseCode the typed text alone narrows the list.
    return TrimmedField(PickByKind(ui, login, QStringLiteral("position"),
                                   PositionPickCondition(typed, warehouseCode)),
                        QStringLiteral("cPosCode"));
}

std::optional<QString> PickUnit(Ui& ui, LoginSession& login, const QString& typed,
                                const QString& unitGroupCode) {
    // The group condition is added even when unitGroupCode is blank, unlike the warehouse
    // condition in PickPosition.
    return TrimmedField(PickByKind(ui, login, QStringLiteral("computationunit"),
                                   UnitPickCondition(typed, unitGroupCode)),
                        QStringLiteral("cComunitCode"));
}

std::optional<QString> PickUserDefine(Ui& ui, LoginSession& login, const QString& listId,
                                      const QString& caption, const QString& typed) {
    // The source's caption heads the cValue column: 颜色 gives "颜色, 别名,条码" for cValue, cAlias and
    // cBarCode.
    return TrimmedField(PickBySql(ui, login, UserDefinePickSql(listId, typed),
                                  caption + kUserDefinePickCaptionsAfterList),
                        QStringLiteral("cValue"));
}

}  // namespace tessarin::lookups
