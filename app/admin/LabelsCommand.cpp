/*
 * Prints stored barcodes on label sheets whose size, rows and columns come from the saved print
 * settings, always as a PDF file. The barcodes are counted first, which gives the page total for
 * progress and ends an empty selection before the writer starts. A second pass feeds the rows to
 * the writer and notes each barcode, and the history is written once the writer has returned.
 */
#include "LabelsCommand.h"

#include <QSettings>

#include "core/ComponentError.h"
#include "db/Recordset.h"
#include "gui/labels/LabelJobWriter.h"
#include "gui/printing/LabelSheet.h"
#include "gui/printing/PrintSettings.h"
#include "labels/LabelValues.h"
#include "labels/PrintedBarcodes.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::admin {

int WriteBarcodeLabels(db::Connection& connection, const QString& condition, const QString& pdfPath,
                       const std::function<void(int, int)>& progress) {
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    return WriteBarcodeLabels(root, condition, pdfPath, progress);
}

int WriteBarcodeLabels(ormalind::ServiceRoot& root, const QString& condition,
                       const QString& pdfPath, const std::function<void(int, int)>& progress) {
    // The layout is read and checked before the account is queried, so unusable settings stop the
    // job early.
    QSettings stored(gui::kPrintSettingsOrganisation, gui::kPrintSettingsApplication);
    const gui::LabelSheetLayout layout = gui::LabelSheetLayout::FromSettings(stored);
    layout.Check();
    // Counted in a pass of its own, so that the labels themselves are read one at a time.
    int barcodes = 0;
    for (auto rs = root.GetBarCodeSetManager()->List(condition); !rs->Eof(); rs->MoveNext())
        ++barcodes;
    if (barcodes == 0)
        throw ComponentError(QStringLiteral("Labels"),
                             condition.trimmed().isEmpty()
                                 ? QStringLiteral("账套中没有条码，没有写入标签")
                                 : QStringLiteral("没有符合条件的条码，没有写入标签"));
    const int perPage = layout.LabelsPerPage();
    // Rounds up: 50 barcodes at 24 to a page give (50 + 23) / 24 = 3 pages.
    const int pages = (barcodes + perPage - 1) / perPage;
    labels::LabelJobSettings settings;
    settings.format = labels::LabelFormat::Pdf;
    settings.output = pdfPath;
    labels::LabelRows rows(root, condition, QString());
    labels::PrintedBarcodes printed;
    const int written = gui::WriteLabelJob(
        gui::SheetTemplateOf(layout), settings,
        [&](labels::LabelValues& values) {
            if (!rows.Next(values)) return false;
            printed.Add(values.barCode, values.Column(labels::LabelColumn::StockCode));
            return true;
        },
        [&](int done) {
            // The writer counts labels but the caller is told pages, so only a full page or the
            // last label is passed on: of 50 labels at 24 to a page, 24, 48 and 50 report pages 1,
            // 2 and 3.
            if (progress && (done % perPage == 0 || done == barcodes))
                progress((done + perPage - 1) / perPage, pages);
        });
    // Reached only when the writer did not throw.
    printed.Record(*root.GetBarCodeSetManager());
    return written;
}

}  // namespace tessarin::admin
