#pragma once

#include <QString>
#include <optional>

namespace tessarin {
class LoginSession;
}

namespace tessarin::barcodes {

// A stock item chosen in the pick list: its code (null read as blank) and its name, trimmed.
struct PickedInventory {
    QString code;
    QString name;
};

// The host's pick lists of the entry window, each searching for the text of the box or cell
// when its button was pressed. None when the set-up failed or the user chose nothing;
// otherwise the picked code, trimmed.
std::optional<PickedInventory> PickInventory(LoginSession& login, const QString& typed);
std::optional<QString> PickVendor(LoginSession& login, const QString& typed);
std::optional<QString> PickWarehouse(LoginSession& login, const QString& typed);
// warehouseCode: the barcode's warehouse when the rule takes one, else blank.
std::optional<QString> PickPosition(LoginSession& login, const QString& typed,
                                    const QString& warehouseCode);
std::optional<QString> PickUnit(LoginSession& login, const QString& typed,
                                const QString& unitGroupCode);
// The list of a user-defined source: its id in UserDefine and its caption.
std::optional<QString> PickUserDefine(LoginSession& login, const QString& listId,
                                      const QString& caption, const QString& typed);

}  // namespace tessarin::barcodes
