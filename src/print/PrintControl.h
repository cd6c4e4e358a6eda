#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "labels/LabelJob.h"
#include "labels/LabelTemplate.h"

namespace tessarin {

// The host's print control: it takes the data and style documents of a print object and lays
// them out, prints, previews or exports them. The documents declare the encoding GB2312 but are
// handed over as QString; the control decodes or re-encodes them as it needs.
class PrintControl {
public:
    virtual ~PrintControl() = default;

    // Holds the documents for the next output. The flags say whether a document is a file
    // name rather than the text itself; the last text is reserved.
    virtual void LoadDocument(const QString& data, bool dataIsFile, const QString& style,
                              bool styleIsFile, const QString& reserved) = 0;
    virtual void PrintDocument() = 0;
    virtual void PreviewDocument() = 0;
    // Exports the body table; the control chooses or asks for the target.
    virtual void ExportDocument(int kind, const QString& typeList, const QString& sizeList,
                                const QString& headerText, const QString& reserved) = 0;

    // The barcode type ("EAN-13", "Code 39", ...) of the rule of a barcode text that a list
    // prints in its "条形码" column, empty when unknown; a control that draws barcode symbols
    // uses it to choose the symbology, and chooses by the text without it.
    using BarcodeTypeOf = std::function<QString(const QString& barCode)>;
    virtual void SetBarcodeTypeOf(BarcodeTypeOf typeOf) {}
    // Told the barcodes after a control that writes barcode labels has written them, so that
    // the list can record the print.
    using LabelsWritten = std::function<void(const QStringList& barCodes)>;
    virtual void SetLabelsWritten(LabelsWritten written) {}

    // Label templates, for a control that draws labels. One label at a resolution as a PNG
    // image, for a preview; empty from a control that draws none.
    virtual QByteArray LabelPicture(const labels::LabelTemplate& label,
                                    const labels::LabelValues& values, int dpi) {
        return {};
    }
    // Writes a label job from the source as the settings say (see WriteLabelJob of the front
    // end): progress told the labels written, cancelled asked between labels. Answers the
    // labels written; raises when they could not be written or sent, nothing then printed.
    virtual int PrintLabels(const labels::LabelTemplate& label,
                            const labels::LabelJobSettings& settings,
                            const labels::LabelSource& next,
                            const std::function<void(int)>& progress,
                            const std::function<bool()>& cancelled);
};

// A window gets its print control from its component's PrintControlFactory (ComponentContext).

}  // namespace tessarin
