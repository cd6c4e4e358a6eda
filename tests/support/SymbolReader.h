#pragma once

#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace tessarin::test {

// What a scanner reads from a PDF: every page rendered at 300 dpi without smoothing
// (pdftoppm) and every symbol on it decoded by zbarimg, a reader that is not ours. One text
// per symbol found, exactly as decoded (leading blanks and zeros kept), UPC-A as UPC-A.
// A failure of either program fails the calling test.
QStringList DecodedSymbols(const QString& pdfPath);

// Every page of the PDF rendered at 300 dpi without smoothing into the folder, in page order;
// a failure of pdftoppm fails the calling test.
QStringList RenderedPages(const QString& pdfPath, const QTemporaryDir& folder);
// Runs a program to its end: its standard output; a failure fails the calling test (zbarimg's
// status 4, nothing found, only when nothingFoundIsFine is false).
QByteArray ProgramOutput(const QString& program, const QStringList& args,
                         bool nothingFoundIsFine = false);

}  // namespace tessarin::test
