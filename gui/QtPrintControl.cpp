/*
 * Reads a data and a style document into one layout document, then prints, previews or exports it.
 * LoadDocument has to succeed first: printing, previewing and exporting check that through
 * RequireDocument and throw otherwise, while the two label methods work without a document. The
 * PDF, the print dialog and the preview each set up a printer and end in Print, which plans the
 * pages for that printer's paper and paints them. The output folder and the last written file are
 * function-local statics, so the controls of a process share them.
 */
#include "QtPrintControl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <optional>

#include "QtUi.h"
#include "WorkProgress.h"
#include "common/Ui.h"
#include "core/ComponentError.h"
#include "core/FileFailure.h"
#include "gui/labels/LabelDrawing.h"
#include "gui/labels/LabelJobWriter.h"
#include "printing/LabelSheet.h"
#include "printing/PageSetupDialog.h"
#include "printing/PrintPages.h"
#include "printing/PrintSettings.h"
#include "printing/PrintedSymbols.h"
#include "printing/TableExport.h"

namespace tessarin::gui {

namespace {
QString& OutputFolder() {
    static QString folder;
    return folder;
}
QString& LastOutput() {
    static QString file;
    return file;
}

// Marked noreturn because it leaves by exception: callers go on after a failed check without a
// return of their own.
[[noreturn]] void Fail(const QString& text) {
    throw ComponentError(QStringLiteral("Print"), text);
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("不能读取打印文档“%1”：%2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// QSaveFile writes to a temporary file and puts it in place of the target at commit, so a failed
// write leaves an earlier file of that name as it was.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(
            QStringLiteral("不能写入文件“%1”：%2")
                .arg(QDir::toNativeSeparators(path), WriteFailureReason(path, file.errorString())));
}

// Thresholds handed to WorkProgress next to a total of rows or pages.
constexpr int kRowsForProgress = 5000;
constexpr int kPagesForProgress = 20;
}  // namespace

// Each call makes a new control that keeps a reference to the Ui, so the Ui must outlive it.
PrintControlFactory QtPrintControl::Factory() {
    return [](Ui& ui) { return std::make_unique<QtPrintControl>(ui); };
}

void QtPrintControl::SetOutputFolder(const QString& folder) {
    OutputFolder() = folder;
}

QString QtPrintControl::LastOutputFile() {
    return LastOutput();
}

// The document is replaced after both texts are read and parsed: an exception on the way leaves an
// earlier document and loaded_ unchanged.
void QtPrintControl::LoadDocument(const QString& data, bool dataIsFile, const QString& style,
                                  bool styleIsFile, const QString&) {
    const QString dataText = dataIsFile ? ReadTextFile(data) : data;
    const QString styleText = styleIsFile ? ReadTextFile(style) : style;
    // Many rows are roughly 100 characters each.
    WorkProgress progress(QStringLiteral("正在读取打印数据……"), 1000,
                          dataText.size() / 100 >= kRowsForProgress ? 0 : 1001);
    // The share, a fraction of 1, is scaled to the total of 1000, so 0.25 becomes 250. Data of
    // 500,000 characters or more gets the threshold 0, shorter data 1001, which lies above that
    // total.
    document_ = ReadPrintDocuments(dataText, styleText,
                                   [&](double share) { progress.Set(int(share * 1000)); });
    loaded_ = true;
}

void QtPrintControl::RequireDocument() const {
    if (!loaded_) Fail(QStringLiteral("没有可打印的文档。"));
}

QString QtPrintControl::BaseName() const {
    QString name = document_.title;
    name.remove(QRegularExpression(QStringLiteral("[\\s\\\\/:*?\"<>|]")));
    return name.isEmpty() ? QStringLiteral("打印") : name;
}

void QtPrintControl::PrepareLayout(QPrinter& printer) const {
    printer.setPageLayout(PrintPages::PageLayoutOf(document_));
    printer.setDocName(BaseName());
    // Printing to a file offers the documents folder and the list's title as the file's name;
    // a system printer stays the one chosen first.
    const bool native = printer.outputFormat() == QPrinter::NativeFormat;
    printer.setOutputFileName(
        QDir(DocumentsFolder()).filePath(BaseName() + QStringLiteral(".pdf")));
    // Setting an output name that ends in .pdf switches QPrinter to PDF output, so the native
    // format read before that call is put back here.
    if (native) printer.setOutputFormat(QPrinter::NativeFormat);
}

void QtPrintControl::Print(QPrinter& printer) const {
    QSettings settings(kPrintSettingsOrganisation, kPrintSettingsApplication);
    std::optional<PrintedSymbols> symbols;
    // Declared before the pages, which get a pointer to it, so that it outlives them. It stays
    // empty when the settings turn symbols off, and the pages then get a null pointer.
    if (PrintedSymbols::EnabledIn(settings)) symbols.emplace(document_, typeOf_);
    // The paper and orientation are the printer's: the user may have changed them.
    const QPageLayout layout = PrintPages::WithoutMargins(printer.pageLayout());
    // The lambda limits the life of the planning progress: it is gone before the printing progress
    // below is made.
    const PrintPages pages = [&] {
        WorkProgress planning(QStringLiteral("正在排版……"), int(document_.rows.size()),
                              kRowsForProgress);
        return PrintPages(
            document_, layout, [&](int rows) { planning.Set(rows); },
            symbols ? &*symbols : nullptr);
    }();
    // The printer takes the same margin-free layout the pages were planned for, so planning and
    // painting agree on the page's size.
    printer.setPageLayout(layout);
    WorkProgress progress(QStringLiteral("正在打印……"), pages.Count(), kPagesForProgress);
    pages.PrintAll(printer, [&](int done, int) { progress.Set(done); });
}

void QtPrintControl::PrintToPdf(const QString& path) {
    RequireDocument();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(PrintPages::PageLayoutOf(document_));
    printer.setOutputFileName(path);
    Print(printer);
    // Print returns nothing, so the failure is told by looking for the file afterwards. The last
    // output is recorded only past this check.
    if (!QFileInfo::exists(path))
        Fail(QStringLiteral("不能写入文件“%1”：%2")
                 .arg(QDir::toNativeSeparators(path), WriteFailureReason(path, QString())));
    LastOutput() = path;
}

void QtPrintControl::PrintDocument() {
    RequireDocument();
    if (!OutputFolder().isEmpty()) {
        // Counts over the whole process, not per control or title: two lists printed in turn end
        // in -1 and -2.
        static int counter = 0;
        QDir().mkpath(OutputFolder());
        PrintToPdf(QDir(OutputFolder())
                       .filePath(QStringLiteral("%1-%2.pdf").arg(BaseName()).arg(++counter)));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrepareLayout(printer);
    // The dialog changes this printer in place, so Print then sees the paper and orientation the
    // user picked there.
    QPrintDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() == QDialog::Accepted) Print(printer);
}

void QtPrintControl::PreviewDocument() {
    RequireDocument();
    QPrinter printer(QPrinter::HighResolution);
    PrepareLayout(printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    dialog.resize(1100, 900);
    UsePageSetupIn(dialog, printer);
    // The preview asks for painting again whenever it refreshes, for example after a change of
    // paper, so each request plans the pages anew for the printer's current layout.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter* p) { Print(*p); });
    dialog.exec();
}

void QtPrintControl::ExportDocument(int, const QString&, const QString&, const QString& headerText,
                                    const QString&) {
    RequireDocument();
    ExportTable table;
    table.sheetName = BaseName();
    // A header text replaces the document's captions, split at its commas; an empty one keeps
    // them. The captions settled here are also the ones searched for barcodes below.
    table.captions = headerText.isEmpty() ? document_.captions : headerText.split(QLatin1Char(','));
    table.rows = document_.rows;
    table.widths = document_.columnWidths;

    // A list with a barcode column can also become a sheet of barcode labels.
    const std::vector<BarcodeLabel> labels = LabelsOfList(table.captions, table.rows, typeOf_);
    QString filter = QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件（逗号分隔） (*.csv)");
    if (!labels.empty()) filter += QStringLiteral(";;条码标签页 (*.pdf)");
    const auto path =
        ui_.ChooseSaveFile(QStringLiteral("输出"), filter, BaseName() + QStringLiteral(".xlsx"));
    if (!path || path->isEmpty()) return;
    // The suffix of the chosen path, not the selected filter, decides the format; lower case makes
    // "List.CSV" count as csv.
    const QString suffix = QFileInfo(*path).suffix().toLower();
    if (suffix == u"pdf" && !labels.empty()) {
        QSettings settings(kPrintSettingsOrganisation, kPrintSettingsApplication);
        const LabelSheetLayout layout = LabelSheetLayout::FromSettings(settings);
        // The total is the number of pages, rounded up: 25 labels at 24 per page give (25 + 23) /
        // 24 = 2.
        WorkProgress progress(
            QStringLiteral("正在输出标签……"),
            int((labels.size() + layout.LabelsPerPage() - 1) / layout.LabelsPerPage()),
            kPagesForProgress);
        WriteLabelSheet(*path, labels, layout, [&](int done, int) { progress.Set(done); });
        // Told after the sheet is written, so an exception from the writing keeps the labels from
        // being reported.
        if (labelsWritten_) {
            QStringList barCodes;
            for (const BarcodeLabel& label : labels) barCodes << label.barCode;
            labelsWritten_(barCodes);
        }
    } else {
        WorkProgress progress(QStringLiteral("正在输出……"), int(table.rows.size()),
                              kRowsForProgress);
        auto rowDone = [&](int done) { progress.Set(done); };
        if (suffix == u"csv")
            WriteFile(*path, CsvText(table, rowDone));
        else
            WriteXlsxWorkbook(table, *path, rowDone);
    }
    LastOutput() = *path;
    ui_.Notify(QStringLiteral("已输出到文件“%1”。")
                   .arg(QDir::toNativeSeparators(QFileInfo(*path).absoluteFilePath())),
               kBoxTitle);
}

QByteArray QtPrintControl::LabelPicture(const labels::LabelTemplate& label,
                                        const labels::LabelValues& values, int dpi) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    LabelImage(label, values, dpi).save(&buffer, "PNG");
    return png;
}

// Returns the count that the label job reports. The last output changes only when the job went to
// a file, since a printer leaves no path to record.
int QtPrintControl::PrintLabels(const labels::LabelTemplate& label,
                                const labels::LabelJobSettings& settings,
                                const labels::LabelSource& next,
                                const std::function<void(int)>& progress,
                                const std::function<bool()>& cancelled) {
    const int written = WriteLabelJob(label, settings, next, progress, cancelled);
    if (!settings.ToPrinter()) LastOutput() = settings.output;
    return written;
}

}  // namespace tessarin::gui
