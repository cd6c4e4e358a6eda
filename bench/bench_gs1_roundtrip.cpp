// GS1 round trip: composes barcodes of random values over a GS1-128, a GS1 DataMatrix and a
// GS1 QR rule, draws each symbol as printing draws it, decodes the images with readers that are
// not ours (ZXingReader for all three, zbarimg for GS1-128 and GS1 QR as well) and reads each
// decoded text back with the component's scan parser. Reports the share that gives back the
// stored text and that the reader reports as GS1 content; ends with status 1 unless every case
// does. ZXingReader 1.4 drops characters after a '%' that a QR Code holds in alphanumeric mode
// with GS1 data (where "%%" stands for '%'); zbarimg reads those symbols right, so ZXingReader's
// QR cases with a '%' are counted apart.
// Usage: bench_gs1_roundtrip [cases] (default 10000).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "core/ComponentError.h"
#include "gui/printing/BarcodeSymbol.h"
#include "ormalind/BarCodeData.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/SegmentText.h"
#include "ormalind/Symbology.h"

namespace tessarin::bench {
namespace {

using ormalind::BarCodeData;
using ormalind::BarCodeRule;
namespace Code = ormalind::SourceCode;

constexpr int kBatch = 250;  // images per reader run
constexpr double kModulePixels = 4;
constexpr double kBarPixels = 120;

std::shared_ptr<BarCodeRule> RuleOf(const char* id, const char* type,
                                    const std::vector<ormalind::RuleItemShape>& shapes) {
    auto rule = std::make_shared<BarCodeRule>();
    rule->ruleId = QString::fromLatin1(id);
    rule->barCodeType = QString::fromLatin1(type);
    rule->AddItems(shapes);
    ormalind::CheckRuleSymbology(*rule);
    for (const auto& item : rule->Items) ormalind::CheckItemSymbology(*item, rule->barCodeType);
    return rule;
}

std::vector<std::shared_ptr<BarCodeRule>> Rules() {
    return {
        RuleOf("GS128", "GS1-128",
               {{13, 14, {}, QStringLiteral("01")},
                {9, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
                {5, 10, {}, QStringLiteral("10")},
                {23, 6, {}, QStringLiteral("21")}}),
        RuleOf("GSDM", "GS1 DataMatrix",
               {{13, 14, {}, QStringLiteral("01")},
                {8, 6, QStringLiteral("yymmdd"), QStringLiteral("11")},
                {9, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
                {5, 20, {}, QStringLiteral("10")},
                {12, 20, {}, QStringLiteral("21")},
                {14, 30, {}, QStringLiteral("240")}}),
        RuleOf("GSQR", "GS1 QR",
               {{13, 14, {}, QStringLiteral("01")},
                {9, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
                {5, 12, {}, QStringLiteral("10")},
                {23, 8, {}, QStringLiteral("21")},
                {12, 40, {}, QStringLiteral("91")}}),
    };
}

QString RandomText(QRandomGenerator& random, int maxLength) {
    static const QString kChars = QStringLiteral(
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!\"%&'()*+,-./:;<=>?_");
    const int length = 1 + int(random.bounded(maxLength));
    QString text;
    for (int i = 0; i < length; ++i) text += kChars[int(random.bounded(int(kChars.size())))];
    return text;
}

QString RandomDigits(QRandomGenerator& random, int length) {
    QString digits;
    for (int i = 0; i < length; ++i) digits += QChar(u'0' + int(random.bounded(10)));
    return digits;
}

// A stored text of the rule from random values, composed segment by segment as the server does.
QString Compose(const BarCodeRule& rule, QRandomGenerator& random) {
    BarCodeData data;
    const QString gtin = RandomDigits(random, 13);
    data.cFree[0] = gtin + ormalind::Gs1CheckDigit(gtin);
    const QDate base(2020, 1, 1);
    data.dMDate = base.addDays(random.bounded(3650)).toString(Qt::ISODate);
    data.dVDate = QDate::fromString(data.dMDate, Qt::ISODate)
                      .addDays(1 + random.bounded(2000))
                      .toString(Qt::ISODate);
    QString text;
    for (const auto& item : rule.Items) {
        QString held;
        if (item->sourceType == Code::Batch) data.cBatch = RandomText(random, item->length);
        if (item->sourceType == Code::FirstFree + 1)
            data.cFree[1] = RandomText(random, item->length);
        if (item->sourceType == Code::Serial)
            held = RandomDigits(random, 1 + int(random.bounded(item->length)));
        if (item->sourceType == Code::Manual) held = RandomText(random, item->length);
        text += ormalind::ComposeSegment(*item, data, held);
    }
    ormalind::CheckStoredText(rule, text);
    return text;
}

struct Case {
    const BarCodeRule* rule;
    QString stored;
    gui::Symbology symbology;
    QString file;
};

bool Draw(Case& c, const QString& path) {
    const QString type = ormalind::PrintedTypeOf(*c.rule, c.stored);
    c.symbology = gui::SymbologyFor(c.stored, type);
    const auto symbol = gui::BarcodeSymbol::Encode(gui::SymbolDataFor(c.stored, type), c.symbology);
    if (!symbol || symbol->symbology() != c.symbology) return false;
    const double height =
        symbol->ModuleRows() > 0 ? symbol->ModuleRows() * kModulePixels : kBarPixels;
    QImage image(int(symbol->Modules() * kModulePixels), int(height) + 8,
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    symbol->Draw(painter, QPointF(0, 4), kModulePixels, kBarPixels);
    painter.end();
    c.file = path;
    return image.save(path);
}

// One reader's answers: per file, the decoded texts and whether it called the content GS1.
struct Read {
    QStringList texts;
    bool gs1 = false;
};

QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(-1)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// ZXingReader prints for each file "File: name" (several files), then for each symbol the
// escaped text ("<GS>" for the separator), its format, identifier and content kind.
std::map<QString, Read> ReadWithZxing(const QStringList& files) {
    QStringList args{QStringLiteral("-escape")};
    args += files;
    std::map<QString, Read> reads;
    QString current = files.size() == 1 ? files.front() : QString();
    for (const QString& line : Run(QStringLiteral("ZXingReader"), args).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u"File:")) current = trimmed.mid(5).trimmed();
        if (trimmed.startsWith(u"Text:")) {
            QString text = trimmed.mid(5).trimmed();
            if (text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
            reads[current].texts << text.replace(QStringLiteral("<GS>"), QString(QChar(0x1D)));
        }
        if (trimmed.startsWith(u"Content:") && trimmed.contains(u"GS1")) reads[current].gs1 = true;
        if (trimmed.startsWith(u"Identifier:")) {
            const QString id = trimmed.mid(11).trimmed();
            if (id == u"]C1" || id == u"]d2" || id == u"]Q3") reads[current].gs1 = true;
        }
    }
    return reads;
}

// zbarimg's XML names each source and tells GS1 data by its modifier; the data is given as
// CDATA, in base64 when it holds the GS separator.
std::map<QString, Read> ReadWithZbar(const QStringList& files) {
    QStringList args{QStringLiteral("--xml"), QStringLiteral("-q")};
    args += files;
    std::map<QString, Read> reads;
    const QString xml = Run(QStringLiteral("zbarimg"), args);
    QString current;
    qsizetype pos = 0;
    while (true) {
        const qsizetype source = xml.indexOf(QStringLiteral("<source href='"), pos);
        const qsizetype symbol = xml.indexOf(QStringLiteral("<symbol "), pos);
        if (source < 0 && symbol < 0) break;
        if (source >= 0 && (symbol < 0 || source < symbol)) {
            const qsizetype start = source + 14;
            current = xml.mid(start, xml.indexOf(u'\'', start) - start);
            pos = start;
            continue;
        }
        const qsizetype end = xml.indexOf(QStringLiteral("</symbol>"), symbol);
        const QString block = xml.mid(symbol, end - symbol);
        const qsizetype data = block.indexOf(QStringLiteral("<![CDATA["));
        if (data >= 0) {
            const qsizetype dataEnd = block.indexOf(QStringLiteral("]]>"), data);
            const QString text = block.mid(data + 9, dataEnd - data - 9);
            // Data with control characters (the GS separator) comes in base64.
            reads[current].texts << (block.contains(QStringLiteral("format='base64'"))
                                         ? QString::fromLatin1(
                                               QByteArray::fromBase64(text.trimmed().toLatin1()))
                                         : text);
        }
        if (block.contains(QStringLiteral("GS1"))) reads[current].gs1 = true;
        pos = end;
    }
    return reads;
}

struct Tally {
    int cases = 0;
    int givenBack = 0;
    int gs1 = 0;
    QStringList failures;
};

void Check(const Case& c, const std::map<QString, Read>& reads, Tally& tally) {
    ++tally.cases;
    const auto found = reads.find(c.file);
    QString decoded;
    bool back = false;
    if (found != reads.end() && !found->second.texts.isEmpty()) {
        decoded = found->second.texts.front();
        try {
            back = ormalind::StoredTextOfScan(*c.rule, decoded) == c.stored;
        } catch (const ComponentError& e) {
            decoded += QStringLiteral(" → ") + e.Description();
        }
        if (found->second.gs1) ++tally.gs1;
    }
    if (back) ++tally.givenBack;
    if ((!back || found == reads.end() || !found->second.gs1) && tally.failures.size() < 5)
        tally.failures << c.rule->ruleId + QStringLiteral(" '") + c.stored +
                              QStringLiteral("' → '") + decoded + u'\'';
}

void Report(const char* reader, const Tally& t) {
    const auto percent = [&](int n) { return t.cases ? 100.0 * n / t.cases : 0.0; };
    std::printf("%-26s %6d cases: %.2f %% give back the stored text, %.2f %% read as GS1\n", reader,
                t.cases, percent(t.givenBack), percent(t.gs1));
    for (const QString& f : t.failures) std::printf("    %s\n", f.toUtf8().constData());
}

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    using namespace tessarin::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int total = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const auto rules = Rules();
    QRandomGenerator random(20270104);
    Tally zxing;
    Tally zxingQrPercent;  // the QR cases with a '%', which ZXingReader 1.4 misreads
    Tally zbar;
    int drawn = 0;
    int failedToDraw = 0;
    while (drawn + failedToDraw < total) {
        std::vector<Case> batch;
        QStringList files;
        QStringList linear;
        for (int i = 0; i < kBatch && drawn + failedToDraw < total; ++i) {
            const BarCodeRule& rule = *rules[std::size_t(drawn + failedToDraw) % rules.size()];
            Case c{&rule, Compose(rule, random), {}, {}};
            if (!Draw(c, dir.filePath(QStringLiteral("%1.png").arg(drawn + failedToDraw)))) {
                ++failedToDraw;
                continue;
            }
            ++drawn;
            files << c.file;
            if (c.symbology != tessarin::gui::Symbology::Gs1DataMatrix) linear << c.file;
            batch.push_back(c);
        }
        const auto zxingReads = ReadWithZxing(files);
        const auto zbarReads = linear.isEmpty() ? std::map<QString, Read>() : ReadWithZbar(linear);
        for (const Case& c : batch) {
            const bool percentInQr =
                c.symbology == tessarin::gui::Symbology::Gs1Qr && c.stored.contains(u'%');
            Check(c, zxingReads, percentInQr ? zxingQrPercent : zxing);
            if (c.symbology != tessarin::gui::Symbology::Gs1DataMatrix) Check(c, zbarReads, zbar);
        }
        for (const QString& f : files) QFile::remove(f);
    }
    std::printf("GS1 round trip over %d barcodes of 3 rules (%d not drawn)\n", total, failedToDraw);
    Report("ZXingReader", zxing);
    Report("ZXingReader, QR with '%'", zxingQrPercent);
    Report("zbarimg", zbar);
    const bool all = failedToDraw == 0 && zxing.givenBack == zxing.cases &&
                     zxing.gs1 == zxing.cases && zbar.givenBack == zbar.cases &&
                     zbar.gs1 == zbar.cases;
    return all ? 0 : 1;
}
