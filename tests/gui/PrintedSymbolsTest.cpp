// Barcode symbols in a printed list: drawn above the texts of the "条形码" column, in the
// symbology of each barcode's rule, and read back by a decoder that is not ours.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "gui/QtPrintControl.h"
#include "gui/printing/PrintSettings.h"
#include "print/clsPrintItf.h"
#include "support/ScriptedUi.h"
#include "support/SymbolReader.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

class PrintedSymbolsTest : public ::testing::Test {
protected:
    PrintedSymbolsTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        title.Caption = QStringLiteral("条 码 清 单");
        title.Width = 4000;
        title.Height = 375;
        grid.SetCols(3);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        const QStringList captions = {"序号", "条形码", "存货编码"};
        for (int c = 0; c < 3; ++c) grid.SetTextMatrix(0, c, captions[c]);
        int row = 1;
        for (const QString& text : barcodes) {
            grid.AddItem(QStringLiteral("%1\t%2\t0100%1").arg(row++).arg(text));
        }
        grid.SetColWidth(0, 500);
        grid.SetColWidth(1, 1200);  // too narrow for most symbols: the print widens it
        grid.SetColWidth(2, 1500);
        printer.BindControls(&title, &grid, &control, nullptr);
        // The list knows each barcode's rule; here one is of a Code 39 rule.
        control.SetBarcodeTypeOf([](const QString& text) {
            return text == u"CODE39-7" ? QStringLiteral("Code 39") : QString();
        });
    }
    ~PrintedSymbolsTest() override { gui::QtPrintControl::SetOutputFolder(QString()); }

    QString Print() {
        gui::QtPrintControl::SetOutputFolder(dir.path());
        printer.Doprint();
        return gui::QtPrintControl::LastOutputFile();
    }

    const QStringList barcodes = {"9501101530003", "0001P22072000001",  "CODE39-7",
                                  "96385074",      "010068 黑色 L0002", "15400141288763"};
    QTemporaryDir settingsDir;
    QTemporaryDir dir;
    controls::Label title{QStringLiteral("Label1")};
    controls::Grid grid{QStringLiteral("sgBarCode")};
    ScriptedUi ui;
    gui::QtPrintControl control{ui};
    clsPrintItf printer;
};

TEST_F(PrintedSymbolsTest, EveryBarcodeOfThePrintScansBackAndItsTextStays) {
    const QString pdf = Print();
    KeepBeside(pdf, QStringLiteral("printed-symbols.pdf"));
    QStringList decoded = DecodedSymbols(pdf);
    QStringList expected = barcodes;
    decoded.sort();
    expected.sort();
    EXPECT_EQ(decoded, expected);
    const QString text = PdfText(pdf);
    for (const QString& barcode : barcodes)
        EXPECT_TRUE(text.contains(QString(barcode).remove(u' '))) << barcode.toStdString();
}

TEST_F(PrintedSymbolsTest, TheSettingSwitchesSymbolsOff) {
    QSettings(gui::kPrintSettingsOrganisation, gui::kPrintSettingsApplication)
        .setValue("Print/BarcodeSymbols", false);
    grid.SetColWidth(1, 2400);  // without symbols the column keeps its width: room for the text
    const QString pdf = Print();
    EXPECT_TRUE(DecodedSymbols(pdf).isEmpty());
    EXPECT_TRUE(PdfText(pdf).contains("9501101530003"));
}

}  // namespace
}  // namespace tessarin::test
