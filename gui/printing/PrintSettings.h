#pragma once

#include <QSettings>

namespace tessarin::gui {

// The print control's own settings (symbols in prints, label sheets): the user's QSettings of
// organisation "Halvic", application "Tessarin".
inline constexpr char kPrintSettingsOrganisation[] = "Halvic";
inline constexpr char kPrintSettingsApplication[] = "Tessarin";

}  // namespace tessarin::gui
