/*
 * Opens a host selector, set up either by an SQL statement or by a named kind of list, and returns
 * one field of the chosen row as text. Both entry points share the reading step and use a new
 * selector for each call.
 */
#include "barcodes/BarCodeFilterPickLists.h"

#include "common/Conditions.h"
#include "common/Helpers.h"
#include "common/host/LoginSession.h"

namespace tessarin::barcodes {

namespace {
std::optional<QString> ShowAndRead(ReferenceSelector& selector, const QString& field) {
    selector.Show();
    const Record* chosen = selector.Selection();
    if (chosen == nullptr) return std::nullopt;
    return VarToStr(chosen->Field(field));
}
}  // namespace

std::optional<QString> PickFieldBySql(LoginSession& login, const QString& sql,
                                      const QString& captions, const QString& field) {
    auto selector = NewReferenceSelector(login);
    // Prepare comes before the set-up, and a failure of either ends the pick without showing a
    // list.
    if (!selector->Prepare(1, 0) || !selector->SetupBySql(sql, captions)) return std::nullopt;
    return ShowAndRead(*selector, field);
}

std::optional<QString> PickFieldByKind(LoginSession& login, const QString& kind,
                                       const QString& condition, const QString& field) {
    auto selector = NewReferenceSelector(login);
    if (!selector->SetupByKind(kind, condition)) return std::nullopt;
    return ShowAndRead(*selector, field);
}

}  // namespace tessarin::barcodes
