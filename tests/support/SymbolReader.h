#pragma once

#include <QString>
#include <QStringList>

namespace tessarin::test {

// What a scanner reads from a PDF: every page rendered at 300 dpi without smoothing
// (pdftoppm) and every symbol on it decoded by zbarimg, a reader that is not ours. One text
// per symbol found, exactly as decoded (leading blanks and zeros kept), UPC-A as UPC-A.
// A failure of either program fails the calling test.
QStringList DecodedSymbols(const QString& pdfPath);

}  // namespace tessarin::test
