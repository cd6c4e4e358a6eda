// tessarin-admin labels on label templates: every label of every template and format, read
// back by readers that are not ours (ZPL through an offline ZPL renderer, PDF through pdftoppm,
// then ZXingReader), gives back its stored barcode.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>

#include "AdminRun.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "ormalind/DemoGs1Barcodes.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"
#include "support/SymbolReader.h"

namespace tessarin::test {
namespace {

// The first and the last barcode of every rule the account's barcodes follow.
const QString kTwoOfEachRule = QStringLiteral(
    "InventoryBarCodeSet.cBarCode IN (SELECT MIN(cBarCode) FROM InventoryBarCodeSet GROUP BY "
    "cRuleId UNION SELECT MAX(cBarCode) FROM InventoryBarCodeSet GROUP BY cRuleId)");

struct Stored {
    QString text;
    QString ruleId;
};

struct Read {
    QString text;  // "<GS>" as the separator character
    QString format;
    bool gs1 = false;
};

// What ZXingReader reads in each image, by image. Images are read at their own size only:
// ZXingReader 1.4 stops on an assertion for some large Code 128 symbols when it tries them
// scaled down as well.
std::map<QString, std::vector<Read>> ReadImages(const QStringList& images) {
    std::map<QString, std::vector<Read>> read;
    const QString out = QString::fromUtf8(ProgramOutput(
        QStringLiteral("ZXingReader"), QStringList{"-escape", "-noscale"} + images, true));
    QString file = images.size() == 1 ? images.front() : QString();
    for (const QString& line : out.split(u'\n')) {
        const QString field = line.section(u':', 0, 0).trimmed();
        const QString value = line.section(u':', 1).trimmed();
        if (field == u"File") {
            file = value;
        } else if (field == u"Text") {
            QString text = value.startsWith(u'"') ? value.mid(1, value.size() - 2) : value;
            text.replace(QStringLiteral("<GS>"), QString(QChar(0x1D)));
            // Characters outside ASCII come as <U+XXXX>.
            static const QRegularExpression kEscaped(QStringLiteral("<U\\+([0-9A-Fa-f]{4,6})>"));
            for (auto m = kEscaped.match(text); m.hasMatch(); m = kEscaped.match(text))
                text.replace(
                    m.capturedStart(), m.capturedLength(),
                    QString::fromUcs4(
                        std::array<char32_t, 1>{char32_t(m.captured(1).toUInt(nullptr, 16))}.data(),
                        1));
            read[file].push_back({text});
        } else if (field == u"Format" && !read[file].empty()) {
            read[file].back().format = value;
        } else if (field == u"Content" && !read[file].empty()) {
            read[file].back().gs1 |= value.contains(u"GS1");
        }
    }
    // ZXingReader 1.4 misses DataMatrix symbols drawn without smoothing; dmtxread (libdmtx)
    // reads them, FNC1 shown as the GS character, so GS1 data starts with one.
    for (const QString& image : images) {
        if (!read[image].empty()) continue;
        // It fails when it finds nothing, which the caller then tells.
        QProcess dmtx;
        dmtx.start(QStringLiteral("dmtxread"), {"-N1", "-m", "5000", "-G", "29", image});
        dmtx.waitForFinished(60000);
        const QString text = QString::fromUtf8(dmtx.readAllStandardOutput());
        if (text.isEmpty()) continue;
        const bool gs1 = text.startsWith(QChar(0x1D));
        read[image].push_back({gs1 ? text.mid(1) : text, QStringLiteral("DataMatrix"), gs1});
    }
    return read;
}

// A roll template and whether its symbol field holds a GS1-128 symbol of the demo's long
// element strings at 203 dpi.
struct Roll {
    const char* name;
    double width;
    double height;
    bool holdsGs1128;
};
constexpr Roll kRolls[] = {{"卷标 40×30毫米", 40, 30, false}, {"卷标 50×30毫米", 50, 30, true},
                           {"卷标 60×40毫米", 60, 40, true},  {"卷标 100×50毫米", 100, 50, true},
                           {"二维码 50×50", 50, 50, true},    {"DataMatrix 40×40", 40, 40, true}};

class LabelTemplatesTest : public AdminProgramTest {
protected:
    void SetUp() override {
        AdminProgramTest::SetUp();
        const AdminRun demo = Admin({"create-demo", "--db", Location(), "--barcodes", "72"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        ormalind::CreateDemoGs1Barcodes(Db());
        // Templates of a user: a QR Code and a DataMatrix in place of the rule's symbology.
        const QString symbolOnly = QStringLiteral(
            R"({"page":{"kind":"roll","width":%1,"height":%2},"fields":[)"
            R"({"kind":"symbol","symbol":"%3","x":2,"y":2,"width":%4,"height":%5,"font":0,"align":"center"},)"
            R"({"kind":"column","column":"stockName","x":2,"y":%6,"width":%4,"height":4,"font":8,"align":"left","caption":true}]})");
        Db().Execute(
            "INSERT INTO LabelTemplate (cName, cDefinition) VALUES (?, ?)",
            {"二维码 50×50", symbolOnly.arg(50).arg(50).arg("qr").arg(46).arg(40).arg(44)});
        Db().Execute("INSERT INTO LabelTemplate (cName, cDefinition) VALUES (?, ?)",
                     {"DataMatrix 40×40",
                      symbolOnly.arg(40).arg(40).arg("datamatrix").arg(36).arg(30).arg(34)});
    }

    // Two barcodes of every rule, without those of the GS1-128 rule for a roll too narrow for
    // them.
    static QString ConditionFor(const Roll& roll) {
        return roll.holdsGs1128 ? kTwoOfEachRule
                                : kTwoOfEachRule + " AND InventoryBarCodeSet.cRuleId <> 'DM06'";
    }
    std::vector<Stored> StoredOf(const QString& condition) {
        std::vector<Stored> stored;
        for (auto rs = Db().Query("SELECT cBarCode, cRuleId FROM InventoryBarCodeSet WHERE " +
                                  condition + " ORDER BY cBarCode");
             !rs->Eof(); rs->MoveNext())
            stored.push_back({rs->Value(0).toString(), rs->Value(1).toString()});
        return stored;
    }

    // The stored barcode a symbol gives back: its text, or a GS1 symbol's element string read
    // through the scan parser by the rule of the barcode.
    QString StoredOfScan(const Read& read, const QString& ruleId) {
        if (!read.gs1) return read.text;
        ormalind::ServiceRoot root;
        root.Init(QDate(2024, 6, 15), Db());
        const auto rule = root.GetRuleManager()->LoadRule(ruleId);
        const QString prefix = read.format == u"DataMatrix" ? "]d2"
                               : read.format == u"QRCode"   ? "]Q3"
                                                            : "]C1";
        QString text = read.text;
        try {
            text = ormalind::StoredTextOfScan(*rule, prefix + read.text);
        } catch (const ComponentError& e) {
            ADD_FAILURE() << read.text.toStdString() << ": " << e.Description().toStdString();
        }
        root.Terminate();
        return text;
    }

    // Image i shows exactly one symbol, of the i-th barcode.
    void ExpectLabels(const QStringList& images, const std::vector<Stored>& stored,
                      const std::string& what) {
        ASSERT_EQ(images.size(), int(stored.size())) << what;
        const auto read = ReadImages(images);
        for (int i = 0; i < images.size(); ++i) {
            const auto found = read.find(images[i]);
            if (found == read.end() || found->second.size() != 1) {
                ADD_FAILURE() << what << ": label " << i + 1 << " of "
                              << stored[i].text.toStdString() << " not read once";
                continue;
            }
            EXPECT_EQ(StoredOfScan(found->second.front(), stored[i].ruleId).trimmed(),
                      stored[i].text.trimmed())
                << what << ", label " << i + 1;
        }
    }

    // The renderer takes whole dots a millimetre: 8 for 203 dpi, 12 for 300 dpi.
    QStringList RenderZpl(const QString& zpl, const Roll& roll, int dpi) {
        const QString prefix = folder.filePath(QFileInfo(zpl).completeBaseName());
        ProgramOutput("node",
                      {TESSARIN_RENDER_ZPL, TESSARIN_ZPL_MODULES, zpl, QString::number(roll.width),
                       QString::number(roll.height), QString::number(dpi == 300 ? 12 : 8), prefix});
        QStringList images;
        for (int i = 1; QFileInfo::exists(QStringLiteral("%1-%2.png").arg(prefix).arg(i)); ++i)
            images << QStringLiteral("%1-%2.png").arg(prefix).arg(i);
        return images;
    }

    QTemporaryDir folder;
};
TESSARIN_INSTANTIATE_BACKENDS(LabelTemplatesTest);

TEST_P(LabelTemplatesTest, ZplOfEveryRollTemplateAtBothResolutionsScansBackAsTheStoredBarcodes) {
    int file = 0;
    for (const Roll& roll : kRolls) {
        const std::vector<Stored> stored = StoredOf(ConditionFor(roll));
        ASSERT_GE(stored.size(), 8u);
        for (int dpi : {203, 300}) {
            const QString zpl = folder.filePath(QStringLiteral("roll%1.zpl").arg(++file));
            const AdminRun run =
                Admin({"labels", "--db", Location(), "--where", ConditionFor(roll), "--template",
                       roll.name, "--format", "zpl", "--dpi", QString::number(dpi), "--out", zpl});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            ExpectLabels(RenderZpl(zpl, roll, dpi), stored,
                         std::string(roll.name) + " " + std::to_string(dpi) + " dpi");
        }
    }
}

TEST_P(LabelTemplatesTest, PdfAndPngOfRollTemplatesScanBackAsTheStoredBarcodes) {
    int file = 0;
    for (const Roll& roll : kRolls) {
        const std::vector<Stored> stored = StoredOf(ConditionFor(roll));
        const QString base = folder.filePath(QStringLiteral("roll%1").arg(++file));
        const AdminRun pdf = Admin({"labels", "--db", Location(), "--where", ConditionFor(roll),
                                    "--template", roll.name, "--out", base + ".pdf"});
        ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
        QTemporaryDir pages;
        ExpectLabels(RenderedPages(base + ".pdf", pages), stored, std::string(roll.name) + " PDF");
        const AdminRun png =
            Admin({"labels", "--db", Location(), "--where", ConditionFor(roll), "--template",
                   roll.name, "--format", "png", "--dpi", "300", "--out", base + ".png"});
        ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
        QStringList images{base + ".png"};
        for (size_t i = 2; i <= stored.size(); ++i)
            images << QStringLiteral("%1-%2.png").arg(base).arg(i);
        ExpectLabels(images, stored, std::string(roll.name) + " PNG");
    }
}

TEST_P(LabelTemplatesTest, TheA4SheetTemplateScansBackFromPdfAndPng) {
    // zbarimg reads every symbol of a page: the linear ones and QR Code.
    const QString condition =
        kTwoOfEachRule + " AND InventoryBarCodeSet.cRuleId NOT IN ('DM06', 'DM07')";
    QStringList expected;
    for (const Stored& s : StoredOf(condition)) expected << s.text;
    ASSERT_GE(expected.size(), 6);
    const QString pdf = folder.filePath("sheet.pdf");
    const AdminRun run = Admin({"labels", "--db", Location(), "--where", condition, "--template",
                                "A4 3×8 (70×37毫米)", "--out", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList decoded = DecodedSymbols(pdf);
    decoded.sort();
    EXPECT_EQ(decoded, expected);
    const QString png = folder.filePath("sheet.png");
    const AdminRun image =
        Admin({"labels", "--db", Location(), "--where", condition, "--template",
               "A4 3×8 (70×37毫米)", "--format", "png", "--dpi", "300", "--out", png});
    ASSERT_EQ(image.exitCode, 0) << image.err.toStdString();
    QStringList fromImage;
    for (const QString& line : QString::fromUtf8(ProgramOutput("zbarimg", {"-q", "--raw", png}))
                                   .split(u'\n', Qt::SkipEmptyParts))
        fromImage << line;
    fromImage.sort();
    EXPECT_EQ(fromImage, expected);
}

// A symbol that does not fit its field at one printer dot a module is refused before anything
// is written: no label goes out without its symbol.
TEST_P(LabelTemplatesTest, ASymbolTooWideForItsFieldIsRefusedAndNothingIsWritten) {
    const QString zpl = folder.filePath("narrow.zpl");
    const AdminRun run =
        Admin({"labels", "--db", Location(), "--where", "InventoryBarCodeSet.cRuleId = 'DM06'",
               "--template", "卷标 40×30毫米", "--format", "zpl", "--out", zpl});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(LastLine(run.err).contains("的符号放不进标签模板“卷标 40×30毫米”的符号字段"))
        << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(zpl));
}

TEST_P(LabelTemplatesTest, AnUnknownTemplateOrFormatIsRefusedNamingWhatIsThere) {
    const AdminRun unknown = Admin({"labels", "--db", Location(), "--template", "没有的模板",
                                    "--out", folder.filePath("x.pdf")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(LastLine(unknown.err).contains("没有名为“没有的模板”的标签模板"));
    EXPECT_TRUE(LastLine(unknown.err).contains("卷标 100×50毫米、DataMatrix 40×40、二维码 50×50"))
        << unknown.err.toStdString();
    const AdminRun format =
        Admin({"labels", "--db", Location(), "--format", "bmp", "--out", folder.filePath("x.bmp")});
    EXPECT_EQ(format.exitCode, 1);
    EXPECT_TRUE(LastLine(format.err).contains("标签格式“bmp”不正确")) << format.err.toStdString();
}

}  // namespace
}  // namespace tessarin::test
