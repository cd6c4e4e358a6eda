// The barcode list printed and previewed from its window: a list wider than an upright page
// prints across, its columns readable, and the preview keeps the paper and orientation the
// user chooses.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Drives the barcode list window through its print preview, its headless printing and its workbook
// export, and checks what comes out. In each test a callback is registered for the form before
// ShowBarCodeManageWindow is called. The callback works the window with clicks and keys, copies
// what it sees into locals of the test and closes the window with Ctrl+F4. The checks on the
// finished PDF, workbook or page layouts come after that call, so they depend on those locals
// having been filled by then.
class ListPrintTest : public ::testing::Test {
protected:
    gui::QtUi ui;
    // Built from ui, so ui has to stay declared above it: members are constructed in declaration
    // order and destroyed in reverse.
    GuiComponent component{ui};
    DemoSession session;
};

// Warnings of Qt's own page set-up dialog, which serves no PDF printer.
QStringList& PageSetupWarnings() {
    // A message handler is a plain function without captures, so the texts it gathers live in this
    // static list, which outlasts a single test.
    static QStringList warnings;
    return warnings;
}
// While installed this replaces the previous handler and passes nothing on, so other messages
// logged in that time are dropped.
void CatchPageSetupWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.contains(QStringLiteral("QPageSetupDialog")))
        PageSetupWarnings() << text;
}

