// The barcode list's columns in the real window: wide enough for their captions and usual
// texts, a cut cell's whole text in its tip, a border dragged with the mouse and a border
// double-clicked to fit the longest text shown, the widths kept for the next opening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

constexpr int kBarCodeCol = 1;
constexpr int kNameCol = 3;
constexpr int kMadeDateCol = 9;

class ListColumnsTest : public ::testing::Test {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

// Whether every cell of the column shown on screen holds its whole text.
bool ShowsWhole(gui::GridView* grid, int col) {
    const QFontMetrics metrics(grid->font());
    for (int r = 1; r < grid->Model().Rows(); ++r) {
        const QRect cell = grid->CellRect(r, col);
        if (cell.isEmpty() || !grid->viewport()->rect().intersects(cell)) continue;
        if (metrics.horizontalAdvance(grid->Model().TextMatrix(r, col)) + 6 > cell.width())
            return false;
    }
    return true;
}

// The tip the cell shows when the mouse rests on it, empty when none.
QString TipOf(gui::GridView* grid, int row, int col) {
    const QRect cell = grid->CellRect(row, col);
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

// The middle of the right border of the column's header section, on the screen.
QPoint BorderOf(gui::GridView* grid, int col) {
    QHeaderView* header = grid->horizontalHeader();
    const int section = header->logicalIndexAt(grid->CellRect(1, col).center().x());
    const int edge = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
    return header->viewport()->mapToGlobal(QPoint(edge, header->height() / 2));
}

// Moves the X server's mouse to the point and then does what the xdotool words say.
void MouseAt(const QPoint& at, const QStringList& then) {
    QProcess::execute(
        QStringLiteral("xdotool"),
        QStringList{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())} +
            then);
    QApplication::processEvents();
}

// Drags the column's border by dx pixels, in two moves as a hand does.
void DragBorder(gui::GridView* grid, int col, int dx) {
    const QPoint from = BorderOf(grid, col);
    MouseAt(from, {QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                   QString::number(from.x() + dx / 2), QString::number(from.y()),
                   QStringLiteral("mousemove"), QString::number(from.x() + dx),
                   QString::number(from.y()), QStringLiteral("mouseup"), QStringLiteral("1")});
}

void DoubleClickBorder(gui::GridView* grid, int col) {
    MouseAt(BorderOf(grid, col), {QStringLiteral("click"), QStringLiteral("--repeat"),
                                  QStringLiteral("2"), QStringLiteral("1")});
}

TEST_F(ListColumnsTest, ColumnsShowTheirTextsAndKeepTheWidthsTheUserGives) {
    bool barCodesWhole = false, datesWhole = false;
    QString cutName, nameTip, dateTip;
    int dragged = 0, before = 0, fitted = 0, keptDragged = 0;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        barCodesWhole = ShowsWhole(grid, kBarCodeCol);
        datesWhole = ShowsWhole(grid, kMadeDateCol);
        dateTip = TipOf(grid, 1, kMadeDateCol);  // whole: no tip
        // The name column made narrow by dragging its border: a cut name shows its tip.
        before = grid->CellRect(1, kNameCol).width();
        DragBorder(grid, kNameCol, 30 - before);
        EXPECT_TRUE(WaitUntil([&] { return grid->CellRect(1, kNameCol).width() < before; }));
        dragged = grid->Model().ColWidth(kNameCol);
        cutName = grid->Model().TextMatrix(1, kNameCol);
        nameTip = TipOf(grid, 1, kNameCol);
        // Its border double-clicked: the column fits the longest name shown.
        DoubleClickBorder(grid, kNameCol);
        EXPECT_TRUE(WaitUntil([&] { return ShowsWhole(grid, kNameCol); }));
        fitted = grid->Model().ColWidth(kNameCol);
        DragBorder(grid, kNameCol, -20);
        EXPECT_TRUE(WaitUntil([&] { return grid->Model().ColWidth(kNameCol) < fitted; }));
        dragged = grid->Model().ColWidth(kNameCol);
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeManageWindow(session.Login());
    // The next opening shows the width the user gave last.
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        keptDragged = list.GridOf(QStringLiteral("sgBarCodes"))->Model().ColWidth(kNameCol);
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeManageWindow(session.Login());

    EXPECT_TRUE(barCodesWhole);
    EXPECT_TRUE(datesWhole);
    EXPECT_TRUE(dateTip.isEmpty()) << dateTip.toStdString();
    EXPECT_EQ(nameTip, cutName);
    EXPECT_GT(fitted, 0);
    EXPECT_GT(dragged, 0);
    EXPECT_EQ(keptDragged, dragged);
}

// 序号 stands above the row numbers as soon as the list opens, before any click.
TEST_F(ListColumnsTest, TheRowNumbersCaptionShowsFromTheStart) {
    QString caption;
    int width = 0;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        for (QLabel* label : grid->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QStringLiteral("序号")) {
                caption = label->text();
                width = label->width();
            }
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeManageWindow(session.Login());
    EXPECT_EQ(caption, QStringLiteral("序号"));
    EXPECT_GT(width, 20);
}

// The horizontal middle of the dark marks drawn in the rectangle of the grab, or -1 for none.
int InkMiddle(const QImage& image, const QRect& rect) {
    int left = -1, right = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y)
            if (qGray(image.pixel(x, y)) < 96) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return left < 0 ? -1 : (left + right) / 2;
}

