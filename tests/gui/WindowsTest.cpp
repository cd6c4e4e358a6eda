// The component's windows in real widgets, driven through the widgets as a user would.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/PickListDialog.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "rules/frmRuleItemSetting.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// C++ builds these members top to bottom and destroys them in reverse, so component is made from a
// finished ui and is gone before ui is. Keep ui declared first.
class WindowsTest : public ::testing::Test {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(WindowsTest, RuleListOpensWithItsRulesAndToolbar) {
    int rows = 0;
    // The script has to be registered before the Show call that brings the form up. Its results go
    // into locals outside the lambda, because the form is closed by the time they are checked.
    // rows stays 0 if the script never ran, so the last check fails then too.
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& view) {
        Screenshot(&view, QStringLiteral("frmRuleSetting"));
        gui::GridView* grid = view.GridOf(QStringLiteral("sgRules"));
        ASSERT_NE(grid, nullptr);
        rows = grid->model()->rowCount();
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(),
                  QStringLiteral("规则名称"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    EXPECT_GT(rows, 0);
}

TEST_F(WindowsTest, RuleAssignmentWindowOpensWithTheButtonsOfTheRowShownCurrent) {
    // These start values are ones the checks at the end reject, so a script that never ran, or
    // that stopped at its ASSERT, cannot pass the test.
    int shownRow = -1, modelRow = -1;
    bool deleteEnabled = false, ruleEnabled = false;
    WhenFormShown(QStringLiteral("frmRuleAssign"), [&](gui::FormView& view) {
        Screenshot(&view, QStringLiteral("frmRuleAssign"));
        gui::GridView* grid = view.GridOf(QStringLiteral("sgAssigns"));
        ASSERT_GT(grid->Model().Rows(), 1);
        // The two numbers describe the same row. Qt's index counts data rows from 0, while the
        // grid's own model also counts the heading row, so the first data row is 0 here and 1 in
        // modelRow.
        shownRow = grid->currentIndex().row();
        modelRow = grid->Model().Row();
        QWidget* deleteButton = VisibleButton(&view, "tlbDelete");
        QWidget* ruleButton = VisibleButton(&view, "tlbRule");
        // VisibleButton may give null; the && turns that into false, so a missing button fails the
        // expectation instead of crashing the script.
        deleteEnabled = deleteButton && deleteButton->isEnabled();
        ruleEnabled = ruleButton && ruleButton->isEnabled();
        QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleAssignWindow(session.Login());
    EXPECT_EQ(shownRow, 0);  // the first data row, as the grid shows it
    EXPECT_EQ(modelRow, 1);
    EXPECT_TRUE(deleteEnabled);
    EXPECT_TRUE(ruleEnabled);
}

// The texts of a grid view's column over its data rows.
QStringList ColumnTexts(gui::GridView* view, int col) {
    QStringList texts;
    // Starting at FixedRows() leaves the heading out: with one fixed row and Rows() of 3, the
    // texts of rows 1 and 2 are returned. A grid with headings only gives an empty list.
    for (int r = view->Model().FixedRows(); r < view->Model().Rows(); ++r)
        texts << view->Model().TextMatrix(r, col);
    return texts;
}

QWidget* Field(gui::FormView& view, const char* name) {
    QWidget* w = view.WidgetOf(QString::fromLatin1(name));
    // An ASSERT can't be used in a function that returns a value, so a missing widget is recorded
    // under its name and the null pointer is still returned.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// In the rule editor: a rule of total length 10 made of a fixed value of 4 and a serial of 6.
void EnterNewRule(gui::FormView& editor) {
    QWidget* id = Field(editor, "txtId");
    id->setFocus();
    TypeText(id, QStringLiteral("GUI01"));
    QWidget* name = Field(editor, "txtName");
    name->setFocus();
    TypeText(name, QStringLiteral("界面测试规则"));
    ChooseInCombo(Field(editor, "cbType"), QStringLiteral("自定义条码"));
    QWidget* length = Field(editor, "txtLength");
    length->setFocus();
    // Ctrl+A selects what already stands in the box, so the typed 10 replaces it rather than being
    // added to it.
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    TypeText(length, QStringLiteral("10"));
    QWidget* remark = Field(editor, "txtDesc");
    remark->setFocus();
    TypeText(remark, QStringLiteral("由界面测试创建"));

    gui::GridView* items = editor.GridOf(QStringLiteral("sgRuleItems"));
    QTest::keyClick(items, Qt::Key_I, Qt::ControlModifier);  // 增行
    // Two rows are the heading and the new item. The cells below are addressed as row 1, so there
    // is no point in going on if the row was not added.
    ASSERT_EQ(items->Model().Rows(), 2);
    ClickCell(items, 1, 2);
    TypeText(items, QStringLiteral("4"));
    // The key goes to whichever widget has the focus, since typing into a cell may have put an
    // editor there in place of the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // on to the type
    // F4 opens the cell's list. It must come before Editor() is asked for, as the combo box chosen
    // from in the next step is that editor.
    QTest::keyClick(items, Qt::Key_F4);
    ChooseInCombo(items->Editor(), QStringLiteral("固定值"));
    QTest::keyClick(items->Editor(), Qt::Key_Return);  // on to the related value
    // AB12 has the four characters entered as this item's length. With the serial's 6 below, the
    // items add up to the rule's 10.
    TypeText(items, QStringLiteral("AB12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the last cell adds a row
    ASSERT_EQ(items->Model().Rows(), 3);
    ClickCell(items, 2, 2);
    TypeText(items, QStringLiteral("6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(items, Qt::Key_F4);
    ChooseInCombo(items->Editor(), QStringLiteral("流水号"));
    QTest::keyClick(items->Editor(), Qt::Key_Return);
    Screenshot(&editor, QStringLiteral("frmRuleItemSetting"));
    // The answer is set up before F6 because the question would come up while the key is being
    // handled. An empty text afterwards means no box appeared; otherwise the text becomes the
    // failure message.
    auto question = AnswerBoxIfAsked(QStringLiteral("否"));  // asked only when the save fails
    QTest::keyClick(items, Qt::Key_F6);                      // 保存
    EXPECT_TRUE(question->isEmpty()) << question->toStdString();
    question.reset();
    QTest::keyClick(items, Qt::Key_F4, Qt::ControlModifier);
}

// The rule editor of a new rule, opened from the rule list by its F5; the script runs in it.
void InNewRuleEditor(clsTessarin& component, DemoSession& session,
                     std::function<void(gui::FormView&)> script) {
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        // The editor's script is registered inside the list's script and before F5, the key that
        // opens the editor. When F5 returns, the editor has run its script and closed, so the next
        // key closes the list.
        WhenFormShown(QStringLiteral("frmRuleItemSetting"), [&](gui::FormView& editor) {
            // The script must leave the editor open, because the question is answered and the
            // editor closed here. An ASSERT that fails in the script returns only from the script,
            // so these closing steps still run.
            script(editor);
            AnswerBox(QStringLiteral("否"));  // the new rule is not kept
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        });
        gui::GridView* rules = list.GridOf(QStringLiteral("sgRules"));
        QTest::keyClick(rules, Qt::Key_F5);
        QTest::keyClick(rules, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
}

TEST_F(WindowsTest, EnterInARuleEditorTextBoxMovesToTheNextField) {
    QStringList focusedAfterEnter;
    QString storedId, storedName;
    InNewRuleEditor(component, session, [&](gui::FormView& editor) {
        auto focusedName = [&] {
            QWidget* w = QApplication::focusWidget();
            // With no focus anywhere the name is empty, which fails the comparison below instead
            // of dereferencing null.
            return w ? w->objectName() : QString();
        };
        QTest::mouseClick(Field(editor, "txtId"), Qt::LeftButton);
        TypeText(QApplication::focusWidget(), QStringLiteral("ENT01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        focusedAfterEnter << focusedName();
        // The name is typed into whatever Enter moved to, not into txtName directly. Had the focus
        // stayed in txtId, the text would land there and both stored values would be wrong.
        TypeText(QApplication::focusWidget(), QStringLiteral("回车规则"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        focusedAfterEnter << focusedName();
        // The rule is read from the form's model while the editor is still open, and before
        // anything is saved. The cast to a reference throws if the form is of another type.
        auto& rule = *dynamic_cast<frmRuleItemSetting&>(editor.Model()).editRule;
        storedId = rule.ruleId;
        storedName = rule.ruleName;
    });
    // The field's check ran as the focus left it: what was typed is the rule's.
    EXPECT_EQ(focusedAfterEnter, (QStringList{"txtName", "cbType"}));
    EXPECT_EQ(storedId, QStringLiteral("ENT01"));
    EXPECT_EQ(storedName, QStringLiteral("回车规则"));
}

TEST_F(WindowsTest, AfterAddingAnItemWhatIsTypedGoesIntoTheNewRowsCell) {
    QString lengthCell, remark;
    InNewRuleEditor(component, session, [&](gui::FormView& editor) {
        ChooseInCombo(Field(editor, "cbType"), QStringLiteral("自定义条码"));
        QTest::mouseClick(Field(editor, "txtLength"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeText(QApplication::focusWidget(), QStringLiteral("10"));
        QTest::mouseClick(Field(editor, "txtDesc"), Qt::LeftButton);
        TypeText(QApplication::focusWidget(), QStringLiteral("备注"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);  // 增行
        // No cell is clicked first: the 4 goes wherever adding the row left the focus. If that
        // were still txtDesc, the remark would read 备注4 and cell (1, 2) would lack its value, so
        // both are checked.
        TypeText(QApplication::focusWidget(), QStringLiteral("4"));
        // Return finishes the cell's edit, so the text is read from the grid's model only after
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lengthCell = editor.GridOf(QStringLiteral("sgRuleItems"))->Model().TextMatrix(1, 2);
        remark = qobject_cast<QLineEdit*>(Field(editor, "txtDesc"))->text();
    });
    EXPECT_EQ(lengthCell, QStringLiteral("4"));
    EXPECT_EQ(remark, QStringLiteral("备注"));
}

TEST_F(WindowsTest, ScriptedRunCreatesPrintsExportsAndAssignsARule) {
    // The path is fixed out here because it is used twice: the save dialog is given it, and the
    // finished file is unpacked from it after the window has closed.
    const QString workbook = session.OutputFolder() + QStringLiteral("/rules.xlsx");
    QStringList ids;
    QString pdf;
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        gui::GridView* rules = list.GridOf(QStringLiteral("sgRules"));
        WhenFormShown(QStringLiteral("frmRuleItemSetting"),
                      [&](gui::FormView& editor) { EnterNewRule(editor); });
        QTest::keyClick(rules, Qt::Key_F5);  // 增加: the editor runs its script
        // Column 1 is the rule's code. The grid's own numbering counts the fixed column, which the
        // Qt header leaves out, so header section 1 (规则名称) is column 2 here.
        ids = ColumnTexts(rules, 1);
        Screenshot(&list, QStringLiteral("frmRuleSetting-after-add"));

        QTest::keyClick(rules, Qt::Key_P, Qt::ControlModifier);  // 打印, headless into a PDF
        // This is a static call that gives the latest output, so it is read right after the print
        // key.
        pdf = gui::QtPrintControl::LastOutputFile();

        // One click on the output button brings up two windows in turn, the save dialog and then a
        // message box. Both scripts must be in place before that click.
        WhenShown(QStringLiteral("SaveFileDialog"), [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // It opens in the documents folder (the home folder where there is none), with
            // Qt's own texts in Chinese.
            const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            EXPECT_EQ(dialog->directory().absolutePath(),
                      QFileInfo(documents).isDir() ? documents : QDir::homePath());
            auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->model()->headerData(0, Qt::Horizontal).toString(),
                      QStringLiteral("名称"));
            dialog->selectFile(workbook);
            // accept is a protected slot of QFileDialog, so it is invoked by name. Queued, it runs
            // from the event loop after this script has returned, not while the script is still
            // using the dialog.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        QWidget* output = VisibleButton(&list, "tlbOutput");
        ASSERT_NE(output, nullptr);
        QString written;
        AnswerBox(QStringLiteral("确定"), &written);
        QTest::mouseClick(output, Qt::LeftButton);
        // The message shows the path in the platform's own form, so the workbook path is converted
        // before it is looked for.
        EXPECT_TRUE(written.contains(QDir::toNativeSeparators(workbook))) << written.toStdString();
        QTest::keyClick(rules, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    // The assignment further down picks GUI01 from a list, so the test stops here if the rule was
    // not stored.
    ASSERT_TRUE(ids.contains(QStringLiteral("GUI01"))) << ids.join(u',').toStdString();

    KeepBeside(pdf, QStringLiteral("frmRuleSetting.pdf"));
    const QString text = PdfText(pdf);
    for (const QString& expected : {QStringLiteral("条形码规则"), QStringLiteral("GUI01"),
                                    QStringLiteral("界面测试规则"), QStringLiteral("第1页,共1页")})
        EXPECT_TRUE(text.contains(expected))
            << expected.toStdString() << " in " << text.toStdString();

    // An xlsx workbook is a zip archive, and unzip -p writes one entry to standard output. The
    // texts are looked for in the sheet itself, so they would not be found if the export kept them
    // in a shared strings table.
    const QString sheet =
        CommandOutput(QStringLiteral("unzip"),
                      {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    for (const QString& expected : {QStringLiteral("规则编号"), QStringLiteral("条形码规则"),
                                    QStringLiteral("GUI01"), QStringLiteral("界面测试规则")})
        EXPECT_TRUE(sheet.contains(expected)) << expected.toStdString();

    // The new rule goes to a stock item that has no assignment yet.
    QStringList assignedRules;
    QString stockCode;
    WhenFormShown(QStringLiteral("frmRuleAssign"), [&](gui::FormView& view) {
        gui::GridView* grid = view.GridOf(QStringLiteral("sgAssigns"));
        // Read before F5, so the list holds the items already assigned and not the row about to be
        // added.
        const QStringList taken = ColumnTexts(grid, 5);
        QTest::keyClick(grid, Qt::Key_F5);  // 增加
        // The new row is the last one. Row numbers start at the heading's 0, so with 4 rows it is
        // row 3.
        const int row = grid->Model().Rows() - 1;
        ClickCell(grid, row, 2);
        WhenShown(QStringLiteral("PickListDialog"), [&](QWidget* w) {
            auto* pick = qobject_cast<gui::PickListDialog*>(w);
            TypeText(pick->FilterBox(), QStringLiteral("GUI01"));
            Screenshot(pick, QStringLiteral("PickListDialog"));
            QTest::keyClick(pick->FilterBox(), Qt::Key_Return);
        });
        QTest::mouseClick(grid->CellButton(), Qt::LeftButton);
        ClickCell(grid, row, 5);
        // Both pick lists have the same window name, so this script is registered only after the
        // click for the first list has returned. ClickCell comes before each CellButton click to
        // choose which cell the button serves.
        WhenShown(QStringLiteral("PickListDialog"), [&](QWidget* w) {
            auto* pick = qobject_cast<gui::PickListDialog*>(w);
            QAbstractItemModel* rows = pick->Table()->model();
            // Takes the first code without an assignment and then stops: with A and B taken and
            // the list A, B, C, it is C. If everything is taken, stockCode stays empty and the
            // ASSERT after the window closes reports it.
            for (int r = 0; r < rows->rowCount() && stockCode.isEmpty(); ++r) {
                const QString code = rows->index(r, 0).data().toString();
                if (!taken.contains(code)) stockCode = code;
            }
            TypeText(pick->FilterBox(), stockCode);
            QTest::keyClick(pick->FilterBox(), Qt::Key_Return);
        });
        QTest::mouseClick(grid->CellButton(), Qt::LeftButton);
        QTest::keyClick(grid, Qt::Key_F6);  // 保存
        Screenshot(&view, QStringLiteral("frmRuleAssign-after-assign"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleAssignWindow(session.Login());
    ASSERT_FALSE(stockCode.isEmpty());

    // Reopened, the window shows the stored assignment.
    WhenFormShown(QStringLiteral("frmRuleAssign"), [&](gui::FormView& view) {
        gui::GridView* grid = view.GridOf(QStringLiteral("sgAssigns"));
        for (int r = 1; r < grid->Model().Rows(); ++r)
            if (grid->Model().TextMatrix(r, 5) == stockCode)
                assignedRules << grid->Model().TextMatrix(r, 2);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleAssignWindow(session.Login());
    // Comparing the whole list also checks that the item has exactly one row; a second assignment
    // for it would fail here.
    EXPECT_EQ(assignedRules, QStringList{QStringLiteral("GUI01")});
}

TEST_F(WindowsTest, AGs1TypeShowsTheApplicationIdentifierColumnWithItsPickList) {
    int gs1Columns = 0, plainColumns = 0;
    QString caption, chosen;
    InNewRuleEditor(component, session, [&](gui::FormView& editor) {
        gui::GridView* items = editor.GridOf(QStringLiteral("sgRuleItems"));
        ChooseInCombo(Field(editor, "cbType"), QStringLiteral("GS1-128"));
        QWidget* length = Field(editor, "txtLength");
        length->setFocus();
        QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
        TypeText(length, QStringLiteral("14"));
        QWidget* remark = Field(editor, "txtDesc");
        remark->setFocus();
        TypeText(remark, QStringLiteral("追溯码"));
        QTest::keyClick(items, Qt::Key_I, Qt::ControlModifier);  // 增行
        // Runs the pending events so that the view has settled before its columns are counted.
        QApplication::processEvents();
        // The view's columns leave out the fixed one (序号).
        gs1Columns = items->model()->columnCount();
        // Section 4 of the view is column 5 of the grid's own model, the one clicked and read
        // below, because the view leaves out the fixed column.
        caption = items->model()->headerData(4, Qt::Horizontal).toString();
        ASSERT_EQ(gs1Columns, 5);
        ASSERT_EQ(items->Model().Rows(), 2);
        ClickCell(items, 1, 5);
        QTest::keyClick(items, Qt::Key_F4);
        ChooseInCombo(items->Editor(), QStringLiteral("01 全球贸易项目代码"));
        QTest::keyClick(items->Editor(), Qt::Key_Return);
        chosen = items->Model().TextMatrix(1, 5);
        Screenshot(&editor, QStringLiteral("frmRuleItemSetting-gs1"));
        // Changing the type in the same editor shows that the column goes away again: the view
        // drops from 5 columns to 4.
        ChooseInCombo(Field(editor, "cbType"), QStringLiteral("Code 128"));
        QApplication::processEvents();
        plainColumns = items->model()->columnCount();
    });
    EXPECT_EQ(gs1Columns, 5);
    EXPECT_EQ(caption, QStringLiteral("应用标识符"));
    EXPECT_EQ(chosen, QStringLiteral("01 全球贸易项目代码"));
    EXPECT_EQ(plainColumns, 4);
}

}  // namespace
}  // namespace tessarin::test
