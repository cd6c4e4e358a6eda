// The grid view over a grid model of its own, driven through the widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "common/ComponentContext.h"
#include "common/Form.h"
#include "controls/Grid.h"
#include "core/Keys.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

using namespace controls;

// A form holding only its grid: keys reach a grid through its form.
class GridForm : public Form {
public:
    explicit GridForm(ComponentContext& context) : Form(context, QStringLiteral("frmGrid")) {
        // 1500 of these units come out as 100 pixels in the column width test, so 15 make a pixel
        // and the form is 408 pixels wide.
        Width = 6000 + 120;  // the grid fills the inner area
        Height = 3000 + 525;
        // The base class does not know of the member until it is registered here. Members are
        // constructed before the constructor body runs, so the grid is complete by now.
        Register(grid);
    }
    Grid grid{QStringLiteral("sgTest")};
};

// A grid of one caption row, one fixed column and three columns to edit.
class GridViewTest : public ::testing::Test {
protected:
    // The grid is sized before its texts are written, and the form is loaded before the FormView
    // is built over it. A test that changes the model later calls Refresh before it looks at the
    // view.
    GridViewTest() {
        grid.SetCols(4);
        grid.SetRows(4);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        // Row 0 gets the captions 列0 to 列3 and column 0 the row numbers 1 to 3, which the view
        // shows as its headers.
        for (int c = 0; c < 4; ++c) grid.SetTextMatrix(0, c, QStringLiteral("列%1").arg(c));
        for (int r = 1; r < 4; ++r) grid.SetTextMatrix(r, 0, QString::number(r));
        grid.Width = 6000;
        grid.Height = 3000;
        form.Load();
        window = std::make_unique<gui::FormView>(form);
        // A plain pointer into the window, good only as long as the window lives.
        view = window->GridOf(QStringLiteral("sgTest"));
        window->show();
        window->activateWindow();
        // Without an active window Qt has no focus widget, and Focused() would have to fall back
        // on its guess.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Where the next key goes: the cell's editor while one is open.
    QWidget* Focused() const {
        // The real focus wins. Without one the key goes to the open editor, and to the view itself
        // when no cell is being edited.
        if (QWidget* w = QApplication::focusWidget()) return w;
        return view->Editor() ? view->Editor() : view;
    }

    // Types into cell (row, col) and presses Enter; answers the editor's text before Enter.
    QString TypeInto(int row, int col, const QString& text) {
        ClickCell(view, row, col);
        TypeText(view, text);
        // The text is picked up before Enter, because Enter may close the editor. A missing editor
        // or one that is no QLineEdit gives an empty string.
        auto* editor = qobject_cast<QLineEdit*>(view->Editor());
        const QString shown = editor ? editor->text() : QString();
        QTest::keyClick(Focused(), Qt::Key_Return);
        return shown;
    }

    // Each member is built on the one before it: the context takes the ui, the form the context,
    // the window the form. Keep this order, as destruction runs backwards and the window must go
    // before the form it shows.
    gui::QtUi ui;
    ComponentContext context{ui};
    GridForm form{context};
    Grid& grid = form.grid;
    std::unique_ptr<gui::FormView> window;
    gui::GridView* view = nullptr;
};

// All cases use the same cell (1, 1), so each one also shows that typing replaces the text stored
// by the case before it.
TEST_F(GridViewTest, EditorsTakeWhatTheInputKindAllows) {
    struct Case {
        int editType;
        int maxLength;
        int decimals;
        QString typed;
        QString stored;
    };
    // A character that does not fit is dropped and the rest kept: 12a3 becomes 123, and the x in
    // the date vanishes. A maximum length of 0 sets no limit, as the date's ten characters show; a
    // length of 3 cuts abcdef to abc.
    const Case cases[] = {
        {kInputText, 3, -1, QStringLiteral("abcdef"), QStringLiteral("abc")},
        {kInputWholeNumber, 0, -1, QStringLiteral("12a3"), QStringLiteral("123")},
        {kInputNumber, 0, 2, QStringLiteral("1.2345"), QStringLiteral("1.23")},
        {kInputDate, 0, -1, QStringLiteral("2024-06x-15"), QStringLiteral("2024-06-15")},
    };
    for (const Case& c : cases) {
        grid.SetColEditType(1, c.editType);
        grid.SetColMaxLength(1, c.maxLength);
        grid.SetColDecimals(1, c.decimals);
        view->Refresh();
        TypeInto(1, 1, c.typed);
        EXPECT_EQ(grid.TextMatrix(1, 1), c.stored) << c.typed.toStdString();
    }
}

// The model's handler sees the text on Enter and may refuse it through cancel. The editor then
// stays open and the cell keeps its old text until an accepted entry replaces it.
TEST_F(GridViewTest, ARefusedEditKeepsTheEditorOpenUntilFixed) {
    QStringList validated;
    grid.ValidateEdit = [&](QString& text, int& cancel, int, int) {
        validated << text;
        if (text == QStringLiteral("bad")) cancel = 1;
    };
    TypeInto(2, 2, QStringLiteral("bad"));
    ASSERT_NE(view->Editor(), nullptr);
    EXPECT_TRUE(view->Editor()->isVisible());
    EXPECT_EQ(grid.TextMatrix(2, 2), QString());

    auto* editor = qobject_cast<QLineEdit*>(view->Editor());
    // The refused text is still in the editor, so it is selected for the new typing to replace it.
    editor->selectAll();
    TypeText(editor, QStringLiteral("good"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Exactly two entries: validation runs once for each Enter and not for each character typed.
    EXPECT_EQ(validated, (QStringList{QStringLiteral("bad"), QStringLiteral("good")}));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("good"));
    // Waited for, since the editor may go only in a later turn of the event loop.
    EXPECT_TRUE(WaitUntil([&] { return view->Editor() == nullptr; }));
}

TEST_F(GridViewTest, PickButtonAndDropDownAskTheModel) {
    grid.SetColReferenceType(1, kReferencePickButton);
    grid.SetColReferenceType(2, kReferenceDropDown);
    // The handler answers through the text reference, with the grid's row number in it: row 3
    // gives P3. Enter then stores it like a typed text.
    grid.CellButtonClick = [](QString& text, int row, int) {
        text = QStringLiteral("P%1").arg(row);
    };
    grid.BeforeDropDown = [](int, int, QStringList& list) {
        list = {QStringLiteral("甲"), QStringLiteral("乙")};
    };
    view->Refresh();

    ClickCell(view, 3, 1);
    ASSERT_TRUE(view->CellButton()->isVisible());
    QTest::mouseClick(view->CellButton(), Qt::LeftButton);
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("P3"));

    ClickCell(view, 3, 2);
    // F4 goes to the view because no editor is open yet. It opens the combo box, whose two entries
    // come from BeforeDropDown.
    QTest::keyClick(view, Qt::Key_F4);
    auto* combo = qobject_cast<QComboBox*>(view->Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    ChooseInCombo(combo, QStringLiteral("乙"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("乙"));
}

TEST_F(GridViewTest, KeysGoToTheModelsKeyDownAndReadOnlyCellsStayClosed) {
    QList<int> keys;
    grid.KeyDown = [&](int& key, int) { keys << key; };
    // ReadOnly belongs to the whole grid, so it is worked out again at each cell entered: true in
    // column 3, false elsewhere.
    grid.EnterCell = [&] { grid.ReadOnly = grid.Col() == 3; };
    ClickCell(view, 1, 2);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Delete);
    // From (1, 2) Down leads to (2, 2) and Right to (2, 3). Delete reaches the handler too,
    // although that cell is read-only.
    EXPECT_EQ(keys, (QList<int>{keys::Down, keys::Right, keys::Delete}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
    TypeText(view, QStringLiteral("x"));
    EXPECT_EQ(view->Editor(), nullptr);
    EXPECT_EQ(grid.TextMatrix(2, 3), QString());
}

TEST_F(GridViewTest, ColumnsTakeTheirWidthsAndHiddenOnesVanish) {
    grid.SetColWidth(1, 1500);
    grid.SetColWidth(2, 0);
    grid.SetColAlignment(3, kAlignRight);
    view->Refresh();
    // The view's columns leave out the fixed one, so grid column 1 is view column 0. The grid's
    // column 2, of width 0, is therefore the hidden view column 1, and the right-aligned column 3
    // is view column 2.
    EXPECT_EQ(view->columnWidth(0), 100);
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("列1"));
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("列1"));
    EXPECT_EQ(view->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(GridViewTest, ManyRowsAreShownAndTheRealScrollRangesGoBack) {
    // One caption row and 100000 rows of data; the model behind the view counts only the latter.
    grid.SetRows(100001);
    grid.SetTextMatrix(100000, 1, QStringLiteral("最后一行"));
    view->Refresh();
    EXPECT_EQ(view->model()->rowCount(), 100000);
    EXPECT_TRUE(grid.VerticalScrollRange().Max > 0);
    // The columns fit the width, so the horizontal range stays the default one.
    EXPECT_EQ(grid.HorizontalScrollRange(), ScrollRange{});

    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);  // no default: stays put
    grid.SetRow(100000);
    view->Refresh();
    // Making the last row current and refreshing must scroll the view to its very end.
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->model()->index(99999, 0).data().toString(), QStringLiteral("最后一行"));
    Screenshot(view, QStringLiteral("GridView-many-rows"));
}

TEST_F(GridViewTest, RowsTheModelAddsAndRemovesShowInPlace) {
    for (int r = 1; r < 4; ++r) grid.SetTextMatrix(r, 1, QStringLiteral("行%1").arg(r));
    view->Refresh();
    // The tab parts the columns: 9 goes to the fixed column and 新 to column 1. Inserted at row 2
    // the order is 行1, 新, 行2, 行3, and removing row 1 leaves the last three.
    grid.AddItem(QStringLiteral("9\t新"), 2);
    grid.RemoveItem(1);
    view->Refresh();
    ASSERT_EQ(view->model()->rowCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r) shown << view->model()->index(r, 0).data().toString();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("新"), QStringLiteral("行2"), QStringLiteral("行3")}));
    EXPECT_EQ(view->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("9"));
    ClickCell(view, 1, 1);
    // ClickCell counts in grid rows and columns, so (1, 1) is the first row below the captions.
    EXPECT_EQ(grid.Text(), QStringLiteral("新"));
}

