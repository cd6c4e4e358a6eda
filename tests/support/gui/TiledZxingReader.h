#pragma once

#include <QString>
#include <vector>

namespace tessarin::test {

// A symbol as ZXingReader (zxing-cpp, a reader that is not ours) reads it.
struct ReadSymbol {
    QString text;      // as a scanner sends it: the GS separator as the GS character
    QString format;    // "Code128", "DataMatrix", "QRCode", ...
    bool gs1 = false;  // the reader says the symbol carries GS1 data
};

// Every symbol on the pages of the PDF, as a handheld scanner aimed at one symbol after
// another reads it: each page rendered at 300 dpi is cut into overlapping tiles (ZXingReader
// finds one two-dimensional symbol near the middle of an image), and a symbol that several
// tiles show counts once.
std::vector<ReadSymbol> ScannedWithZxing(const QString& pdfPath);

}  // namespace tessarin::test
