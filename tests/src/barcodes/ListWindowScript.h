#pragma once

#include <functional>

#include "barcodes/frmInventoryBarCodeList.h"
#include "support/ScriptedUi.h"

namespace tessarin::test {

// What the user does in the barcode list the next time it is shown; the list is closed after
// unless the script closed it.
inline void OnListShown(ScriptedUi& ui, std::function<void(frmInventoryBarCodeList&)> script) {
    ui.OnShow<frmInventoryBarCodeList>([script = std::move(script)](frmInventoryBarCodeList& w) {
        script(w);
        if (w.IsShown()) w.DispatchButton(QStringLiteral("tlbExit"));
    });
}

}  // namespace tessarin::test
