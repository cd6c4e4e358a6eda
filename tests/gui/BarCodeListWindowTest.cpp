// The barcode list and its filter in real windows: opened from the entry class on the demo
// account, filtered through the dialog with the keyboard and the mouse, printed to a PDF.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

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

// Opens the barcode list on the demo account, narrows it through the filter dialog, prints and
// exports it, and compares the rows shown with the PDF and the workbook. The handlers given to
// WhenFormShown act while the windows are up and gather texts and paths into locals of the test.
// Most of the comparing follows after ShowBarCodeManageWindow has returned, from those locals
// alone.
class BarCodeListWindowTest : public ::testing::Test {
protected:
    // Declared ahead of component, which is built from it: members are made in this order and
    // destroyed in reverse.
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

// Starts below the fixed rows, so header texts count neither in the sizes nor in the comparisons.
QStringList Column(gui::GridView* grid, int col) {
    QStringList texts;
    for (int r = grid->Model().FixedRows(); r < grid->Model().Rows(); ++r)
        texts << grid->Model().TextMatrix(r, col);
    return texts;
}

TEST_F(BarCodeListWindowTest, FiltersTheDemoListThroughTheDialogAndPrintsIt) {
    // The grid's own model counts the fixed column, so the barcode is column 1 here but section 0
    // in the Qt header checked below.
    constexpr int kBarCodeCol = 1;
    constexpr int kRuleCol = 29;
    constexpr int kAbandonCol = 27;
    QStringList before, after, rules, retired;
    QString filteredTitle;
    QString pdf;
    const QString workbook = session.OutputFolder() + QStringLiteral("/barcodes.xlsx");
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        // A failing ASSERT in a handler leaves only that handler; the test goes on after the
        // window call.
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("条形码设置"));
        EXPECT_EQ(
            grid->model()->headerData(0, Qt::Horizontal).toString(),  // the fixed column aside
            QStringLiteral("条形码"));
        before = Column(grid, kBarCodeCol);
        Screenshot(&list, QStringLiteral("frmInventoryBarCodeList"));

        // Set up before the F3 that opens the dialog. The lines after that key press read the
        // filtered grid at once, so they rely on the dialog being finished by then.
        WhenFormShown(QStringLiteral("frmBarCodeFilter"), [&](gui::FormView& filter) {
            EXPECT_EQ(filter.windowTitle(), QStringLiteral("条形码过滤"));
            auto* rule = filter.findChild<QLineEdit*>(QStringLiteral("headItems_22"));
            ASSERT_NE(rule, nullptr);
            QTest::mouseClick(rule, Qt::LeftButton);
            TypeText(rule, QStringLiteral("DM02"));
            QWidget* notRetired = filter.WidgetOf(QStringLiteral("Option2"));
            ASSERT_NE(notRetired, nullptr);
            QTest::mouseClick(notRetired, Qt::LeftButton);
            Screenshot(&filter, QStringLiteral("frmBarCodeFilter"));
            QTest::mouseClick(filter.WidgetOf(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_F3);  // 查询
        after = Column(grid, kBarCodeCol);
        rules = Column(grid, kRuleCol);
        retired = Column(grid, kAbandonCol);
        filteredTitle = list.windowTitle();
        Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-filtered"));

        QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);  // 打印, headless into a PDF
        // Read right after the print, since it answers the latest output file.
        pdf = gui::QtPrintControl::LastOutputFile();

        ExportThroughOutputButton(&list, workbook);
        // Closes the list, which lets ShowBarCodeManageWindow return to the checks.
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());

    // Fewer rows than before, yet at least one: the filter took something out, and the checks on
    // all remaining rows are not met by empty lists.
    ASSERT_GT(before.size(), after.size());
    ASSERT_FALSE(after.isEmpty());
    // filter() keeps the texts that contain DM02, so equal sizes mean that every remaining row has
    // it. The next check does the same for 否 in the retired column.
    EXPECT_EQ(rules.filter(QStringLiteral("DM02")).size(), rules.size());
    EXPECT_EQ(retired.filter(QStringLiteral("否")).size(), retired.size());
    EXPECT_EQ(filteredTitle, QStringLiteral("条形码设置（已筛选）"));

    KeepBeside(pdf, QStringLiteral("frmInventoryBarCodeList.pdf"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("条形码设置"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第1页"))) << text.toStdString();
    // The list's 27 shown columns share the width of an A4 page, too narrow for a whole
    // barcode there; the exported workbook holds every cell's whole text.
    const QString sheet =
        CommandOutput(QStringLiteral("unzip"),
                      {QStringLiteral("-p"), workbook, QStringLiteral("xl/sharedStrings.xml")}) +
        CommandOutput(QStringLiteral("unzip"),
                      {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    for (const QString& barCode : after)
        EXPECT_TRUE(sheet.contains(barCode)) << barCode.toStdString();
    // The other direction: a barcode the filter took out must be missing from the workbook, which
    // shows that the export follows the filtered list and not the whole one.
    for (const QString& barCode : before) {
        if (!after.contains(barCode))
            EXPECT_FALSE(sheet.contains(barCode)) << barCode.toStdString();
    }
}

}  // namespace
}  // namespace tessarin::test
