#pragma once

#include <QString>
#include <memory>

#include "gui/labels/ZplLabel.h"
#include "labels/LabelJob.h"
#include "labels/LabelTemplate.h"
#include "labels/LabelValues.h"

class QIODevice;

namespace tessarin::gui {

using labels::LabelFormat;
using labels::LabelFormatOf;

// Writes labels one after another as they come: nothing of a label is kept once its page is
// written, so a job of any length takes the same memory.
class LabelWriter {
public:
    virtual ~LabelWriter() = default;
    // `copies` labels of the values.
    virtual void Add(const labels::LabelValues& values, int copies) = 0;
    // Ends the output; refused when it could not be written.
    virtual void Finish() = 0;
    int LabelsWritten() const { return labels_; }

protected:
    int labels_ = 0;
};

// PDF and ZPL go to a device the caller opened for writing. PDF pages are A4 sheets or, for a
// roll, one label a page; ZPL is one format per label at the printer's resolution.
std::unique_ptr<LabelWriter> MakeLabelWriter(const labels::LabelTemplate& label, LabelFormat format,
                                             QIODevice& out, PrinterDpi dpi = PrinterDpi::Dpi203);
// PNG: one image a page at the resolution, the first at `path`, the next beside it as
// "name-2.png", "name-3.png", ….
std::unique_ptr<LabelWriter> MakePngLabelWriter(const labels::LabelTemplate& label,
                                                const QString& path, int dpi = 300);

}  // namespace tessarin::gui
