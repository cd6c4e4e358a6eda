#pragma once

#include <QString>
#include <functional>

#include "labels/LabelValues.h"

namespace tessarin::labels {

// What a label job writes: PDF and PNG pages, or ZPL for a thermal printer.
enum class LabelFormat { Pdf, Png, Zpl };
// "pdf", "png" or "zpl" (any case); refused in Chinese otherwise.
LabelFormat LabelFormatOf(const QString& name);

// The resolutions of the thermal printers labels are written for.
enum class PrinterDpi { Dpi203 = 203, Dpi300 = 300 };
// 203 or 300; refused in Chinese otherwise.
PrinterDpi PrinterDpiOf(int dpi);

// How a label job prints: its format, resolution and copies, and where it goes.
struct LabelJobSettings {
    LabelFormat format = LabelFormat::Pdf;
    int dpi = 203;    // ZPL: the thermal printer's, 203 or 300; PNG: the image's
    int copies = 1;   // labels per barcode
    QString output;   // a file, when no printer is named
    QString printer;  // a CUPS queue or "socket://HOST:PORT"

    bool ToPrinter() const { return !printer.trimmed().isEmpty(); }
    // Refuses in Chinese what cannot print: copies out of range, a ZPL resolution other than
    // 203 or 300 dpi, neither file nor printer, PNG for a printer.
    void Check() const;
};

// The labels of a job one at a time: fills the values of the next label, false after the last.
using LabelSource = std::function<bool(LabelValues& values)>;

// The most copies a barcode may have in one job.
inline constexpr int kMostCopies = 1000;

}  // namespace tessarin::labels
