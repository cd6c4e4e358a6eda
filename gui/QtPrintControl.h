#pragma once

#include <QString>
#include <memory>

#include "common/ComponentContext.h"
#include "core/Export.h"
#include "print/PrintControl.h"
#include "printing/PrintLayoutDocument.h"

class QPrinter;

namespace tessarin::gui {

// The print control of the desktop: reads the data and style documents, lays out A4 pages
// as the style says, prints them through the print dialog (or, headless, into a PDF in an
// output folder), previews them, and exports the body table to an XLSX workbook or a CSV
// file that the user chooses.
class QtPrintControl : public PrintControl {
public:
    void LoadDocument(const QString& data, bool dataIsFile, const QString& style, bool styleIsFile,
                      const QString& reserved) override;
    void PrintDocument() override;
    void PreviewDocument() override;
    void ExportDocument(int kind, const QString& typeList, const QString& sizeList,
                        const QString& headerText, const QString& reserved) override;
    void SetBarcodeTypeOf(BarcodeTypeOf typeOf) override { typeOf_ = std::move(typeOf); }
    void SetLabelsWritten(LabelsWritten written) override { labelsWritten_ = std::move(written); }
    QByteArray LabelPicture(const labels::LabelTemplate& label, const labels::LabelValues& values,
                            int dpi) override;
    int PrintLabels(const labels::LabelTemplate& label, const labels::LabelJobSettings& settings,
                    const labels::LabelSource& next, const std::function<void(int)>& progress,
                    const std::function<bool()>& cancelled) override;

    bool HasDocument() const { return loaded_; }
    const PrintLayoutDocument& Document() const { return document_; }
    // Prints the loaded document into a PDF file.
    void PrintToPdf(const QString& path);

    // Asks and tells the user through the component's Ui.
    explicit QtPrintControl(Ui& ui) : ui_(ui) {}

    // Makes this control the one every window of a component gets.
    TESSARIN_EXPORT static PrintControlFactory Factory();
    // Headless printing: with a folder set, printing writes "<title>-<n>.pdf" there instead
    // of opening the print dialog. An empty folder goes back to the dialog.
    static void SetOutputFolder(const QString& folder);
    static QString LastOutputFile();

private:
    void RequireDocument() const;
    // The document's paper and orientation, its title and the file it prints to by default.
    void PrepareLayout(QPrinter& printer) const;
    // Prints on the printer's paper and in its orientation.
    void Print(QPrinter& printer) const;
    QString BaseName() const;

    Ui& ui_;
    PrintLayoutDocument document_;
    BarcodeTypeOf typeOf_;
    LabelsWritten labelsWritten_;
    bool loaded_ = false;
};

}  // namespace tessarin::gui
