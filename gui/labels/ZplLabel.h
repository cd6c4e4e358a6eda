#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

#include "labels/LabelJob.h"
#include "labels/LabelTemplate.h"
#include "labels/LabelValues.h"

class QImage;

namespace tessarin::gui {

using labels::PrinterDpi;

// The graphic fields a job has drawn for texts the printer's fonts cannot show, kept for the
// next labels that show the same text in the same field (the labels of a job mostly repeat
// their stock names); at most kKept are held, so a job of any length holds no more.
class ZplTextFields {
public:
    static constexpr int kKept = 256;
    const QByteArray* Find(int field, const QString& text) const;
    void Keep(int field, const QString& text, const QByteArray& zpl);

private:
    QHash<QPair<int, QString>, QByteArray> kept_;
};

// One label as a ZPL format (^XA … ^XZ) for a thermal printer: every symbol the printer's own
// barcode command with whole-dot module widths and its quiet zones inside its field, text in
// the printer's font where it is printable ASCII and otherwise a graphic field rendered at the
// printer's resolution; `copies` labels alike (^PQ).
QByteArray ZplOfLabel(const labels::LabelTemplate& label, const labels::LabelValues& values,
                      PrinterDpi dpi, int copies = 1, ZplTextFields* drawn = nullptr);

// A one-bit graphic field of an image (dark pixels printed) as ^GFA with ZPL's run-length
// compression of its hex rows.
QByteArray ZplGraphicField(const QImage& image);

}  // namespace tessarin::gui
