/*
 * Runs a label job from its source to a file or a printer. The settings and template are checked
 * before anything is opened, then each set of values is pulled, offered for cancelling and passed
 * to a writer for the format. The output becomes visible last: the writer finishes, and only then
 * is the file committed or the spool delivered.
 */
#include "gui/labels/LabelJobWriter.h"

#include <QSaveFile>
#include <QTemporaryFile>

#include "core/Assert.h"
#include "core/FileFailure.h"
#include "gui/labels/LabelDelivery.h"
#include "gui/labels/LabelWriter.h"

namespace tessarin::gui {

int WriteLabelJob(const labels::LabelTemplate& label, const labels::LabelJobSettings& settings,
                  const labels::LabelSource& next, const std::function<void(int)>& progress,
                  const std::function<bool()>& cancelled) {
    settings.Check();
    label.Check();
    const bool toPrinter = settings.ToPrinter();
    const LabelDestination destination = toPrinter ? LabelDestination::Printer(settings.printer)
                                                   : LabelDestination::File(settings.output);
    // A file is written whole or not at all; a printer gets a spool file once it is complete.
    QSaveFile file(settings.output);
    QTemporaryFile spool;
    // Stays null for PNG, whose writer saves its own files by path.
    QIODevice* out = nullptr;
    auto fileFailure = [&] {
        return QStringLiteral("不能写入标签文件'%1'：%2")
            .arg(settings.output, WriteFailureReason(settings.output, file.errorString()));
    };
    if (settings.format != LabelFormat::Png) {
        if (toPrinter) {
            Assert(spool.open(),
                   QStringLiteral("不能建立打印的临时文件：%1").arg(spool.errorString()));
            out = &spool;
        } else {
            Assert(file.open(QIODevice::WriteOnly), fileFailure());
            out = &file;
        }
    }
    // Declared after the devices because it keeps a reference to one of them and so must be
    // destroyed first. The resolution matters to ZPL alone here; PDF has its own.
    std::unique_ptr<LabelWriter> writer =
        settings.format == LabelFormat::Png
            ? MakePngLabelWriter(label, settings.output, settings.dpi)
            : MakeLabelWriter(label, settings.format, *out,
                              settings.format == LabelFormat::Zpl
                                  ? labels::PrinterDpiOf(settings.dpi)
                                  : PrinterDpi::Dpi203);
    labels::LabelValues values;
    while (next(values)) {
        // Asked after a label is fetched but before it is added, so that label is not written.
        if (cancelled && cancelled()) {
            if (!toPrinter && out) file.cancelWriting();
            RaiseError(QStringLiteral("标签打印已取消，没有打印任何标签"));
        }
        writer->Add(values, settings.copies);
        // Copies count: three sets of values at two copies report 2, 4 and 6.
        if (progress) progress(writer->LabelsWritten());
    }
    writer->Finish();
    if (toPrinter) {
        // Delivery reads the spool by name, so data still buffered in this object must reach the
        // disk first.
        Assert(spool.flush(),
               QStringLiteral("不能写入打印的临时文件：%1").arg(spool.errorString()));
        DeliverSpooledJob(spool.fileName(), destination, settings.format,
                          QStringLiteral("条形码标签"));
    } else if (out) {
        Assert(file.commit(), fileFailure());
    }
    return writer->LabelsWritten();
}

}  // namespace tessarin::gui
