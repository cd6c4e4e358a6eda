#pragma once

#include <QString>
#include <functional>

#include "core/Export.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::admin {

// A label job over the stored barcodes: which barcodes, on which template, in which format and
// where they go.
struct LabelJob {
    QString condition;                       // over the barcode list's columns; blank for all
    QString templateName;                    // a built-in or saved template
    QString format = QStringLiteral("pdf");  // pdf, png or zpl
    int dpi = 203;    // ZPL: the thermal printer's, 203 or 300; PNG: the image's
    int copies = 1;   // labels per barcode
    QString output;   // a file, when no printer is named
    QString printer;  // a CUPS queue or "socket://HOST:PORT"
};

// Writes the labels of the job, one barcode after another (memory does not grow with their
// number), into the file or a spool file that is then delivered whole to the printer.
// progress (optional) is told labels done and the labels in all; cancelled (optional) is asked
// between labels and stops the job with nothing sent. Once the labels are written or sent,
// each barcode's history records them printed. Answers the labels written. With no
// barcode to print, a failed write or a failed delivery raises the component's error in
// Chinese saying what failed; nothing is then printed.
TESSARIN_EXPORT int RunLabelJob(db::Connection& connection, const LabelJob& job,
                                const std::function<void(int, int)>& progress = {},
                                const std::function<bool()>& cancelled = {});

}  // namespace tessarin::admin
