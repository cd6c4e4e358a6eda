#pragma once

#include <QString>

namespace tessarin {

class AccountInfo;
namespace controls {
class Grid;
}

// The widths a user gave a list's columns (dragged or fitted), kept in the user's settings per
// account and login user, so that the window opens with them again. The settings are those of
// the toolbar style (organisation "Halvic", application "WF"): a user's desktop preference,
// not part of the account's data. Restores the widths kept for the grid (hidden columns stay
// hidden) and keeps every width the user gives from now on.
void KeepColumnWidths(controls::Grid& grid, const QString& windowName, const AccountInfo& account);

}  // namespace tessarin
