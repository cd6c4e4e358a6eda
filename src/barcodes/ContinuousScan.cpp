// "连续扫描" in the barcode list: one scan, one row. Each scan's Enter stores its row (its stock
// item found from the barcode itself where only one assignment's rule can have made it) or
// leaves it pending with its reason, and starts the row for the next scan; the window shows
// what became of the last scans.
#include "barcodes/frmInventoryBarCodeList.h"
#include "common/Helpers.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

using namespace barcodes;

namespace {
const QString kWaitsForStockCode =
    QStringLiteral("等待输入存货编码：没有唯一的条码规则能读出它的存货");
}  // namespace

void frmInventoryBarCodeList::ToggleScanRun() {
    if (!scanRun) Assert(editRight, QStringLiteral("您没有生成条码的权限."));
    scanRun = !scanRun;
    ToolbarButton(Button::ScanRun).Value = scanRun;
    lblScanStatus.Visible = scanRun;
    scanFinder.reset();
    if (!scanRun) return;
    scansStored = scansNotStored = 0;
    scanFinder = std::make_unique<ScannedStockFinder>(*serviceRoot->GetRuleManager(), BarCodes());
    ShowScanStatus(QStringLiteral("请扫描条形码"));
    if (!(IsPendingRow(lastRow) && IsBlankEditRow() && sgBarCodes.Row() == lastRow)) AddRow();
}

void frmInventoryBarCodeList::ShowScanStatus(const QString& last) {
    lblScanStatus.Caption = QStringLiteral("连续扫描：已保存%1个，未保存%2个。%3")
                                .arg(scansStored)
                                .arg(scansNotStored)
                                .arg(last);
}

bool frmInventoryBarCodeList::EndScan() {
    const int row = CurrentDataRow();
    const int col = sgBarCodes.Col();
    if (row == 0 || row != lastRow || !IsPendingRow(row) ||
        (col != Col(kColBarCode) && col != Col(kColInvCode)))
        return false;
    const bool refused = sgBarCodes.CommitEdit() == 1;
    // A stock code typed by hand and refused stays in its cell, as its box told.
    if (refused && col == Col(kColInvCode)) return true;
    if (IsBlankEditRow()) return true;
    const QString barCode = editSet->barCode.trimmed();
    if (!refused && !editRule) sgBarCodes.SetRowNote(row, kWaitsForStockCode);
    try {
        AddRow();  // stores the row, or keeps it pending with its reason
    } catch (const std::exception&) {
        // Told below, from the row, without a box that would stop the scanning.
    }
    const bool stored = row < sgBarCodes.Rows() && RowState(row) == RowStateKind::Stored;
    if (stored) {
        ++scansStored;
        ShowScanStatus(QStringLiteral("条形码'%1'已保存").arg(barCode));
    } else {
        ++scansNotStored;
        const QString note = row < sgBarCodes.Rows() ? sgBarCodes.RowNote(row) : QString();
        ShowScanStatus(QStringLiteral("第%1行 '%2' 未保存：%3").arg(row).arg(barCode, note));
    }
    return true;
}

}  // namespace tessarin
