// A long barcode list tells the user how far its reading has come, on both backends.
#include <gtest/gtest.h>

#include "barcodes/frmInventoryBarCodeList.h"
#include "barcodeserver/BarCodeTable.h"
#include "entry/clsTessarin.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"

namespace tessarin::test {

// Opens a list long enough for several progress reports, refreshes it once and closes it, while
// the scripted UI collects the reports of both readings. The collected reports are examined after
// the window call returns.
class ListLoadProgress : public DemoAccountTest {
protected:
    int DemoBarcodeCount() const override { return 2500; }
    ScriptedUi ui;
    ScopedUi scope{ui};
};

TEST_P(ListLoadProgress, ReadingTheListAndRefreshingItReportTheRowsRead) {
    ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    int rows = 0;
    ui.OnShow<frmInventoryBarCodeList>([&](frmInventoryBarCodeList& w) {
        // The title row is not a barcode, so it is left out of the count.
        rows = w.sgBarCodes.Rows() - 1;
        // The first reading has already ended when the window's script starts; the count is
        // cumulative, so the refresh brings it to 2.
        EXPECT_EQ(ui.WorkEnded(), 1);
        w.DispatchButton(QStringLiteral("tlbRefresh"));
        EXPECT_EQ(ui.WorkEnded(), 2);
        w.DispatchButton(QStringLiteral("tlbExit"));
    });
    clsTessarin().ShowBarCodeManageWindow(Login());
    // Makes sure one reading passes two report steps, without which the expectations on the first
    // two reports would mean nothing.
    ASSERT_GE(rows, 2 * ormalind::BarCodeTable::kRowsPerReport);
    const auto& shown = ui.WorkShown();
    ASSERT_GE(shown.size(), 4u);  // twice per reading
    EXPECT_EQ(shown[0].first, "正在读取条码……");
    EXPECT_EQ(shown[0].second, ormalind::BarCodeTable::kRowsPerReport);
    EXPECT_EQ(shown[1].second, 2 * ormalind::BarCodeTable::kRowsPerReport);
}

TESSARIN_INSTANTIATE_BACKENDS(ListLoadProgress);

}  // namespace tessarin::test
