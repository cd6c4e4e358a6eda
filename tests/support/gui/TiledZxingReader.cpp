#include "support/gui/TiledZxingReader.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "support/SymbolReader.h"

namespace tessarin::test {

namespace {

// Pixels at 300 dpi. ZXingReader finds a DataMatrix only near the middle row of an image: the
// tiles step down by less than half their height.
constexpr int kTileWidth = 800;
constexpr int kTileHeight = 240;
constexpr int kStepAcross = kTileWidth / 2;
constexpr int kStepDown = 100;

// Cuts the page into overlapping tiles, so that every symbol lies whole near the middle of one.
QStringList CutIntoTiles(const QString& page, const QTemporaryDir& folder, int& counter) {
    const QImage image(page);
    QStringList tiles;
    for (int top = 0; top < image.height(); top += kStepDown)
        for (int left = 0; left < image.width(); left += kStepAcross) {
            const QString path = folder.filePath(QStringLiteral("tile%1.png").arg(counter++));
            // Inside the page only: what lies beyond would come out black.
            image.copy(QRect(left, top, kTileWidth, kTileHeight).intersected(image.rect()))
                .save(path);
            tiles << path;
        }
    return tiles;
}

}  // namespace

std::vector<ReadSymbol> ScannedWithZxing(const QString& pdfPath) {
    QTemporaryDir folder;
    QStringList tiles;
    int counter = 0;
    for (const QString& page : RenderedPages(pdfPath, folder))
        tiles += CutIntoTiles(page, folder, counter);
    // One block of lines per symbol: File, Text (escaped, "<GS>" for the separator), Format,
    // Identifier and, for GS1 data, a Content line saying so.
    const QString out = QString::fromUtf8(ProgramOutput(
        QStringLiteral("ZXingReader"), QStringList{QStringLiteral("-escape")} + tiles));
    std::vector<ReadSymbol> read;
    for (const QString& line : out.split(u'\n')) {
        const QString field = line.section(u':', 0, 0).trimmed();
        const QString value = line.section(u':', 1).trimmed();
        if (field == u"Text") {
            QString text = value.startsWith(u'"') ? value.mid(1, value.size() - 2) : value;
            read.push_back({text.replace(QStringLiteral("<GS>"), QString(QChar(0x1D)))});
        } else if (!read.empty() && field == u"Format") {
            read.back().format = value;
        } else if (!read.empty() && field == u"Content") {
            read.back().gs1 |= value.contains(u"GS1");
        }
    }
    std::vector<ReadSymbol> symbols;
    QSet<QString> seen;
    for (const ReadSymbol& s : read)
        if (!seen.contains(s.format + u'|' + s.text)) {
            seen.insert(s.format + u'|' + s.text);
            symbols.push_back(s);
        }
    return symbols;
}

}  // namespace tessarin::test
