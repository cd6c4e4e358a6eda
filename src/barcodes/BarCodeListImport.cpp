// The barcode list's import: a file chosen by the user, checked row by row with a report of the
// rows refused, then the good rows stored when the user agrees.
#include "barcodes/frmInventoryBarCodeList.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "ormalind/BarCodeImport.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

namespace {

const QString kImportTitle = QStringLiteral("导入条码");

// Runs either pass, the check or the import, in the same way: the shown object lives until the
// pass has returned, and the pass gets a callback that hands on its row count and returns the
// answer of ShowProgress to it.
ormalind::ImportSummary RunPass(
    Ui& ui, const QString& text,
    const std::function<ormalind::ImportSummary(const ormalind::ImportProgress&)>& pass) {
    WorkShown shown(ui);
    return pass([&](qint64 rows) { return ui.ShowProgress(text, rows, 0); });
}

}  // namespace

// Works in two passes over one import object, and nothing is imported before the user has seen the
// result of the check and answered yes.
void frmInventoryBarCodeList::ImportBarCodes() {
    Assert(editRight, QStringLiteral("您没有导入条码的权限."));
    // A result of 1 from committing the open cell edit ends the import before a file is asked for.
    if (sgBarCodes.CommitEdit() == 1) return;
    const auto file = TheUi().ChooseOpenFile(
        kImportTitle,
        QStringLiteral("条码文件 (*.xlsx *.csv);;Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    if (!file || file->isEmpty()) return;
    ormalind::BarCodeImport import(*serviceRoot, *file);
    const QString report = ormalind::BarCodeImport::DefaultReportPath(*file);
    const auto checked =
        RunPass(TheUi(), QStringLiteral("正在检查……已读行数"),
                [&](const auto& progress) { return import.Check(report, progress); });
    if (checked.cancelled) {
        TheUi().Notify(QStringLiteral("已取消检查，没有导入任何条码。"), kBoxTitle);
        return;
    }
    const QString found = checked.Text(false);
    // Without a good row there is nothing to agree to, so the findings are shown and the question
    // is skipped.
    if (checked.good == 0) {
        TheUi().Notify(found + QStringLiteral("\n没有需要导入的条码。"), kBoxTitle);
        return;
    }
    const QString question =
        found +
        QStringLiteral("\n\n是否导入可以导入的%1个条码？选“否”不导入任何条码。").arg(checked.good);
    if (TheUi().MsgBox(question, MsgButtons::YesNo, kImportTitle) != MsgAnswer::Yes) return;
    const auto imported = RunPass(TheUi(), QStringLiteral("正在导入……已读行数"),
                                  [&](const auto& progress) { return import.Import(progress); });
    // A cancelled import is not singled out here: its summary is shown and the list refreshed just
    // the same.
    TheUi().Notify(imported.Text(true), kBoxTitle);
    RefreshList();
}

}  // namespace tessarin
