// A long barcode list tells the user how far its reading has come, on both backends.
#include <gtest/gtest.h>

#include "barcodes/frmInventoryBarCodeList.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "entry/clsTessarin.h"
#include "ormalind/BarCodeTable.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

namespace tessarin::test {

class ListLoadProgress : public DemoAccountTest {
protected:
    int DemoBarcodeCount() const override { return 2500; }
    ScriptedUi ui;
    TestComponent component{ui};
};

TEST_P(ListLoadProgress, ReadingTheListAndRefreshingItShowTheWorkWhileTheRowsAreCounted) {
    ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    int rows = 0;
    ui.OnShow<frmInventoryBarCodeList>([&](frmInventoryBarCodeList& w) {
        rows = w.sgBarCodes.Rows() - 1;
        EXPECT_EQ(ui.WorkEnded(), 1);
        w.DispatchButton(QStringLiteral("tlbRefresh"));
        EXPECT_EQ(ui.WorkEnded(), 2);
        w.DispatchButton(QStringLiteral("tlbExit"));
    });
    component.ShowBarCodeManageWindow(Login());
    // The rows are counted, not read: the grid has them all, its first page read.
    EXPECT_GE(rows, 2500);
    const auto& shown = ui.WorkShown();
    ASSERT_EQ(shown.size(), 2u);  // once per reading, before its count
    for (const auto& [text, done] : shown) {
        EXPECT_EQ(text, "正在读取条码……");
        EXPECT_EQ(done, 0);
    }
}

// Work over the whole list walks its rows in their order as the grid shows them, and stops
// when told.
TEST_P(ListLoadProgress, EveryRowIsVisitedInTheListsOrderUntilTheVisitStops) {
    ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    QStringList visited, shown;
    int stoppedAt = 0;
    ui.OnShow<frmInventoryBarCodeList>([&](frmInventoryBarCodeList& w) {
        const int col = w.Col(barcodes::kColBarCode);
        for (int r = 1; r < w.sgBarCodes.Rows(); ++r) shown << w.sgBarCodes.TextMatrix(r, col);
        w.VisitListRows([&](int row, const controls::GridCells::RowTexts& texts) {
            EXPECT_EQ(row, visited.size() + 1);
            visited << texts.Text(col);
            return true;
        });
        w.VisitListRows([&](int row, const controls::GridCells::RowTexts&) {
            stoppedAt = row;
            return row < 10;
        });
        w.DispatchButton(QStringLiteral("tlbExit"));
    });
    component.ShowBarCodeManageWindow(Login());
    ASSERT_GE(visited.size(), 2500);
    EXPECT_EQ(visited, shown);
    QStringList stored;
    for (auto rs = Db().Query(
             QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet ORDER BY cBarCode"));
         !rs->Eof(); rs->MoveNext())
        stored << rs->Value(0).toString().trimmed();
    EXPECT_EQ(visited, stored);
    EXPECT_EQ(stoppedAt, 10);
}

TESSARIN_INSTANTIATE_BACKENDS(ListLoadProgress);

}  // namespace tessarin::test
