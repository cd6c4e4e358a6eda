// The desktop print control over the documents of a real print object.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "core/ComponentError.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "gui/printing/PrintPages.h"
#include "print/clsPrintItf.h"
#include "support/ScriptedUi.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// A titled grid of a caption row and `rows` data rows, bound to a print object and control.
class PrintControlTest : public ::testing::Test {
protected:
    // Sets the table size before the cells and rewrites each cell, so a test may call it again
    // with another length, as the footer test does from 0 to 90. Row 0 holds the captions: Fill(3)
    // makes four rows, and Fill(0) leaves the caption row alone.
    void Fill(int rows) {
        title.Caption = QStringLiteral("条 码 清 单");
        title.Top = 120;
        title.Height = 375;
        title.Width = 4000;
        grid.SetCols(3);
        grid.SetRows(rows + 1);
        grid.SetFixedRows(1);
        const QStringList captions = {QStringLiteral("条码"), QStringLiteral("存货名称"),
                                      QStringLiteral("备注")};
        for (int c = 0; c < 3; ++c) grid.SetTextMatrix(0, c, captions[c]);
        for (int r = 1; r <= rows; ++r) {
            // Pads the number to five digits: row 120 becomes BC00120, the text the long-table
            // test looks for on the paper.
            grid.SetTextMatrix(r, 0, QStringLiteral("BC%1").arg(r, 5, 10, QLatin1Char('0')));
            // The ASCII quotes inside the text have to be doubled in a CSV file; the comma is the
            // full-width one and is no CSV separator.
            grid.SetTextMatrix(r, 1, QStringLiteral("螺栓，M8\"长\""));
            // These characters are markup in XML, so they come back unchanged only if they are
            // escaped on the way into the print document and the workbook.
            grid.SetTextMatrix(r, 2, QStringLiteral("<&> 第%1行").arg(r));
        }
        grid.SetColWidth(0, 1500);
        grid.SetColWidth(1, 2500);
        grid.SetColWidth(2, 2500);
        printer.PrintCorp = QStringLiteral("测试公司");
        printer.BindControls(&title, &grid, &control, nullptr);
    }

    // Exports the grid without a title to a workbook of the name, kept for a person to look at.
    QString ExportGrid(const QString& name) {
        // The tests that export this way fill the grid themselves and never set the title, so null
        // is bound in the title's place.
        printer.BindControls(nullptr, &grid, &control, nullptr);
        const QString xlsx = dir.filePath(name);
        // The answer has to be waiting before ExportToFile asks for a file name.
        ui.AnswerFile(xlsx);
        printer.ExportToFile();
        KeepBeside(xlsx, name);
        return xlsx;
    }

    QTemporaryDir dir;
    controls::Label title{QStringLiteral("Label1")};
    controls::Grid grid{QStringLiteral("sgTest")};
    // Declared before the control that is built on it: members are created in this order and
    // destroyed in reverse. The printer comes last, so it goes first, while the title, grid and
    // control bound to it still exist.
    ScriptedUi ui;
    gui::QtPrintControl control{ui};
    clsPrintItf printer;
};

