/*
 * Reads the barcodes out of a PDF by chaining two command-line programs: pdftoppm turns the pages
 * into PNG files in a temporary folder, and zbarimg decodes them all in one run. Both go through
 * ProgramOutput, which records a gtest failure without stopping the test, so callers go on with an
 * empty or partial result.
 */
#include "support/SymbolReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace tessarin::test {

QByteArray ProgramOutput(const QString& program, const QStringList& args, bool nothingFoundIsFine) {
    QProcess process;
    process.start(program, args);
    // A program that cannot be started also ends up here, as waitForFinished then returns false;
    // the limit is two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString()
                      << " did not finish: " << process.errorString().toStdString();
        return {};
    }
    // zbarimg ends with 4 when it found no symbol at all.
    if (process.exitCode() != 0 && !(nothingFoundIsFine && process.exitCode() == 4))
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QStringList RenderedPages(const QString& pdfPath, const QTemporaryDir& pages) {
    ProgramOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-aa"),
                   QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                   QStringLiteral("-png"), pdfPath, pages.filePath("page")});
    QStringList images;
    // Sorting by name gives page order because pdftoppm pads the page numbers to equal width.
    for (const QString& name : QDir(pages.path()).entryList({"page*.png"}, QDir::Files, QDir::Name))
        images << pages.filePath(name);
    if (images.isEmpty()) ADD_FAILURE() << "no page rendered from " << pdfPath.toStdString();
    return images;
}

QStringList DecodedSymbols(const QString& pdfPath) {
    QTemporaryDir pages;
    const QStringList images = RenderedPages(pdfPath, pages);
    if (images.isEmpty()) return {};
    // Raw texts, one per line; a text holding a line break would not survive, and no stored
    // barcode holds one.
    const QByteArray out = ProgramOutput(QStringLiteral("zbarimg"),
                                         QStringList{QStringLiteral("-q"), QStringLiteral("--raw"),
                                                     QStringLiteral("-Supca.enable")} +
                                             images,
                                         true);
    QStringList texts = QString::fromUtf8(out).split(u'\n');
    // Each text ends with a line break, so "123\nABC\n" splits into three pieces, the last one
    // empty. Output without symbols splits into one empty piece, and the list ends up empty.
    if (!texts.isEmpty() && texts.back().isEmpty()) texts.removeLast();
    return texts;
}

}  // namespace tessarin::test
