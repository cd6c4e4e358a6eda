/*
 * Runs the host's reference selector once per call and hands back the picked fields as trimmed
 * text. Vendor, warehouse, position and unit picks go through PickByKind with a kind name and a
 * condition built in EntrySql, while stock items and user-defined lists run a whole SELECT with
 * captions to match. In each path the set-up comes before the showing, and a failed set-up ends
 * the call without opening the list.
 */
#include "barcodes/EntryPickLists.h"

#include <memory>

#include "barcodes/EntrySql.h"
#include "common/Conditions.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"

namespace tessarin::barcodes {

namespace {

const QString kRecordAccess = QStringLiteral("W");

// Null means nothing was chosen. The record is reached through the selector, so callers copy its
// fields while the selector still exists.
const Record* ShowAndChoose(ReferenceSelector& selector) {
    selector.Show();
    return selector.Selection();
}

// A chosen row whose field is blank still gives a value, an empty text, so callers can tell it
// from a pick that was given up.
std::optional<QString> PickByKind(LoginSession& login, const QString& kind,
                                  const QString& condition, const QString& field) {
    auto selector = NewReferenceSelector(login);
    if (!selector->SetupByKind(kind, condition)) return std::nullopt;
    const Record* chosen = ShowAndChoose(*selector);
    if (chosen == nullptr) return std::nullopt;
    return VarToStr(chosen->Field(field)).trimmed();
}

}  // namespace

std::optional<PickedInventory> PickInventory(LoginSession& login, const QString& typed,
                                             InventoryPickFor window) {
    const QString rights =
        login.RecordRights(QStringLiteral("inventory"), QString(), kRecordAccess);
    auto selector = NewReferenceSelector(login);
    const bool list = window == InventoryPickFor::BarCodeList;
    if (list && !selector->Prepare(1, 0)) return std::nullopt;
    if (!selector->SetupBySql(InventoryPickSql(typed, rights, window),
                              list ? kListInventoryPickCaptions : kInventoryPickCaptions))
        return std::nullopt;
    const Record* chosen = ShowAndChoose(*selector);
    if (chosen == nullptr) return std::nullopt;
    const auto field = [chosen](const char* name) {
        return VarToStr(chosen->Field(QString::fromLatin1(name))).trimmed();
    };
    return PickedInventory{field("cInvCode"), field("cInvName"), field("cInvCCode"),
                           field("cInvCName")};
}

std::optional<QString> PickVendor(LoginSession& login, const QString& typed) {
    return PickByKind(login, QStringLiteral("vendor"), VendorPickCondition(typed),
                      QStringLiteral("cVenCode"));
}

std::optional<QString> PickWarehouse(LoginSession& login, const QString& typed) {
    // A blank rights text adds no restriction, and a malformed one is refused by CheckedCodeList
    // while the condition is built, before any selector is created.
    const QString rights =
        login.RecordRights(QStringLiteral("warehouse"), QString(), kRecordAccess);
    return PickByKind(login, QStringLiteral("warehouse"), WarehousePickCondition(typed, rights),
                      QStringLiteral("cWhCode"));
}

std::optional<QString> PickPosition(LoginSession& login, const QString& typed,
                                    const QString& warehouseCode) {
    return PickByKind(login, QStringLiteral("position"),
                      PositionPickCondition(typed, warehouseCode), QStringLiteral("cPosCode"));
}

std::optional<QString> PickUnit(LoginSession& login, const QString& typed,
                                const QString& unitGroupCode) {
    return PickByKind(login, QStringLiteral("computationunit"),
                      UnitPickCondition(typed, unitGroupCode), QStringLiteral("cComunitCode"));
}

std::optional<QString> PickUserDefine(LoginSession& login, const QString& listId,
                                      const QString& caption, const QString& typed) {
    auto selector = NewReferenceSelector(login);
    if (!selector->Prepare(1, 0)) return std::nullopt;
    // The list's own caption heads cValue and the fixed tail heads cAlias and cBarCode: a caption
    // of 颜色 gives "颜色, 别名,条码" for the three columns.
    if (!selector->SetupBySql(UserDefinePickSql(listId, typed),
                              caption + kUserDefinePickCaptionsAfterList))
        return std::nullopt;
    const Record* chosen = ShowAndChoose(*selector);
    if (chosen == nullptr) return std::nullopt;
    return VarToStr(chosen->Field(QStringLiteral("cValue"))).trimmed();
}

}  // namespace tessarin::barcodes
