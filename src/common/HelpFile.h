#pragma once

#include <QString>

namespace tessarin {

// The component's help file, set by each public operation; F1 and "tlbHelp" open it.
const QString& HelpFile();
void SetHelpFile(const QString& path);

}  // namespace tessarin