TEST_F(PrintControlTest, LongTablesRunOverPagesWithTheirCaptionsAndPageFooter) {
    Fill(120);
    // With an output folder set, Doprint writes a PDF there and this test has no dialog to answer.
    // The folder belongs to the class and not to this control, so it would carry over into later
    // tests; it is put back right after printing, before an ASSERT can leave the test.
    gui::QtPrintControl::SetOutputFolder(dir.path());
    printer.Doprint();
    gui::QtPrintControl::SetOutputFolder(QString());
    const QString pdf = gui::QtPrintControl::LastOutputFile();
    KeepBeside(pdf, QStringLiteral("long-table.pdf"));

    // Lays out the same document a second time to learn the page count that the printed page
    // footers must name.
    const gui::PrintPages pages(control.Document());
    // Page 2 is a middle page only if there are at least three. Then a caption row on it is a
    // repeat, and a company name on it would be out of place.
    ASSERT_GE(pages.Count(), 3);
    const QString count = QString::number(pages.Count());
    // The -f and -l options limit the text to page 2, and the final dash sends it to standard
    // output, where CommandOutput picks it up.
    const QString second =
        CommandOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                       QStringLiteral("2"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(second.contains(QStringLiteral("存货名称")));   // the caption row again
    EXPECT_FALSE(second.contains(QStringLiteral("测试公司")));  // the footer only at the end
    const QString all = PdfText(pdf);
    EXPECT_TRUE(all.contains(QStringLiteral("第2页,共") + count + QStringLiteral("页")));
    EXPECT_TRUE(all.contains(QStringLiteral("BC00120")));
    // The cell reads "<&> 第120行", with a space; the text taken from the PDF is searched without
    // it.
    EXPECT_TRUE(all.contains(QStringLiteral("<&>第120行")));
    EXPECT_TRUE(all.contains(QStringLiteral("单位：测试公司")));
}

TEST_F(PrintControlTest, NoPageHoldsTheFooterAlone) {
    // Lists of every length up to a few pages: some fill their last page to the bottom.
    for (int rows = 0; rows <= 90; ++rows) {
        Fill(rows);
        // Loads the document straight into the control, so the 91 lists are laid out without a
        // file or a dialog.
        control.LoadDocument(printer.Data(), false, printer.Style(), false, QString());
        const gui::PrintPages pages(control.Document());
        for (int p = 0; p < pages.Count(); ++p) {
            // The range is half open and counts data rows without the caption row: for 5 rows the
            // last page ends at 5, not 6.
            const auto [first, end] = pages.RowsOn(p);
            // Each page has to hold at least one row, so a footer that no longer fits below the
            // last rows must take a row along to the next page. An empty list has no row to give
            // and is exempt.
            if (rows > 0) EXPECT_LT(first, end) << rows << " rows, page " << p + 1;
        }
        // The last page has to end at the last row, so no row is dropped at the end of the list.
        EXPECT_EQ(pages.RowsOn(pages.Count() - 1).second, rows);
    }
}

// Both exports make the same call on the same data; what differs is the extension of the file name
// given as the answer.
TEST_F(PrintControlTest, ExportWritesTheChosenKindOfFile) {
    Fill(3);

    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    ui.AnswerFile(csv);
    printer.ExportToFile();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file opens with the three-byte UTF-8 mark, which the next check skips with mid(3) before
    // decoding.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Rows end in CR LF, and the caption row and first data row are compared. Only the field with
    // quotes is wrapped: M8"长" is written as M8""长"" between outer quotes, while "<&> 第1行" stays
    // bare.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n")).mid(0, 2),
              (QStringList{QStringLiteral("条码,存货名称,备注"),
                           QStringLiteral("BC00001,\"螺栓，M8\"\"长\"\"\",<&> 第1行")}));

    const QString xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    ui.AnswerFile(xlsx);
    printer.ExportToFile();
    // unzip checks every entry against its CRC-32; the sheet is compressed.
    const QString test = CommandOutput(QStringLiteral("unzip"), {QStringLiteral("-tv"), xlsx});
    EXPECT_TRUE(test.contains(QStringLiteral("No errors detected"))) << test.toStdString();
    const QString listing = CommandOutput(QStringLiteral("unzip"), {QStringLiteral("-v"), xlsx});
    EXPECT_TRUE(listing.contains(QStringLiteral("Defl"))) << listing.toStdString();
    // WorkbookCells gives one text per row, its cells joined by "|" and each led by its type.
    // Quotes and "<&>" must read back as they stood in the grid.
    EXPECT_EQ(WorkbookCells(xlsx).mid(0, 2),
              (QStringList{QStringLiteral("str:条码|str:存货名称|str:备注"),
                           QStringLiteral("str:BC00001|str:螺栓，M8\"长\"|str:<&> 第1行")}));

    // Each export tells where the file went.
    ASSERT_EQ(ui.Boxes().size(), 2u);
    // Box 0 belongs to the CSV file and box 1 to the workbook. The message shows the path with the
    // platform's separators, so the expected path is converted too.
    EXPECT_EQ(ui.Boxes()[1].text,
              QStringLiteral("已输出到文件“%1”。").arg(QDir::toNativeSeparators(xlsx)));

    ui.AnswerFile(std::nullopt);  // cancelled: nothing written, nothing reported
    // The last output file is remembered across exports, so a cancelled one must leave the
    // workbook's path in place.
    const QString before = gui::QtPrintControl::LastOutputFile();
    printer.ExportToFile();
    EXPECT_EQ(gui::QtPrintControl::LastOutputFile(), before);
    EXPECT_EQ(ui.Boxes().size(), 2u);
}