// Clicks the preview's tool button of the action with the text, as a mouse does.
void ClickPreviewAction(QWidget* preview, const QString& text) {
    // The button is matched by its default action's text, so the caption must be exact. The first
    // match is clicked; finding none records a failure but lets the caller go on.
    for (QToolButton* button : preview->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no tool button " << text.toStdString();
}

TEST_F(ListPrintTest, TheListPreviewsAcrossAndKeepsThePaperAndOrientationChosen) {
    // The starting values are the opposite of what is expected, and the page counts start equal at
    // 0. If the preview callback never ran, the checks at the end would fail instead of passing on
    // defaults.
    QPageLayout::Orientation first = QPageLayout::Portrait, upright = QPageLayout::Landscape;
    QPageLayout chosen;
    int pagesAcross = 0, pagesUpright = 0, pagesOnA3 = 0;
    PageSetupWarnings().clear();
    // The handler is process-wide, so the previous one is kept and put back once the window has
    // closed.
    const QtMessageHandler previous = qInstallMessageHandler(CatchPageSetupWarnings);
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        WhenShown(QStringLiteral("PrintPreviewDialog"), [&](QWidget* w) {
            auto* dialog = static_cast<QPrintPreviewDialog*>(w);
            auto* preview = w->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            // The page count is 0 until the preview has been laid out, so orientation and count
            // are read only after it becomes positive.
            EXPECT_TRUE(WaitUntil([&] { return preview->pageCount() > 0; }));
            first = dialog->printer()->pageLayout().orientation();
            pagesAcross = preview->pageCount();
            Screenshot(w, QStringLiteral("PrintPreviewDialog-list"));

            ClickPreviewAction(w, QStringLiteral("纵向"));
            upright = dialog->printer()->pageLayout().orientation();
            pagesUpright = preview->pageCount();

            // Registered before the click that opens the page set-up dialog. The layout and page
            // count are read straight after that click, so they count on the dialog having been
            // answered by then.
            WhenShown(QStringLiteral("PageSetupDialog"), [&](QWidget* setup) {
                ChooseInCombo(setup->findChild<QComboBox*>(QStringLiteral("cmbPaper")),
                              QStringLiteral("A3（297×420 毫米）"));
                QTest::mouseClick(setup->findChild<QWidget*>(QStringLiteral("optLandscape")),
                                  Qt::LeftButton);
                QTest::keyClick(setup, Qt::Key_Return);
            });
            ClickPreviewAction(w, QStringLiteral("页面设置"));
            // Copied by value, because the dialog and its printer are not to be used once the
            // preview has been rejected.
            chosen = dialog->printer()->pageLayout();
            pagesOnA3 = preview->pageCount();
            dialog->reject();
        });
        QTest::mouseClick(VisibleButton(&list, "tlbPreview"), Qt::LeftButton);
        QTest::keyClick(list.GridOf(QStringLiteral("sgBarCodes")), Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    qInstallMessageHandler(previous);

    EXPECT_EQ(first, QPageLayout::Landscape);
    EXPECT_EQ(upright, QPageLayout::Portrait);  // held, not laid out again as the list says
    EXPECT_NE(pagesUpright, pagesAcross);       // laid out again on the upright page
    EXPECT_EQ(chosen.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(chosen.orientation(), QPageLayout::Landscape);
    // An A3 sheet has twice the area of A4, so the same list has to take fewer pages.
    EXPECT_LT(pagesOnA3, pagesAcross);
    EXPECT_TRUE(PageSetupWarnings().isEmpty()) << PageSetupWarnings().join(u'\n').toStdString();
}

// The texts pdftotext finds on each page of a PDF, laid out as printed.
QStringList PageTexts(const QString& pdf) {
    // The "-" sends the text to standard output, where pdftotext ends each page with a form feed
    // (0x0C). Two pages arrive as "a\fb\f"; skipping empty parts drops the piece after the last
    // feed and leaves two entries. A page without any text would be dropped as well.
    return CommandOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .split(QChar(0x0C), Qt::SkipEmptyParts);
}

TEST_F(ListPrintTest, TheListPrintsAcrossWithWholeCellsAndContinuesItsColumns) {
    QString pdf;
    QStringList captions, dates;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        const auto& model = grid->Model();
        // A column of width 0 is hidden and is not expected on paper. Row 0 holds the captions.
        for (int c = 0; c < model.Cols(); ++c)
            if (model.ColWidth(c) != 0) captions << model.TextMatrix(0, c);
        // Anchored at both ends, so only cells that are a date and nothing else are collected.
        static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        for (int r = model.FixedRows(); r < model.Rows(); ++r)
            for (int c = 0; c < model.Cols(); ++c)
                if (model.ColWidth(c) != 0 && date.match(model.TextMatrix(r, c)).hasMatch())
                    dates << model.TextMatrix(r, c);
        QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);  // 打印, headless into a PDF
        // Read right after the print key, while the last output is still this list's.
        pdf = gui::QtPrintControl::LastOutputFile();
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    ASSERT_FALSE(pdf.isEmpty());
    KeepBeside(pdf, QStringLiteral("frmInventoryBarCodeList-across.pdf"));

    const QString info = CommandOutput(QStringLiteral("pdfinfo"), {pdf});
    // A4 lying across, in points: 297 mm / 25.4 * 72 is about 842, and 210 mm gives about 595.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts"))))
        << info.toStdString();
    const QStringList pages = PageTexts(pdf);
    const QString all = pages.join(u'\n');
    // Every column is printed, in a further band of pages where the first has no room.
    for (const QString& caption : captions)
        EXPECT_TRUE(PdfText(pdf).contains(QString(caption).remove(u' '))) << caption.toStdString();
    // The last caption missing from page one shows that the columns really do continue on later
    // pages.
    EXPECT_FALSE(pages.first().contains(captions.last())) << pages.first().toStdString();
    // Dates are whole on their line, not broken a character or two a line.
    ASSERT_FALSE(dates.isEmpty());
    // A date split over two lines would not be found as one string. At most the first 20 are
    // looked up.
    for (const QString& d : dates.mid(0, 20)) EXPECT_TRUE(all.contains(d)) << d.toStdString();
    // No page holds only the footer: the last shows rows besides it.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("制表")));
    // Not anchored, unlike the pattern for the cells, since here the dates stand within lines of
    // page text.
    const QRegularExpression date(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"));
    EXPECT_GT(pages.last().count(date), 1) << pages.last().toStdString();  // the print date
}

TEST_F(ListPrintTest, TheListExportsDatesAsDatesInColumnsAsWideAsTheirTexts) {
    QDir().mkpath(session.OutputFolder());
    const QString workbook = session.OutputFolder() + QStringLiteral("/list.xlsx");
    QStringList captions;
    QString longestBarcode;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        const auto& model = list.GridOf(QStringLiteral("sgBarCodes"))->Model();
        for (int c = 0; c < model.Cols(); ++c)
            if (model.ColWidth(c) != 0) captions << model.TextMatrix(0, c);
        // Column 1 holds the barcode. Its longest text sets the least width expected of that
        // column in the workbook.
        for (int r = model.FixedRows(); r < model.Rows(); ++r)
            if (model.TextMatrix(r, 1).size() > longestBarcode.size())
                longestBarcode = model.TextMatrix(r, 1);
        ExportThroughOutputButton(&list, workbook);
        QTest::keyClick(&list, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    KeepBeside(workbook, QStringLiteral("frmInventoryBarCodeList.xlsx"));

    const QStringList rows = WorkbookCells(workbook);
    ASSERT_GT(rows.size(), 1);
    // Row 0 is the caption row, so rows[1] is the first barcode; its cells are parted by "|".
    const QStringList first = rows[1].split(u'|');
    // Only a cell typed as a date and time carries this prefix: "datetime:2024-01-05 00:00:00"
    // matches, while the plain text "2024-01-05" does not.
    EXPECT_TRUE(first.filter(QRegularExpression(QStringLiteral("^datetime:\\d{4}-\\d{2}-\\d{2} ")))
                    .size() >= 2)
        << rows[1].toStdString();  // production and expiry dates at least
    const QList<double> widths = WorkbookColumnWidths(workbook);
    // Hidden columns were left out of captions, so this index is a position among the visible
    // columns and is used as the sheet's column. A missing caption gives -1, which the next check
    // stops before it can index widths.
    const int barcode = int(captions.indexOf(QStringLiteral("条形码")));
    ASSERT_GE(barcode, 0);
    ASSERT_LT(barcode, widths.size());
    // Workbook column widths are counted in characters, so they compare directly with a text's
    // length.
    EXPECT_GE(widths[barcode], longestBarcode.size()) << longestBarcode.toStdString();
    EXPECT_LT(*std::min_element(widths.begin(), widths.end()),
              *std::max_element(widths.begin(), widths.end()));  // not all alike
}

}  // namespace
}  // namespace tessarin::test
