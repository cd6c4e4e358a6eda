// The demo account's barcode list printed and put on label sheets as a scanner reads them:
// every symbol decoded by a reader that is not ours gives back a barcode of the list, each
// one once, in the symbology of its rule.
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
#include "support/SymbolReader.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// The demo account's first barcodes take every rule that stock items are assigned, so the
// list shows every symbology on a few pages.
constexpr int kBarcodes = 72;

class ListSymbolsTest : public ::testing::Test {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session{kBarcodes};
};

// The symbologies of the rules that the stored barcodes follow.
QStringList StoredSymbologies(db::Connection& connection) {
    QStringList types;
    for (auto rs = connection.Query(QStringLiteral(
             "SELECT DISTINCT BarCodeRule.barCodeType FROM InventoryBarCodeSet JOIN BarCodeRule"
             " ON BarCodeRule.ruleId = InventoryBarCodeSet.cRuleId ORDER BY 1"));
         !rs->Eof(); rs->MoveNext())
        types << rs->Value(0).toString();
    return types;
}

QStringList Sorted(QStringList texts) {
    // The list is a by-value copy, so the caller's stays as it was. Duplicates survive sorting: A,
    // A, B does not equal A, B, so a symbol printed twice fails as surely as a missing one.
    texts.sort();
    return texts;
}

TEST_F(ListSymbolsTest, ThePrintedListAndItsLabelSheetScanBackAsTheListsBarcodes) {
    ASSERT_EQ(StoredSymbologies(session.Connection()),
              (QStringList{"Code 128", "EAN-13", "自定义条码"}));
    const QString labels = session.OutputFolder() + QStringLiteral("/labels.pdf");
    const auto [shown, printed] = PrintListPreviewAndLabels(
        component, session, QStringLiteral("PrintPreviewDialog-symbols"), labels);

    ASSERT_GT(shown.size(), 50);
    KeepBeside(printed, QStringLiteral("frmInventoryBarCodeList-symbols.pdf"));
    EXPECT_EQ(Sorted(DecodedSymbols(printed)), Sorted(shown));
    KeepBeside(labels, QStringLiteral("labels.pdf"));
    EXPECT_EQ(Sorted(DecodedSymbols(labels)), Sorted(shown));
    const QString firstPage =
        CommandOutput(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                       QStringLiteral("1"), QStringLiteral("-singlefile"), labels,
                       session.OutputFolder() + QStringLiteral("/labels-page")});
    KeepBeside(session.OutputFolder() + QStringLiteral("/labels-page.png"),
               QStringLiteral("labels-page.png"));
}

}  // namespace
}  // namespace tessarin::test
