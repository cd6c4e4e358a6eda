#pragma once

#include <QString>

#include "gui/labels/LabelWriter.h"

namespace tessarin::gui {

// Where a label job goes: a file, a CUPS queue, or a network printer's raw port
// ("socket://HOST:PORT", port 9100 when left out).
struct LabelDestination {
    enum class Kind { File, CupsQueue, RawPort };
    Kind kind = Kind::File;
    QString target;  // the path, the queue's name, or the host
    quint16 port = 9100;

    static LabelDestination File(const QString& path) { return {Kind::File, path}; }
    // A printer as the user names it: "socket://HOST[:PORT]" a raw port, anything else a queue.
    static LabelDestination Printer(const QString& name);
    // How a message names it: "打印机“…”" or "网络打印机…:9100".
    QString Described() const;
};

// Sends a finished job from its spool file: to a CUPS queue raw for ZPL and as PDF for the
// others (the CUPS server is the one libcups is set up for, CUPS_SERVER), or whole to the raw
// port. Refused in Chinese saying what failed; the job is then not printed at all.
void DeliverSpooledJob(const QString& spoolPath, const LabelDestination& destination,
                       LabelFormat format, const QString& title);

}  // namespace tessarin::gui
