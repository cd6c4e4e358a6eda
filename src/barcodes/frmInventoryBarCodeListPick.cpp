// The barcode list in pick mode: marking rows in the check column and handing the marked
// barcodes back to the host.
#include "barcodes/frmInventoryBarCodeList.h"
#include "common/Helpers.h"
#include "ormalind/BarCodeSetManager.h"

namespace tessarin {

using namespace barcodes;

namespace {
const QString kMark = QStringLiteral("√");
}

void frmInventoryBarCodeList::SetMark(int row, bool marked) {
    const QString barCode = sgBarCodes.TextMatrix(row, Col(kColBarCode));
    sgBarCodes.SetTextMatrix(row, kPickColumn, marked ? kMark : QString());
    if (marked)
        picked.Add(barCode);
    else
        picked.Remove(barCode);
}

void frmInventoryBarCodeList::OnPickClick() {
    const int row = CurrentDataRow();
    if (row == 0 || sgBarCodes.Col() != kPickColumn || !IsStoredRow(row)) return;
    SetMark(row, sgBarCodes.TextMatrix(row, kPickColumn).trimmed().isEmpty());
}

void frmInventoryBarCodeList::OnPickDblClick() {
    const int row = CurrentDataRow();
    if (!IsStoredRow(row)) return;
    if (sgBarCodes.TextMatrix(row, kPickColumn).trimmed().isEmpty()) SetMark(row, true);
    DispatchButton(Button::Return);
}

void frmInventoryBarCodeList::ReturnSelection() {
    if (!IsButtonEnabled(Button::Return) || !selectedBarCodeSets) return;
    selectedBarCodeSets->clear();
    // What was loaded before a barcode that has gone stays for the host.
    for (const QString& barCode : picked.Items()) {
        auto set = BarCodes().Load(barCode);
        if (!set) RaiseError(QStringLiteral("条形码'") + barCode + QStringLiteral("'不存在"));
        selectedBarCodeSets->push_back(std::move(set));
    }
    std::vector<ormalind::HistoryTarget> handed;
    for (const auto& set : *selectedBarCodeSets)
        handed.push_back({set->barCode, set->Data->cInvCode});
    BarCodes().RecordEvents(ormalind::HistoryAction::Pick, handed);
    Unload();
}

}  // namespace tessarin
