// Labels printed from the barcode list's 输出 menu in real windows: the marked rows of pick mode
// as ZPL for a thermal printer, rendered offline and read back by ZXingReader; every listed row
// as a PDF read back by zbarimg; each barcode printed enters its history once. The menu also
// opens the label templates with the current row in the preview.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Ui.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "labelwindows/frmLabelPrint.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/HistoryEvent.h"
#include "ormalind/ServiceRoot.h"
#include "support/Backends.h"
#include "support/ScriptedUi.h"
#include "support/SymbolReader.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Two tests print through real windows and a third calls PrintListLabels with a scripted UI, all
// on a session made for the backend parameter. In the window tests handlers nest as the windows
// do: the list's handler sets the dialog's, and the dialog's sets the answer to the notice box,
// each before the step that opens the next window. The output goes to a temporary folder, is read
// back by outside programs and compared with the barcodes taken from the grid. PrintedInHistory
// then asks the same session's database what was recorded.
class ListLabelsTest : public ::testing::TestWithParam<TestBackend> {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session{GetParam()};
    QTemporaryDir folder;

    // The barcodes the history records as printed on labels, with their events' window.
    QStringList PrintedInHistory() {
        // Each text is the trimmed barcode, a space and the window's name, in barcode order. A
        // barcode recorded twice appears twice, which is how the tests notice a double entry.
        QStringList printed;
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT cBarCode, cWindow FROM BarCodeHistory WHERE iAction = ? "
                           "ORDER BY cBarCode"),
            {int(ormalind::HistoryAction::LabelPrint)});
        for (; !rs->Eof(); rs->MoveNext())
            printed << rs->Value(0).toString().trimmed() + u' ' + rs->Value(1).toString();
        return printed;
    }
};
TESSARIN_INSTANTIATE_BACKENDS(ListLabelsTest);

// Chooses an entry of the list window's 输出 menu through the button's arrow, as a mouse does.
void ChooseOutputMenu(gui::FormView& list, const QString& entry) {
    auto* output = qobject_cast<QToolButton*>(VisibleButton(&list, "tlbOutput"));
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->popupMode(), QToolButton::MenuButtonPopup);
    bool shown = false;
    // The press on the arrow does not return while the menu is open, so the choice has to be made
    // from inside the menu's own event loop. The timer looks for the menu every 20 ms there.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->objectName() != QStringLiteral("tlbOutputMenu")) return;
        // Stopped before the entry is clicked: the click can open a dialog with its own event
        // loop, where the timer would otherwise fire again.
        poll.stop();
        shown = true;
        for (QAction* action : menu->actions())
            if (action->objectName() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
        // Without an entry to click the menu would stay open and the press below would never
        // return, so it is closed and the test goes on to fail.
        menu->close();
    });
    poll.start();
    // The arrow at the button's right edge opens the menu; the press returns once it closed.
    QTest::mousePress(output, Qt::LeftButton, {},
                      QPoint(output->width() - 3, output->height() / 2));
    // Still running here only if the menu was never seen; shown is then false and the next line
    // reports it.
    poll.stop();
    EXPECT_TRUE(shown) << "the menu of 输出 was not shown";
}

void Retype(QWidget* box, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(box);
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton);
    // With the old text selected, typing replaces it instead of adding to it.
    line->selectAll();
    TypeText(line, text);
}

// What ZXingReader reads in the images, one text per symbol.
QStringList ReadImages(const QStringList& images) {
    QStringList texts;
    const QString out = QString::fromUtf8(
        ProgramOutput(QStringLiteral("ZXingReader"), QStringList{"-noscale"} + images, true));
    for (const QString& line : out.split(u'\n'))
        if (line.trimmed().startsWith(QStringLiteral("Text:"))) {
            // Everything after the first colon is the value, so a barcode with colons of its own
            // stays whole. Quotes around it are dropped: Text: "123" gives a quoted value of 5
            // characters, and mid(1, 3) leaves 123.
            const QString value = line.section(u':', 1).trimmed();
            texts << (value.startsWith(u'"') ? value.mid(1, value.size() - 2) : value);
        }
    return texts;
}

