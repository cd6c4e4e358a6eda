#pragma once

#include <QString>

#include "core/Export.h"

namespace tessarin::gui {

// Makes Qt's own dialogs (print, print preview, file, colour, message-box buttons) and its
// date and number formats Chinese: loads the distribution's Qt translations for zh_CN and
// makes zh_CN the default locale. Answers an empty text, or what could not be loaded.
TESSARIN_EXPORT QString InstallChineseQtTranslations();

}  // namespace tessarin::gui