// Rows of a source: a million of them, shown at once; the last one reached by the keyboard.
class CountedRows : public GridRowSource {
public:
    int RowCount() const override { return 1000000; }
    // Texts are made when asked for, so a million rows take no storage. Source rows count from 0:
    // row 999999 reads 第1000000行.
    QString Text(int row, int) const override { return QStringLiteral("第%1行").arg(row + 1); }
};

TEST_F(GridViewTest, AMillionLoadedRowsShowAtOnceAndTheLastIsReached) {
    // Only the caption row is left, so the loaded rows begin at grid row 1.
    grid.SetRows(1);
    // The list gives a source field for each grid column: none for the fixed column, field 0 for
    // column 1.
    grid.LoadRows(std::make_shared<CountedRows>(), {kNoField, 0});
    view->Refresh();
    ASSERT_EQ(view->model()->rowCount(), 1000000);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("第1行"));
    ClickCell(view, 1, 1);
    QTest::keyClick(view, Qt::Key_PageUp);
    grid.SetRow(1000000);  // as a window moves to a row
    view->Refresh();
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 1000000);
    // rowAt answers -1 below the last row, which happens when the rows end above the bottom edge.
    // The last row then counts as the one shown.
    const int last = view->rowAt(view->viewport()->height() - 1);
    EXPECT_EQ(last < 0 ? view->model()->rowCount() - 1 : last, 999999);
    EXPECT_EQ(view->model()->index(999999, 0).data().toString(), QStringLiteral("第1000000行"));
}