TEST_P(ListLabelsTest, TheMarkedRowsPrintAsZplThatScansBackAndEachEntersItsHistoryOnce) {
    constexpr int kPickCol = 1;
    constexpr int kBarCodeCol = 2;  // after the pick column
    const QString zpl = folder.filePath(QStringLiteral("卷标.zpl"));
    QStringList marked;
    QString notice;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        // Row 3 stays unmarked between the others, so a job that printed a run of rows instead of
        // the marked ones would fail the comparison below. The barcodes are noted from the grid as
        // each row is marked.
        for (int row : {2, 4, 5}) {
            ClickCell(grid, row, kPickCol);
            marked << grid->Model().TextMatrix(row, kBarCodeCol).trimmed();
        }
        WhenFormShown(QStringLiteral("frmLabelPrint"), [&](gui::FormView& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印标签"));
            QWidget* markedOnly = dialog.WidgetOf(QStringLiteral("optMarked"));
            ASSERT_NE(markedOnly, nullptr);
            // The option's caption carries the number of marked rows, here 3.
            EXPECT_TRUE(markedOnly->property("text").toString().contains(u'3'));
            // On its round mark: a click past its caption does not reach it.
            QTest::mouseClick(markedOnly, Qt::LeftButton, {}, QPoint(6, markedOnly->height() / 2));
            ChooseInCombo(dialog.WidgetOf(QStringLiteral("cmbTemplate")),
                          QStringLiteral("卷标 50×30毫米"));
            ChooseInCombo(dialog.WidgetOf(QStringLiteral("cmbFormat")),
                          QStringLiteral("ZPL（热敏标签打印机）"));
            ChooseInCombo(dialog.WidgetOf(QStringLiteral("cmbDpi")), QStringLiteral("300 dpi"));
            Retype(dialog.WidgetOf(QStringLiteral("txtCopies")), QStringLiteral("2"));
            Retype(dialog.WidgetOf(QStringLiteral("txtFile")), zpl);
            Screenshot(&dialog, QStringLiteral("frmLabelPrint"));
            // Set before 确定 is clicked, because the notice comes up while that click is being
            // handled; its text is kept in notice.
            AnswerBox(QStringLiteral("确定"), &notice);
            QTest::mouseClick(dialog.WidgetOf(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        ChooseOutputMenu(list, QStringLiteral("mnuLabels"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeRefWindow(session.Login(), QString());

    ASSERT_EQ(marked.size(), 3);
    // 3 marked rows with 2 copies each make 6 labels. The file reaches the same 6 with three
    // formats that each carry ^PQ2, counted below.
    EXPECT_EQ(notice,
              QStringLiteral("已输出6个标签到文件“%1”。").arg(QDir::toNativeSeparators(zpl)));
    // The 50 and 30 are the width and height in the name of the chosen template, so they must
    // change together with it.
    ProgramOutput("node", {TESSARIN_RENDER_ZPL, TESSARIN_ZPL_MODULES, zpl, "50", "30", "12",
                           folder.filePath(QStringLiteral("label"))});
    QStringList images;
    // The images are numbered from 1 and the loop ends at the first missing number. If nothing was
    // rendered the list stays empty and the comparison with the marked barcodes fails.
    for (int i = 1; QFileInfo::exists(folder.filePath(QStringLiteral("label-%1.png").arg(i))); ++i)
        images << folder.filePath(QStringLiteral("label-%1.png").arg(i));
    // One format a barcode, printed twice (^PQ2); the renderer draws each format once.
    QStringList read = ReadImages(images);
    read.sort();
    // A sorted copy is compared, since the order in which the symbols are read does not matter.
    QStringList expected = marked;
    expected.sort();
    EXPECT_EQ(read, expected) << read.join(u',').toStdString();
    QFile file(zpl);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("^PQ2"), 3);
    QStringList history;
    // One entry a barcode is expected, although two copies of each were printed. The window
    // recorded is the list, not the print dialog.
    for (const QString& barCode : marked)
        history << barCode + QStringLiteral(" frmInventoryBarCodeList");
    history.sort();
    EXPECT_EQ(PrintedInHistory(), history);
}

TEST_P(ListLabelsTest, EveryListedRowPrintsAsAPdfSheetAndTheTemplatesShowTheCurrentRow) {
    constexpr int kBarCodeCol = 1;
    const QString pdf = folder.filePath(QStringLiteral("标签.pdf"));
    QStringList listed;
    QString notice, current, previewed;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        // Starts at row 1 because row 0 holds no barcode; the size check after the window closes
        // confirms the count.
        for (int r = 1; r < grid->Model().Rows(); ++r)
            listed << grid->Model().TextMatrix(r, kBarCodeCol).trimmed();
        WhenFormShown(QStringLiteral("frmLabelPrint"), [&](gui::FormView& dialog) {
            // Only the file name is filled in, so the dialog's own defaults are tested: all listed
            // rows, one copy each, as a PDF.
            Retype(dialog.WidgetOf(QStringLiteral("txtFile")), pdf);
            AnswerBox(QStringLiteral("确定"), &notice);
            QTest::mouseClick(dialog.WidgetOf(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        ChooseOutputMenu(list, QStringLiteral("mnuLabels"));

        // A row other than the first is made current, so a preview that just took the first
        // barcode would not match.
        ClickCell(grid, 7, kBarCodeCol);
        current = grid->Model().TextMatrix(7, kBarCodeCol).trimmed();
        WhenFormShown(QStringLiteral("frmLabelTemplate"), [&](gui::FormView& templates) {
            previewed =
                templates.WidgetOf(QStringLiteral("lblPreview"))->property("text").toString();
            // The template window has to close before ChooseOutputMenu can return and the list can
            // be closed in turn.
            QTest::keyClick(&templates, Qt::Key_F4, Qt::ControlModifier);
        });
        ChooseOutputMenu(list, QStringLiteral("mnuLabelTemplates"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());

    ASSERT_EQ(listed.size(), DemoSession::kBarcodes);
    EXPECT_EQ(notice, QStringLiteral("已输出%1个标签到文件“%2”。")
                          .arg(DemoSession::kBarcodes)
                          .arg(QDir::toNativeSeparators(pdf)));
    QStringList read;
    for (const QString& text : DecodedSymbols(pdf)) read << text.trimmed();
    read.sort();
    listed.sort();
    EXPECT_EQ(read, listed);
    EXPECT_EQ(PrintedInHistory().size(), DemoSession::kBarcodes);
    EXPECT_EQ(previewed, QStringLiteral("预览：条形码 %1").arg(current));
}

// Cancelled half-way through its progress, a job writes no file and no barcode's history tells a
// print; a job to a printer that is not there is told and records nothing either.
TEST_P(ListLabelsTest, ACancelledOrUndeliveredJobPrintsAndRecordsNothing) {
    // The fixture's real ui and component are left aside here; only its session and folder are
    // used, and the dialog is answered by the script.
    ScriptedUi scripted;
    ComponentContext scriptedComponent{scripted};
    gui::QtPrintControl printControl{scripted};
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), session.Connection());
    ListLabels list;
    list.rows = root.GetBarCodeSetManager()->ListPages();
    // list only points to the print control and the root, so both are declared before it and
    // outlive the two jobs.
    list.printControl = &printControl;
    list.serviceRoot = &root;
    const QString zpl = folder.filePath(QStringLiteral("cancelled.zpl"));
    scripted.OnShow<frmLabelPrint>([&](frmLabelPrint& dialog) {
        dialog.cmbFormat.UserChoose(2);  // ZPL
        dialog.txtFile.UserType(zpl);
        dialog.cmdOK.UserClick();
    });
    scripted.CancelProgressAt(100);
    // Stays empty if nothing is thrown, and the comparison with the cancel message then fails.
    std::string refusal;
    try {
        PrintListLabels(scriptedComponent, session.Login(), list);
    } catch (const ComponentError& e) {
        refusal = e.Description().toStdString();
    }
    EXPECT_EQ(refusal, "标签打印已取消，没有打印任何标签");
    EXPECT_FALSE(QFileInfo::exists(zpl));

    scripted.OnShow<frmLabelPrint>([&](frmLabelPrint& dialog) {
        dialog.optPrinter.UserClick();
        // Counts on nothing listening at this local port, so the delivery fails without any real
        // printer.
        dialog.txtPrinter.UserType(QStringLiteral("socket://127.0.0.1:1"));
        dialog.cmdOK.UserClick();
    });
    // Cleared so that the message of the cancelled job cannot be taken for that of the second one.
    refusal.clear();
    try {
        PrintListLabels(scriptedComponent, session.Login(), list);
    } catch (const ComponentError& e) {
        refusal = e.Description().toStdString();
    }
    EXPECT_NE(refusal.find("127.0.0.1"), std::string::npos) << refusal;
    // Asked once after both jobs, so an entry left by either the cancelled or the undelivered one
    // would show.
    EXPECT_TRUE(PrintedInHistory().isEmpty());
    scripted.ExpectAllUsed();
}

}  // namespace
}  // namespace tessarin::test
