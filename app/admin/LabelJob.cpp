#include "LabelJob.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include "core/Assert.h"
#include "core/FileFailure.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "gui/labels/LabelDelivery.h"
#include "gui/labels/LabelWriter.h"
#include "labels/LabelTemplateStore.h"
#include "labels/LabelValues.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/HistoryEvent.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::admin {

namespace {

const QStringList kListTables = {QStringLiteral("InventoryBarCodeSet"), QStringLiteral("Inventory"),
                                 QStringLiteral("RuleAssign")};

int CountOf(db::Connection& connection, const QString& condition) {
    auto rs =
        connection.QueryHandedIn(QStringLiteral("SELECT COUNT(*) FROM (%1) AS listed")
                                     .arg(ormalind::BarCodeSetManager::ListStatement(condition)),
                                 kListTables);
    return rs->Eof() ? 0 : rs->Value(0).toInt();
}

// The account's company name, for the labels that show it; empty when the account has none.
QString CompanyName(db::Connection& connection) {
    auto rs = connection.Query(
        QStringLiteral("SELECT cUnitName FROM HalvicSystem.Qm_Account ORDER BY cAcc_Id LIMIT 1"));
    return rs->Eof() ? QString() : rs->Value(0).toString();
}

gui::PrinterDpi DpiOf(int dpi) {
    Assert(dpi == 203 || dpi == 300, QStringLiteral("打印机分辨率应为 203 或 300 dpi"));
    return dpi == 300 ? gui::PrinterDpi::Dpi300 : gui::PrinterDpi::Dpi203;
}

}  // namespace

int RunLabelJob(db::Connection& connection, const LabelJob& job,
                const std::function<void(int, int)>& progress,
                const std::function<bool()>& cancelled) {
    const gui::LabelFormat format = gui::LabelFormatOf(job.format);
    Assert(job.copies >= 1 && job.copies <= 1000, QStringLiteral("每个条码的份数应在1到1000之间"));
    const labels::LabelTemplate label =
        labels::LabelTemplateStore(connection)
            .Load(job.templateName.trimmed().isEmpty() ? labels::BuiltInTemplates().front().name
                                                       : job.templateName);
    label.Check();
    const bool toPrinter = !job.printer.trimmed().isEmpty();
    const gui::LabelDestination destination = toPrinter
                                                  ? gui::LabelDestination::Printer(job.printer)
                                                  : gui::LabelDestination::File(job.output);
    Assert(toPrinter || !job.output.trimmed().isEmpty(),
           QStringLiteral("没有指定输出文件或打印机"));
    Assert(!toPrinter || format != gui::LabelFormat::Png,
           QStringLiteral("PNG标签只能写入文件，打印请用 pdf 或 zpl"));
    const int barcodes = CountOf(connection, job.condition);
    if (barcodes == 0)
        throw ComponentError(QStringLiteral("Labels"),
                             job.condition.trimmed().isEmpty()
                                 ? QStringLiteral("账套中没有条码，没有写入标签")
                                 : QStringLiteral("没有符合条件的条码，没有写入标签"));
    const int total = barcodes * job.copies;

    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    labels::LabelRows rows(root, job.condition, CompanyName(connection));

    // A file is written whole or not at all; a printer gets a spool file once it is complete.
    QSaveFile file(job.output);
    QTemporaryFile spool;
    QIODevice* out = nullptr;
    if (format != gui::LabelFormat::Png) {
        if (toPrinter) {
            Assert(spool.open(),
                   QStringLiteral("不能建立打印的临时文件：%1").arg(spool.errorString()));
            out = &spool;
        } else {
            Assert(file.open(QIODevice::WriteOnly),
                   QStringLiteral("不能写入标签文件'%1'：%2")
                       .arg(job.output, WriteFailureReason(job.output, file.errorString())));
            out = &file;
        }
    }
    std::unique_ptr<gui::LabelWriter> writer =
        format == gui::LabelFormat::Png ? gui::MakePngLabelWriter(label, job.output, job.dpi)
                                        : gui::MakeLabelWriter(label, format, *out, DpiOf(job.dpi));
    // What goes into each barcode's history once the labels are out: a few bytes a barcode.
    std::vector<ormalind::HistoryTarget> printed;
    labels::LabelValues values;
    while (rows.Next(values)) {
        if (cancelled && cancelled()) {
            if (!toPrinter && out) file.cancelWriting();
            RaiseError(QStringLiteral("标签打印已取消，没有打印任何标签"));
        }
        writer->Add(values, job.copies);
        printed.push_back({values.barCode, values.Column(labels::LabelColumn::StockCode)});
        if (progress) progress(writer->LabelsWritten(), total);
    }
    writer->Finish();
    if (toPrinter) {
        Assert(spool.flush(),
               QStringLiteral("不能写入打印的临时文件：%1").arg(spool.errorString()));
        gui::DeliverSpooledJob(spool.fileName(), destination, format, QStringLiteral("条形码标签"));
    } else if (out) {
        Assert(file.commit(),
               QStringLiteral("不能写入标签文件'%1'：%2")
                   .arg(job.output, WriteFailureReason(job.output, file.errorString())));
    }
    root.GetBarCodeSetManager()->RecordEvents(ormalind::HistoryAction::LabelPrint, printed);
    return writer->LabelsWritten();
}

}  // namespace tessarin::admin
