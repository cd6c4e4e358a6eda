// A barcode list of hundreds of thousands of rows in the real window: its first rows at once,
// the count going on while the window runs, the last row reached and deleted; and the progress
// of work that never returns to the event loop showing all the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>
#include <QThread>

#include "common/Ui.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

constexpr int kAdded = 200000;

// The rows added after the demo's barcodes in key order: Z0000001 ... Z0200000, each a copy
// of the first demo barcode's stock item, in one plain statement.
void AddBarcodes(db::Connection& db) {
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO InventoryBarCodeSet (cBarCode, cInvCode, cInvName, cInvCCode, "
                   "cInvCName, cInvStd, cAssUnit, dCreateDate, bAbandon, cRuleId, cAssignId) "
                   "SELECT 'Z' || substr('0000000' || i, -7), s.cInvCode, s.cInvName, "
                   "s.cInvCCode, s.cInvCName, s.cInvStd, s.cAssUnit, s.dCreateDate, 0, s.cRuleId, "
                   "s.cAssignId FROM n, (SELECT * FROM InventoryBarCodeSet ORDER BY cBarCode "
                   "LIMIT 1) AS s")
                   .arg(kAdded));
}

int StoredCount(db::Connection& db) {
    auto rs = db.Query(QStringLiteral("SELECT count(*) FROM InventoryBarCodeSet"));
    return rs->Value(0).toInt();
}

QString CountText(int rows) {
    return QStringLiteral("共 %1 条").arg(rows);
}

TEST(LongListWindow, ShowsItsFirstRowsWhileCountingThenReachesAndDeletesTheLastRow) {
    constexpr int kBarCodeCol = 1;
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    AddBarcodes(session.Connection());
    const int total = StoredCount(session.Connection());
    ASSERT_GT(total, kAdded);
    int rowsAtFirst = 0;
    QString countAtFirst, countAtEnd, lastShown, afterDelete, countAfterDelete, question,
        afterRefresh;
    bool refreshedBack = false;
    int lastRow = 0;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        auto* count = qobject_cast<QLabel*>(list.WidgetOf(QStringLiteral("lblRowCount")));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(count, nullptr);
        rowsAtFirst = grid->Model().Rows() - 1;
        countAtFirst = count->text();
        EXPECT_FALSE(grid->Model().TextMatrix(1, kBarCodeCol).isEmpty());
        ASSERT_TRUE(WaitUntil([&] { return count->text() == CountText(total); }));
        countAtEnd = count->text();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        lastRow = grid->Model().Row();
        lastShown = grid->Model().TextMatrix(lastRow, kBarCodeCol);
        AnswerBox(QStringLiteral("是"), &question);
        QTest::keyClick(grid, Qt::Key_Delete);
        afterDelete = grid->Model().TextMatrix(grid->Model().Row(), kBarCodeCol);
        countAfterDelete = count->text();
        // 刷新 reads the list anew: the cursor comes back to its row once the count gets there.
        QTest::mouseClick(VisibleButton(&list, "tlbRefresh"), Qt::LeftButton);
        refreshedBack = WaitUntil([&] {
            return count->text() == CountText(total - 1) && grid->Model().Row() == total - 1;
        });
        afterRefresh = grid->Model().TextMatrix(grid->Model().Row(), kBarCodeCol);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());

    // The first rows came before the count was done, the window saying it still counts.
    ASSERT_GT(rowsAtFirst, 0);
    if (rowsAtFirst < total)
        EXPECT_TRUE(countAtFirst.startsWith(QStringLiteral("正在统计…")))
            << countAtFirst.toStdString();
    else
        EXPECT_EQ(countAtFirst, CountText(total));
    EXPECT_EQ(lastRow, total);
    EXPECT_EQ(lastShown, QStringLiteral("Z0200000"));
    EXPECT_EQ(question, QStringLiteral("确实要删除条形码'Z0200000'?"));
    EXPECT_EQ(afterDelete, QStringLiteral("Z0199999"));
    EXPECT_EQ(countAfterDelete, CountText(total - 1));
    EXPECT_EQ(StoredCount(session.Connection()), total - 1);
    EXPECT_TRUE(refreshedBack);
    EXPECT_EQ(afterRefresh, QStringLiteral("Z0199999"));
}

// Work that tells its progress from inside a read, never running the event loop, still shows
// the dialog with what it has read.
TEST(LongListWindow, TheProgressOfWorkThatNeverReturnsToTheEventLoopAppears) {
    gui::QtUi ui;
    GuiComponent component{ui};
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QProgressDialog* shown = nullptr;
    for (int told = 0; !shown && told < 20000; ++told) {
        ui.ShowWork(QStringLiteral("正在读取条码……"), told);
        QThread::msleep(2);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("WorkProgress") && w->isVisible())
                shown = qobject_cast<QProgressDialog*>(w);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->labelText().startsWith(QStringLiteral("正在读取条码……已读 ")))
        << shown->labelText().toStdString();
    ui.EndWork();
}

}  // namespace
}  // namespace tessarin::test
