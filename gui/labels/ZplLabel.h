#pragma once

#include <QByteArray>

#include "labels/LabelJob.h"
#include "labels/LabelTemplate.h"
#include "labels/LabelValues.h"

class QImage;

namespace tessarin::gui {

using labels::PrinterDpi;

// One label as a ZPL format (^XA … ^XZ) for a thermal printer: every symbol the printer's own
// barcode command with whole-dot module widths and its quiet zones inside its field, text in
// the printer's font where it is printable ASCII and otherwise a graphic field rendered at the
// printer's resolution; `copies` labels alike (^PQ).
QByteArray ZplOfLabel(const labels::LabelTemplate& label, const labels::LabelValues& values,
                      PrinterDpi dpi, int copies = 1);

// A one-bit graphic field of an image (dark pixels printed) as ^GFA with ZPL's run-length
// compression of its hex rows.
QByteArray ZplGraphicField(const QImage& image);

}  // namespace tessarin::gui