// In pick mode the captions read in the cells' size, a picked row's mark stands in the middle
// of its cell, and scrolled to the right end the first column shown starts at the row numbers.
TEST_F(ListColumnsTest, CaptionsAreAsLargeAsCellsAndTheMarkIsCentred) {
    constexpr int kPickCol = 1;
    double captionPoints = 0, cellPoints = 0;
    QString mark;
    int markMiddle = -1, cellMiddle = 0, firstLeft = -1, lastRight = 0, shownWidth = 0, steps = 0;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        captionPoints = QFontInfo(grid->horizontalHeader()->font()).pointSizeF();
        cellPoints = QFontInfo(grid->font()).pointSizeF();
        const QRect cell = grid->CellRect(1, kPickCol);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(WaitUntil([&] { return !grid->Model().TextMatrix(1, kPickCol).isEmpty(); }));
        mark = grid->Model().TextMatrix(1, kPickCol);
        // Off the current cell, whose frame would be taken for ink.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->CellRect(2, kPickCol + 2).center());
        QApplication::processEvents();
        const QImage shown = grid->viewport()->grab().toImage();
        markMiddle = InkMiddle(shown, cell.adjusted(1, 1, -2, -1));
        cellMiddle = cell.center().x();
        QScrollBar* bar = grid->horizontalScrollBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
        while (bar->value() < bar->maximum() && steps++ < 100)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
        Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-right"));
        QHeaderView* header = grid->horizontalHeader();
        const int first = header->logicalIndexAt(0);
        firstLeft = header->sectionViewportPosition(first);
        const int last = header->count() - 1;
        lastRight = header->sectionViewportPosition(last) + header->sectionSize(last);
        shownWidth = header->viewport()->width();
        PressOnScreen({QStringLiteral("ctrl+F4")});
    });
    component.ShowBarCodeRefWindow(session.Login(), QString());
    EXPECT_GT(cellPoints, 0);
    EXPECT_GE(captionPoints, cellPoints);
    EXPECT_EQ(mark, QStringLiteral("√"));
    EXPECT_GE(markMiddle, 0);
    EXPECT_NEAR(markMiddle, cellMiddle, 3);
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 100);
    EXPECT_EQ(firstLeft, 0);
    EXPECT_LE(lastRight, shownWidth);  // the last column shows whole
}

}  // namespace
}  // namespace tessarin::test