// A merged run far longer than the rows drawn shows as one block from the top row drawn to the
// bottom one, wherever the user pages to.
TEST_F(GridViewTest, ALongMergedRunShowsAsOneBlockWhereverPaged) {
    grid.SetRows(3001);
    // Rows 1 to 2500 share one text and form the run; each later row has its own number and stays
    // unmerged.
    for (int r = 1; r <= 3000; ++r)
        grid.SetTextMatrix(r, 1, r <= 2500 ? QStringLiteral("同") : QString::number(r));
    grid.MergeCells = true;
    grid.SetMergeCol(1, true);
    view->Refresh();
    const auto blockFromTop = [&] {
        // The block must start at the top row drawn and span as many rows as are drawn, not the
        // 2500 of the run.
        const int top = view->rowAt(0);
        const int bottom = view->rowAt(view->viewport()->height() - 1);
        return std::pair{view->rowSpan(top, 0), bottom - top + 1};
    };
    auto [span, drawn] = blockFromTop();
    // With a single row drawn, a span of 1 would pass without any merging.
    EXPECT_GT(drawn, 3);
    EXPECT_EQ(span, drawn);
    ClickCell(view, 2, 2);
    // Thirty pages from row 2 stay inside the run while a page has fewer than 84 rows. The check
    // on row 100 makes sure that the view has really moved before it is measured again.
    for (int i = 0; i < 30; ++i) QTest::keyClick(view, Qt::Key_PageDown);
    ASSERT_GT(grid.Row(), 100);
    std::tie(span, drawn) = blockFromTop();
    EXPECT_EQ(span, drawn);
    Screenshot(view, QStringLiteral("GridView-merged-run"));
}

}  // namespace
}  // namespace tessarin::test
