// The history window in real windows: opened from the barcode list with Ctrl+H for the barcode
// just retired or reused there, and from the host with its filter; printed and exported.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "history/frmBarCodeHistory.h"
#include "host/StandInLogin.h"
#include "ormalind/HistoryEvent.h"
#include "support/Backends.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

constexpr int kTime = 0;  // the grid view's columns, the fixed one aside
constexpr int kAction = 1;
constexpr int kBarCode = 2;
constexpr int kUser = 5;
constexpr int kWindow = 8;

// Each TEST_P below runs once for every backend, with a demo session of its own on it. The windows
// are driven inside WhenFormShown and closed there, and the results are compared after the opening
// call has returned.
class HistoryWindowTest : public ::testing::TestWithParam<TestBackend> {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session{GetParam()};
};
// Without this the tests would have no parameter to run with.
TESSARIN_INSTANTIATE_BACKENDS(HistoryWindowTest);

// Takes the view's row number, which leaves out the caption row, and gives the texts in the order
// of cols, so a row can be compared with one list.
QStringList Row(gui::GridView* grid, int row, std::initializer_list<int> cols) {
    QStringList texts;
    for (int col : cols) texts << grid->model()->index(row, col).data().toString();
    return texts;
}

TEST_P(HistoryWindowTest, TheListShowsTheSelectedBarcodesEventsNewestFirstAndPrintsThem) {
    const QString user = session.Login().AccountInfo().UserName();
    // Filled while the windows are open and compared when they are gone.
    QString barCode, done, pdf;
    QStringList newest, oldest;
    int rows = 0;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        ClickCell(grid, 1, 1);  // the first barcode (grid rows and columns)
        // Grid cell (1, 1) is the model's (0, 0), because the model leaves out the caption row and
        // the fixed column.
        barCode = grid->model()->index(0, 0).data().toString();
        // Whichever of 封存 and 重用 the row offers.
        QWidget* retire = VisibleButton(&list, "tlbAbandon");
        ASSERT_NE(retire, nullptr);
        // Settled before the click, since retiring or reusing may change which button is enabled.
        done = retire->isEnabled() ? QStringLiteral("封存") : QStringLiteral("重用");
        QTest::mouseClick(retire->isEnabled() ? retire : VisibleButton(&list, "tlbReuse"),
                          Qt::LeftButton);
        // Has to be in place before Ctrl+H, as the history window opens during that key press.
        WhenFormShown(QStringLiteral("frmBarCodeHistory"), [&](gui::FormView& history) {
            EXPECT_EQ(history.windowTitle(), QStringLiteral("条码历史"));
            gui::GridView* events = history.GridOf(QStringLiteral("sgHistory"));
            ASSERT_NE(events, nullptr);
            rows = events->model()->rowCount();
            newest = Row(events, 0, {kAction, kBarCode, kUser, kWindow});
            // Newest first puts the barcode's creation in the last row.
            oldest = Row(events, rows - 1, {kAction, kBarCode, kUser, kWindow});
            EXPECT_FALSE(events->model()->index(0, kTime).data().toString().isEmpty());
            // Opened for one barcode, the window has no use for its filter field and hides it.
            EXPECT_FALSE(history.WidgetOf(QStringLiteral("txtBarCode"))->isVisible());
            Screenshot(&history, QStringLiteral("frmBarCodeHistory"));
            QTest::keyClick(events, Qt::Key_P, Qt::ControlModifier);  // 打印, headless into a PDF
            // The control keeps only the last output file, so it is asked right after printing.
            pdf = gui::QtPrintControl::LastOutputFile();
            QTest::keyClick(events, Qt::Key_F4, Qt::ControlModifier);
        });
        QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    ASSERT_FALSE(barCode.isEmpty());
    // One event from creating the demo barcodes and one from the click above, so the list shows
    // the events of this barcode alone.
    EXPECT_EQ(rows, 2);
    // The new event carries the user logged in and the caption of the window it came from; the
    // oldest one carries those of the demo data.
    EXPECT_EQ(newest, (QStringList{done, barCode, user, QStringLiteral("条码列表")}));
    EXPECT_EQ(oldest, (QStringList{QStringLiteral("批量生成"), barCode, QStringLiteral("演示"),
                                   QStringLiteral("演示账套")}));
    const QString printed = PdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("条码历史"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(barCode)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(done));
}

