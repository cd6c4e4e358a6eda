/*
 * Asks for a count, has the set manager store that many barcodes while progress is shown, and
 * reports the outcome. The count reported by the progress callback is kept outside the call, so a
 * failure half way can still say how many barcodes exist. The form's method is the entry point: it
 * commits the open cell edit and calls UpdateData before it hands its composer to the free
 * function.
 */
#include "barcodes/BulkGenerate.h"

#include "barcodes/frmInventoryBarCode.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::barcodes {

namespace {
using Manager = ormalind::BarCodeSetManager;

}  // namespace

void GenerateMany(Ui& ui, const BarCodeComposer& composer, Manager& barCodes,
                  const QString& caption) {
    if (!composer.data || !composer.parts || !composer.rule || !composer.assignment) return;
    // Every barcode made holds the values shown: a blank date, shelf life or price is refused
    // before the count is asked, as a save refuses it.
    composer.CheckRequiredValues();
    const auto typed =
        ui.AskText(QStringLiteral("要生成的条码数量（1到%1）：").arg(Manager::kMostBarCodesAtOnce),
                   caption, QStringLiteral("100"));
    if (!typed) return;
    bool isNumber = false;
    // Text that is no whole number, such as a blank or "1.5", or one too large for 64 bits leaves
    // isNumber false, so the Assert below refuses it along with counts out of range.
    const qint64 count = typed->trimmed().toLongLong(&isNumber);
    Assert(isNumber && count >= 1 && count <= Manager::kMostBarCodesAtOnce,
           QStringLiteral("条码数量'%1'必须是1到%2之间的整数")
               .arg(typed->trimmed())
               .arg(Manager::kMostBarCodesAtOnce));
    qint64 stored = 0;
    try {
        WorkShown shown(ui);
        stored = barCodes.CreateBarCodes(
            *composer.data, *composer.parts, *composer.assignment, count, [&](qint64 done) {
                stored = done;
                return ui.ShowProgress(QStringLiteral("正在生成条码……"), done, count);
            });
    } catch (const ComponentError& e) {
        // With nothing stored the error passes on unchanged; after a report of 40 it keeps its
        // kind and source and gains a line naming those 40.
        if (stored == 0) throw;
        throw ComponentError(
            e.Kind(), e.Source(),
            e.Description() + QStringLiteral("\n在此之前已生成并保存%1个条码。").arg(stored));
    }
    ui.Notify(stored == count ? QStringLiteral("已生成%1个条码。").arg(stored)
                              : QStringLiteral("已取消：已生成并保存%1个条码，其余%2个没有生成。")
                                    .arg(stored)
                                    .arg(count - stored),
              kBoxTitle);
}

}  // namespace tessarin::barcodes

namespace tessarin {

void frmInventoryBarCode::GenerateMany() {
    if (sgBarCode.CommitEdit() != 0) return;
    if (!composer.data) return;
    UpdateData();
    barcodes::GenerateMany(TheUi(), composer, *serviceRoot->GetBarCodeSetManager(), Caption);
}

}  // namespace tessarin
