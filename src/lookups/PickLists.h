#pragma once

#include <QString>
#include <optional>

#include "common/host/Record.h"
#include "lookups/PickSql.h"

namespace tessarin {
class LoginSession;
class Ui;
}  // namespace tessarin

namespace tessarin::lookups {

// The host's pick-list dialog, shown through the window's Ui. Each pick answers none when the
// set-up failed or the user chose nothing.

// Whether the dialog is prepared for choosing several rows before it is set up
// (Prepare(1, 0)); the first row chosen is read either way.
enum class PickRows { One, Several };

// The chosen row of a dialog set up by one of the project's statements with its captions.
std::optional<Record> PickBySql(Ui& ui, LoginSession& login, const QString& sql,
                                const QString& captions, PickRows rows = PickRows::Several);
// The chosen row of one of the host's lists ("inventoryclass", "vendor", ...) under a
// condition.
std::optional<Record> PickByKind(Ui& ui, LoginSession& login, const QString& kind,
                                 const QString& condition);
// A field of a chosen row as text; a null reads as empty text. Not trimmed.
QString FieldText(const Record& row, const QString& field);

// One field of the chosen row, not trimmed.
std::optional<QString> PickFieldBySql(Ui& ui, LoginSession& login, const QString& sql,
                                      const QString& captions, const QString& field);
std::optional<QString> PickFieldByKind(Ui& ui, LoginSession& login, const QString& kind,
                                       const QString& condition, const QString& field);

// The pick lists of the windows, each searching for the typed text; what is read of the chosen
// row is trimmed.

// A chosen row's code and name.
struct PickedRow {
    QString code;
    QString name;
};
// A chosen stock item: its code and name, its class's code and name (blank in the assignment
// window's list, which shows no class name).
struct PickedInventory : PickedRow {
    QString classCode;
    QString className;
};

std::optional<PickedRow> PickRule(Ui& ui, LoginSession& login, const QString& typed);
// restrictToRecordRights: only the stock items the user's record rights allow.
std::optional<PickedInventory> PickInventory(Ui& ui, LoginSession& login, const QString& typed,
                                             InventoryPickFor window,
                                             bool restrictToRecordRights = true);
std::optional<PickedRow> PickInventoryClass(Ui& ui, LoginSession& login, const QString& typed);
// The codes of the entry window's lists.
std::optional<QString> PickVendor(Ui& ui, LoginSession& login, const QString& typed);
// Only the warehouses the user's record rights allow.
std::optional<QString> PickWarehouse(Ui& ui, LoginSession& login, const QString& typed);
// warehouseCode: the barcode's warehouse when the rule takes one, else blank.
std::optional<QString> PickPosition(Ui& ui, LoginSession& login, const QString& typed,
                                    const QString& warehouseCode);
std::optional<QString> PickUnit(Ui& ui, LoginSession& login, const QString& typed,
                                const QString& unitGroupCode);
// The value of a user-defined source: its id in UserDefine and its caption.
std::optional<QString> PickUserDefine(Ui& ui, LoginSession& login, const QString& listId,
                                      const QString& caption, const QString& typed);

}  // namespace tessarin::lookups