TEST_F(PrintControlTest, AFileThatCannotBeWrittenIsRefusedInChinese) {
    Fill(3);
    // This folder is never created. Each way of writing must fail on it, and the last check makes
    // sure that none of them made the folder on the way.
    const QString folder = dir.filePath(QStringLiteral("没有的文件夹"));
    for (const QString& name : {QStringLiteral("list.xlsx"), QStringLiteral("list.csv")}) {
        const QString path = QDir(folder).filePath(name);
        ui.AnswerFile(path);
        try {
            printer.ExportToFile();
            // Reached only when the export returns normally, so a missing exception fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "written: " << name.toStdString();
        } catch (const ComponentError& e) {
            // Only the first line is compared here, which leaves room for further lines in an
            // export's description; the PDF message below has to match as a whole.
            EXPECT_EQ(e.Description().split(u'\n').first(),
                      QStringLiteral("不能写入文件“%1”：文件夹“%2”不存在")
                          .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)));
        }
    }
    const QString pdf = QDir(folder).filePath(QStringLiteral("list.pdf"));
    // PrintToPdf takes its path directly and asks for no file, so the document is loaded into the
    // control by hand first.
    control.LoadDocument(printer.Data(), false, printer.Style(), false, QString());
    try {
        control.PrintToPdf(pdf);
        ADD_FAILURE() << "printed";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(),
                  QStringLiteral("不能写入文件“%1”：文件夹“%2”不存在")
                      .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(folder)));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PrintControlTest, AWorkbookHoldsNumbersAsNumbersCodesAsTextsAndEveryRow) {
    const int rows = 3000;
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("条码"),
                                  QStringLiteral("单价"), QStringLiteral("EAN-13"),
                                  QStringLiteral("数量")};
    grid.SetCols(int(captions.size()));
    grid.SetRows(rows + 1);
    grid.SetFixedRows(1);
    for (int c = 0; c < captions.size(); ++c) grid.SetTextMatrix(0, c, captions[c]);
    for (int r = 1; r <= rows; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // Eight digits with leading zeros: row 1 is 00000001, which as a number would shrink to 1.
        // The column therefore has to come out as texts.
        grid.SetTextMatrix(r, 1, QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0')));
        // Odd rows hold -3.50 and even rows 12. Both are numbers, so the column stays numeric
        // although row 1 reads back as float:-3.5 and row 3000 as int:12.
        grid.SetTextMatrix(r, 2, r % 2 ? QStringLiteral("-3.50") : QStringLiteral("12"));
        // Digits alone, with no leading zero, and still expected as text: unlike the row numbers
        // in the first column, a long code must not turn into a number.
        grid.SetTextMatrix(r, 3, QStringLiteral("6901234567892"));
        // One text makes the whole column texts: a column is of one kind.
        grid.SetTextMatrix(r, 4, r == rows ? QStringLiteral("若干") : QStringLiteral("5"));
    }
    const QString xlsx = ExportGrid(QStringLiteral("numbers.xlsx"));
    const QStringList cells = WorkbookCells(xlsx);
    // The caption row and all 3000 data rows must be there; the ASSERT also protects the index
    // cells[rows] below.
    ASSERT_EQ(cells.size(), rows + 1);
    EXPECT_EQ(cells[0], QStringLiteral("str:序号|str:条码|str:单价|str:EAN-13|str:数量"));
    EXPECT_EQ(cells[1], QStringLiteral("int:1|str:00000001|float:-3.5|str:6901234567892|str:5"));
    // Each arg fills the lowest placeholder left, so %1 becomes 3000 and then %2 becomes 00003000.
    EXPECT_EQ(cells[rows], QStringLiteral("int:%1|str:%2|int:12|str:6901234567892|str:若干")
                               .arg(rows)
                               .arg(rows, 8, 10, QLatin1Char('0')));
}

TEST_F(PrintControlTest, AWorkbookHoldsDatesAsDatesInColumnsAsWideAsTheirTexts) {
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("条码"),
                                  QStringLiteral("生产日期"), QStringLiteral("存货名称"),
                                  QStringLiteral("备注")};
    // The barcode has eight spaces inside, 6 + 8 + 5 = 19 characters. They must survive the export
    // unshortened, and the column must be at least 19 wide.
    const QStringList row = {QStringLiteral("1"), QStringLiteral("010001        00001"),
                             QStringLiteral("2027-01-04"), QStringLiteral("塑料卡扣（3型）"),
                             QStringLiteral("2027-13-01")};  // no day: a text
    grid.SetCols(int(captions.size()));
    grid.SetRows(3);
    grid.SetFixedRows(1);
    for (int c = 0; c < captions.size(); ++c) {
        grid.SetTextMatrix(0, c, captions[c]);
        grid.SetTextMatrix(1, c, row[c]);
        grid.SetColWidth(c, 990);  // every column as narrow on screen
    }
    grid.SetTextMatrix(2, 0, QStringLiteral("2"));  // a row with empty cells
    const QString xlsx = ExportGrid(QStringLiteral("dates.xlsx"));

    const QStringList cells = WorkbookCells(xlsx);
    ASSERT_EQ(cells.size(), 3);
    // A date without a time reads back as midnight of that day, while the thirteenth month stays
    // the text that was typed.
    EXPECT_EQ(cells[1], QStringLiteral("int:1|str:010001        00001|datetime:2027-01-04 00:00:00|"
                                       "str:塑料卡扣（3型）|str:2027-13-01"));
    // The screen widths are all 990, so differences between these columns can come only from their
    // texts.
    const QList<double> widths = WorkbookColumnWidths(xlsx);
    ASSERT_EQ(widths.size(), 5);
    EXPECT_LT(widths[0], 8);   // 序号: a short column
    EXPECT_GE(widths[1], 19);  // the whole barcode
    EXPECT_GE(widths[2], 10);  // a whole date
    EXPECT_GE(widths[3], 15);  // seven Chinese characters and one digit
    // The name has eight characters and the date ten, yet the name needs the wider column: a
    // Chinese character takes two places, so 7 × 2 + 1 = 15 against 10.
    EXPECT_GT(widths[3], widths[2]);
}

