// The demo account's GS1 barcodes printed, previewed and put on label sheets: every symbol
// read by ZXingReader is a GS1 symbol of its rule's kind whose text, read by the component's
// scan parser, gives back a barcode of the list.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "ormalind/DemoGs1Barcodes.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"
#include "support/QtPrinters.h"
#include "support/SymbolReader.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/TiledZxingReader.h"

namespace tessarin::test {
namespace {

class Gs1SymbolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ormalind::CreateDemoGs1Barcodes(session.Connection());
        // The list of the GS1 barcodes alone.
        session.Connection().Execute(QStringLiteral(
            "DELETE FROM BarCodeUsage WHERE cBarCode IN (SELECT cBarCode FROM InventoryBarCodeSet"
            " WHERE cRuleId NOT IN ('DM06', 'DM07'))"));
        session.Connection().Execute(QStringLiteral(
            "DELETE FROM InventoryBarCodeSet WHERE cRuleId NOT IN ('DM06', 'DM07')"));
    }

    // The stored barcodes that the symbols give back through the scan parser, each decoded
    // text read by the rule of the symbol's kind; a symbol that is no GS1 symbol or that no rule
    // reads counts as its text.
    QStringList ReadBack(const std::vector<ReadSymbol>& symbols, int* dataMatrices) {
        ormalind::ServiceRoot root;
        root.Init(QDate(2024, 6, 15), session.Connection());
        const auto gs1128 = root.GetRuleManager()->LoadRule(QStringLiteral("DM06"));
        const auto dataMatrix = root.GetRuleManager()->LoadRule(QStringLiteral("DM07"));
        QStringList texts;
        for (const ReadSymbol& s : symbols) {
            EXPECT_TRUE(s.gs1) << s.text.toStdString();
            const auto& rule = s.format == u"DataMatrix" ? *dataMatrix : *gs1128;
            *dataMatrices += s.format == u"DataMatrix";
            QString stored = s.text;
            try {
                stored = ormalind::StoredTextOfScan(rule, s.text).trimmed();
            } catch (const ComponentError& e) {
                ADD_FAILURE() << s.text.toStdString() << ": " << e.Description().toStdString();
            }
            texts << stored;
        }
        root.Terminate();
        texts.sort();
        return texts;
    }

    // A GS1-128 symbol's text as zbarimg gives it, read back by the GS1-128 rule.
    QString Gs1128Text(const QString& text) {
        ormalind::ServiceRoot root;
        root.Init(QDate(2024, 6, 15), session.Connection());
        const auto rule = root.GetRuleManager()->LoadRule(QStringLiteral("DM06"));
        QString stored = text;
        try {
            stored = ormalind::StoredTextOfScan(*rule, QStringLiteral("]C1") + text).trimmed();
        } catch (const ComponentError& e) {
            ADD_FAILURE() << text.toStdString() << ": " << e.Description().toStdString();
        }
        root.Terminate();
        return stored;
    }

    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session{40};
};

TEST_F(Gs1SymbolsTest, PrintedListAndLabelsOfGs1RulesScanBackThroughTheScanParser) {
    const QString labels = session.OutputFolder() + QStringLiteral("/gs1-labels.pdf");
    auto [shown, printed] = PrintListPreviewAndLabels(
        component, session, QStringLiteral("PrintPreviewDialog-gs1"), labels);

    ASSERT_EQ(shown.size(), 24);
    shown.sort();
    KeepBeside(printed, QStringLiteral("frmInventoryBarCodeList-gs1.pdf"));
    KeepBeside(labels, QStringLiteral("labels-gs1.pdf"));
    for (const QString& pdf : {printed, labels}) {
        // zbarimg reads every GS1-128 symbol of a page; each gives back its barcode.
        QStringList linear;
        for (const QString& text : DecodedSymbols(pdf)) linear << Gs1128Text(text);
        linear.sort();
        QStringList ofGs1128;  // the barcodes of the GS1-128 rule, 34 characters long
        for (const QString& text : shown)
            if (text.size() == 34) ofGs1128 << text;
        EXPECT_EQ(linear, ofGs1128) << pdf.toStdString();
        // ZXingReader reads both kinds and says they carry GS1 data; it finds one DataMatrix
        // near the middle of an image, so some of those on a page may go unseen by it.
        int dataMatrices = 0;
        for (const QString& stored : ReadBack(ScannedWithZxing(pdf), &dataMatrices))
            EXPECT_TRUE(shown.contains(stored)) << stored.toStdString();
        EXPECT_GT(dataMatrices, 0) << pdf.toStdString();
    }
}

}  // namespace
}  // namespace tessarin::test
