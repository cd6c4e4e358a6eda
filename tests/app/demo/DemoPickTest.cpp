// The demo host's 选取条码: its filter typed in the host window, two rows marked in the real pick
// window by mouse, 返回, and the host showing the barcodes it received.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "demo/DemoWindow.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Follows one pick from end to end: two stock codes from the database become a filter typed in the
// host window, the click on btnPick opens the list form, and the handler registered beforehand
// marks two rows and clicks 返回. What the handler sees is copied into string lists, which are
// checked against the filter and the host's list once the click has returned. The constants are
// grid columns; row 0 holds the headings, so data starts at row 1.
constexpr int kCheckCol = 1;
constexpr int kBarCodeCol = 2;
constexpr int kStockCodeCol = 3;

class DemoPickTest : public ::testing::Test {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(DemoPickTest, TwoRowsMarkedInThePickWindowComeBackToTheHost) {
    QStringList items;
    // Grouping gives two different stock codes, each with at least one barcode still in use, and
    // the ordering makes the choice the same on every run.
    for (auto rs = session.Connection().Query(QStringLiteral(
             "SELECT cInvCode FROM InventoryBarCodeSet WHERE bAbandon = 0 GROUP BY cInvCode "
             "ORDER BY cInvCode LIMIT 2"));
         !rs->Eof(); rs->MoveNext())
        items << rs->Value(0).toString();
    ASSERT_EQ(items.size(), 2);

    demo::DemoWindow window(component, session.Login(), db::demo::kCompanyName);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("filter"));
    ASSERT_NE(filter, nullptr);
    QTest::mouseClick(filter, Qt::LeftButton);
    // Both codes go into one arg call, which replaces %1 and %2 together; with chained calls, a
    // code containing a percent sign and a digit could itself be replaced.
    TypeText(filter, QStringLiteral("InventoryBarCodeSet.cInvCode = '%1' or "
                                    "InventoryBarCodeSet.cInvCode = '%2'")
                         .arg(items[0], items[1]));

    QStringList marked, stockCodes, marks;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("条形码参照"));
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        // An ASSERT in this lambda leaves only the lambda, not the test. The rest then runs with
        // an incomplete list, which the size check on marked catches before it is indexed.
        ASSERT_NE(grid, nullptr);
        const controls::Grid& g = grid->Model();
        // Three rows are the heading and two barcodes, the fewest that allow two different rows to
        // be marked.
        ASSERT_GE(g.Rows(), 3);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("选择"));
        for (int r = 1; r < g.Rows(); ++r) stockCodes << g.TextMatrix(r, kStockCodeCol);
        const int second = g.Rows() - 1;
        // The last row is marked before the first. With 6 rows, marked holds row 5 and then row 1,
        // and the host has to list them in that same order, so a result in grid order would fail
        // below.
        for (int row : {second, 1}) {
            ClickCell(grid, row, kCheckCol);
            marked << g.TextMatrix(row, kBarCodeCol);
            marks << g.TextMatrix(row, kCheckCol);
        }
        Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-pick"));
        QWidget* back = VisibleButton(&list, "tlbReturn");
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnPick")), Qt::LeftButton);

    // Taken from every data row, not only the marked two, so a filter that was ignored shows up
    // here.
    for (const QString& code : stockCodes) EXPECT_TRUE(items.contains(code)) << code.toStdString();
    EXPECT_EQ(marks, (QStringList{QStringLiteral("√"), QStringLiteral("√")}));
    ASSERT_EQ(marked.size(), 2);
    QListWidget* picked = window.PickedList();
    ASSERT_EQ(picked->count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(picked->item(i)->text().trimmed().startsWith(marked[i]))
            << picked->item(i)->text().toStdString();
    Screenshot(&window, QStringLiteral("DemoWindow-picked"));
}

}  // namespace
}  // namespace tessarin::test