TEST_F(PrintControlTest, PreviewShowsThePages) {
    Fill(60);
    // Stays 0 if the dialog never appears, and the comparison at the end then fails.
    int pages = 0;
    // Set up before Preview is called, because the dialog is handled while that call is still
    // running; reject() closes it and lets the call return.
    WhenShown(QStringLiteral("PrintPreviewDialog"), [&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        auto* preview = w->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        // The preview widget may not have its pages yet when the window is exposed, so the count
        // is read only once it is above zero.
        EXPECT_TRUE(WaitUntil([&] { return preview->pageCount() > 0; }));
        pages = preview->pageCount();
        Screenshot(w, QStringLiteral("PrintPreviewDialog"));
        static_cast<QDialog*>(w)->reject();
    });
    printer.Preview();
    EXPECT_EQ(pages, gui::PrintPages(control.Document()).Count());
}

// The visible texts of a dialog's buttons and actions, without their shortcut marks ("打印(&P)").
QStringList ButtonTexts(QWidget* dialog) {
    // At the bracket of "打印(&P)" the second alternative takes the whole "(&P)" and leaves "打印"; a
    // bare mark as in "&Print" loses just the ampersand.
    static const QRegularExpression mark(QStringLiteral("&|\\(&?[A-Z]\\)"));
    QStringList texts;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) texts << b->text().remove(mark);
    for (QAction* a : dialog->findChildren<QAction*>())
        if (!a->text().isEmpty()) texts << a->text().remove(mark);
    return texts;
}

TEST_F(PrintControlTest, ThePrintDialogAndThePreviewSpeakChinese) {
    Fill(3);
    QStringList print, preview;
    WhenShown(QStringLiteral("PrintDialog"), [&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        print = ButtonTexts(w);
        Screenshot(w, QStringLiteral("PrintDialog"));
        static_cast<QDialog*>(w)->reject();
    });
    printer.Doprint();
    WhenShown(QStringLiteral("PrintPreviewDialog"), [&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        preview = ButtonTexts(w);
        static_cast<QDialog*>(w)->reject();
    });
    printer.Preview();
    // The list's contains compares whole entries, so a button must read exactly "打印" once its mark
    // is gone; a longer label holding the word does not count.
    for (const QString& text : {QStringLiteral("打印"), QStringLiteral("取消")})
        EXPECT_TRUE(print.contains(text)) << print.join(u'|').toStdString();
    for (const QString& text :
         {QStringLiteral("打印"), QStringLiteral("页面设置"), QStringLiteral("纵向")})
        EXPECT_TRUE(preview.contains(text)) << preview.join(u'|').toStdString();
    // Flags a label made up entirely of Latin letters and spaces, three or more: "Print" fails,
    // while "A4" with its digit and the two-letter "OK" pass.
    for (const QStringList* texts : {&print, &preview})
        for (const QString& text : *texts)
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("^[A-Za-z ]{3,}$"))))
                << text.toStdString();
}

TEST_F(PrintControlTest, PrintingToAFileOffersTheDocumentsFolderAndTheListsTitle) {
    Fill(3);
    QString offered;
    WhenShown(QStringLiteral("PrintDialog"), [&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        // If the dialog has no such field, the offered name stays empty and the comparison below
        // fails.
        if (auto* name = w->findChild<QLineEdit*>(QStringLiteral("filename")))
            offered = name->text();
        static_cast<QDialog*>(w)->reject();
    });
    printer.Doprint();
    // The title "条 码 清 单" is spaced out for the paper; the file name offered drops those spaces.
    EXPECT_EQ(offered, QDir(gui::DocumentsFolder()).filePath(QStringLiteral("条码清单.pdf")));
}

TEST(PrintControl, RefusesAMalformedDocumentAndPrintingWithoutOne) {
    ScriptedUi ui;
    gui::QtPrintControl control{ui};
    EXPECT_THROW(control.PrintDocument(), ComponentError);
    // The title element is still open when the task element closes, so this is not well-formed
    // XML.
    EXPECT_THROW(control.LoadDocument(QStringLiteral("<数据><任务><标题>x</任务>"), false,
                                      QStringLiteral("<格式/>"), false, QString()),
                 ComponentError);
    // The refused load must leave the control as it was, without a half-read document.
    EXPECT_FALSE(control.HasDocument());
}

}  // namespace
}  // namespace tessarin::test
