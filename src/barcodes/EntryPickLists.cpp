#include "barcodes/EntryPickLists.h"

#include <memory>

#include "barcodes/EntrySql.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"

namespace tessarin::barcodes {

namespace {

const QString kRecordAccess = QStringLiteral("W");

std::unique_ptr<ReferenceSelector> NewSelector(LoginSession& login) {
    auto selector = login.NewReferenceSelector();
    Assert(selector != nullptr, QStringLiteral("不能创建参照对象"));
    selector->InitSelector(login.AccountInfo());
    return selector;
}

const Record* ShowAndChoose(ReferenceSelector& selector) {
    selector.Show();
    return selector.Selection();
}

std::optional<QString> PickByKind(LoginSession& login, const QString& kind,
                                  const QString& condition, const QString& field) {
    auto selector = NewSelector(login);
    if (!selector->SetupByKind(kind, condition)) return std::nullopt;
    const Record* chosen = ShowAndChoose(*selector);
    if (chosen == nullptr) return std::nullopt;
    return VarToStr(chosen->Field(field)).trimmed();
}

}  // namespace

std::optional<PickedInventory> PickInventory(LoginSession& login, const QString& typed) {
    const QString rights =
        login.RecordRights(QStringLiteral("inventory"), QString(), kRecordAccess);
    auto selector = NewSelector(login);
    if (!selector->SetupBySql(InventoryPickSql(typed, rights), kInventoryPickCaptions))
        return std::nullopt;
    const Record* chosen = ShowAndChoose(*selector);
    if (chosen == nullptr) return std::nullopt;
    return PickedInventory{VarToStr(chosen->Field(QStringLiteral("cInvCode"))).trimmed(),
                           VarToStr(chosen->Field(QStringLiteral("cInvName"))).trimmed()};
}

std::optional<QString> PickVendor(LoginSession& login, const QString& typed) {
    return PickByKind(login, QStringLiteral("vendor"), VendorPickCondition(typed),
                      QStringLiteral("cVenCode"));
}

std::optional<QString> PickWarehouse(LoginSession& login, const QString& typed) {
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
    auto selector = NewSelector(login);
    if (!selector->Prepare(1, 0)) return std::nullopt;
    if (!selector->SetupBySql(UserDefinePickSql(listId, typed),
                              caption + kUserDefinePickCaptionsAfterList))
        return std::nullopt;
    const Record* chosen = ShowAndChoose(*selector);
    if (chosen == nullptr) return std::nullopt;
    return VarToStr(chosen->Field(QStringLiteral("cValue"))).trimmed();
}

}  // namespace tessarin::barcodes