TEST_P(HistoryWindowTest, TheHostsWindowFiltersAllEventsAndExportsThem) {
    QString barCode;
    QStringList shown, refusal;
    int all = 0;
    const QString workbook = session.OutputFolder() + QStringLiteral("/条码历史.xlsx");
    // The folder must exist before the export writes its workbook into it.
    QDir().mkpath(session.OutputFolder());
    WhenFormShown(QStringLiteral("frmBarCodeHistory"), [&](gui::FormView& history) {
        gui::GridView* events = history.GridOf(QStringLiteral("sgHistory"));
        ASSERT_NE(events, nullptr);
        // Counted before any filter is set. It equals the number of barcodes, because each has
        // just its creation event so far.
        all = events->model()->rowCount();
        // Taken from the middle, so that a filter which merely kept the first or the last row
        // would be noticed.
        barCode = events->model()->index(all / 2, kBarCode).data().toString();
        QWidget* box = history.WidgetOf(QStringLiteral("txtBarCode"));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        TypeText(box, barCode);
        // Enter in the field applies the filter, and the loop below then finds a single row.
        QTest::keyClick(box, Qt::Key_Return);
        for (int r = 0; r < events->model()->rowCount(); ++r)
            shown << Row(events, r, {kAction, kBarCode}).join(u' ');
        Screenshot(&history, QStringLiteral("frmBarCodeHistory-filter"));
        // Exported while the filter is on; the workbook is looked into after the window has
        // closed.
        ExportThroughOutputButton(&history, workbook);

        // A date that is none is refused in a box and the list stays as it was.
        QWidget* from = history.WidgetOf(QStringLiteral("txtFrom"));
        ASSERT_NE(from, nullptr);
        QTest::mouseClick(from, Qt::LeftButton);
        // Has the right shape but a month 13, so the refusal must come from the value as well as
        // from the pattern.
        TypeText(from, QStringLiteral("2024-13-01"));
        QString text;
        // Prepared before F5, because the box holds up the key press until it is answered. Its
        // message ends up in text.
        AnswerBox(QStringLiteral("确定"), &text);
        QTest::keyClick(from, Qt::Key_F5);
        // Still one row: the refused query leaves the result of the barcode filter in place.
        refusal << text << QString::number(events->model()->rowCount());
        QTest::keyClick(events, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeHistoryWindow(session.Login());
    EXPECT_EQ(all, DemoSession::kBarcodes);
    EXPECT_EQ(shown, QStringList{QStringLiteral("批量生成 ") + barCode});
    EXPECT_EQ(refusal, (QStringList{QStringLiteral("日期'2024-13-01'不是 yyyy-mm-dd 格式的日期"),
                                    QStringLiteral("1")}));
    const QStringList cells = WorkbookCells(workbook);
    // The cells are joined with a bar so that one search covers the whole workbook, wherever the
    // barcode stands.
    EXPECT_TRUE(cells.join(u'|').contains(barCode)) << cells.join(u'|').toStdString();
    EXPECT_TRUE(cells.join(u'|').contains(QStringLiteral("修改内容")))
        << cells.join(u'|').left(300).toStdString();
}

// Labels written from the list's 输出 are in the history of each barcode printed.
TEST_P(HistoryWindowTest, LabelsWrittenFromTheListAreRecordedForEachBarcode) {
    QDir().mkpath(session.OutputFolder());
    // The helper drives the list, its preview and the label file, and also returns the barcodes
    // shown.
    const ListOutputs outputs =
        PrintListPreviewAndLabels(component, session, QStringLiteral("PrintPreviewDialog-history"),
                                  session.OutputFolder() + QStringLiteral("/标签.pdf"));
    ASSERT_EQ(outputs.shown.size(), DemoSession::kBarcodes);
    // The values are bound in the order of the question marks: the action, then the user. Events
    // of other kinds, such as the creation, are left out.
    auto rs = session.Connection().Query(
        QStringLiteral("SELECT count(DISTINCT cBarCode), count(*) FROM BarCodeHistory"
                       " WHERE iAction = ? AND cUser = ?"),
        {int(ormalind::HistoryAction::LabelPrint), session.Login().AccountInfo().UserName()});
    EXPECT_EQ(rs->Value(0).toInt(), DemoSession::kBarcodes);
    // Both counts are needed. The distinct one shows that no barcode was missed, the plain one
    // that none was recorded twice: one label counted double would leave the first unchanged and
    // raise this one by 1.
    EXPECT_EQ(rs->Value(1).toInt(), DemoSession::kBarcodes);
}

// The count above the list shows whole and beside the title, not under it: the longest the
// host's window writes, and that of one long GS1 barcode's history.
TEST(HistoryWindowCount, TheCountShowsWholeBesideTheTitle) {
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    // The text is built from the window's own limit, so the check follows when that limit changes.
    const QString longest = QStringLiteral("最近的%1个事件（还有更早的，请缩小查询范围）")
                                .arg(frmBarCodeHistory::kMostEvents);
    const QString barCode = QStringLiteral("06901234560039231123281121  L231123300000001");
    // The measures are in pixels: what the text needs in the label's font against what the label
    // offers.
    struct Shown {
        QString text;
        int needed = 0, width = 0;
        bool besideTitle = false;
    };
    // Opens the window for a barcode, or for none as a host does, measures the label and closes
    // the window. With longestText given, that text is measured in place of the one shown, since
    // the demo data need not bring up the longest.
    const auto shownCount = [&](const QString& forBarCode, const QString& longestText) {
        Shown shown;
        WhenFormShown(QStringLiteral("frmBarCodeHistory"), [&](gui::FormView& history) {
            auto* count = qobject_cast<QLabel*>(history.WidgetOf(QStringLiteral("lblCount")));
            auto* title = history.WidgetOf(QStringLiteral("Label1"));
            ASSERT_NE(count, nullptr);
            ASSERT_NE(title, nullptr);
            shown.text = count->text();
            shown.needed = count->fontMetrics().horizontalAdvance(
                longestText.isEmpty() ? count->text() : longestText);
            // The contents rectangle leaves out the label's frame, where no text is drawn.
            shown.width = count->contentsRect().width();
            // Both rectangles are brought into the window's coordinates, as two widgets can only
            // be compared in a common parent's.
            const QRect titleRect(title->mapTo(&history, QPoint()), title->size());
            const QRect countRect(count->mapTo(&history, QPoint()), count->size());
            shown.besideTitle = !titleRect.intersects(countRect);
            QTest::keyClick(&history, Qt::Key_F4, Qt::ControlModifier);
        });
        frmBarCodeHistory window(component.Context());
        // The form must know its barcode before it is shown. ShowModal returns once the handler
        // above has closed the window, so shown is filled by then.
        window.InitForm(session.Login(), forBarCode);
        window.ShowModal();
        return shown;
    };
    const Shown all = shownCount({}, longest);
    EXPECT_LE(all.needed, all.width);
    EXPECT_TRUE(all.besideTitle);
    const Shown one = shownCount(barCode, {});
    // The barcode is none of the demo's, so its history is empty and the count reads 0.
    EXPECT_EQ(one.text, QStringLiteral("条形码'%1'：0个事件").arg(barCode));
    EXPECT_LE(one.needed, one.width);
    EXPECT_TRUE(one.besideTitle);
}

}  // namespace
}  // namespace tessarin::test
