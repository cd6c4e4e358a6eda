#pragma once

#include <QString>
#include <optional>

namespace tessarin {
class LoginSession;
}

namespace tessarin::assign {

// A row the user chose in a pick list: its code and name, trimmed.
struct PickedRow {
    QString code;
    QString name;
};

// The host's pick lists of the assignment window and its filter, each searching for the
// typed text (trimmed). None when the set-up failed or the user chose nothing.
std::optional<PickedRow> PickRule(LoginSession& login, const QString& typed);
// restrictToRecordRights: only the stock items the user's record rights allow.
std::optional<PickedRow> PickInventory(LoginSession& login, const QString& typed,
                                       bool restrictToRecordRights);
std::optional<PickedRow> PickInventoryClass(LoginSession& login, const QString& typed);

}  // namespace tessarin::assign
