// The grid view over a grid model of its own, driven through the widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "common/Form.h"
#include "controls/Grid.h"
#include "core/Keys.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

using namespace controls;

// A form holding only its grid: keys reach a grid through its form.
class GridForm : public Form {
public:
    // The added 120 and 525 are the frame around the inner area. At 15 units to a pixel the grid
    // is 400 by 200 pixels.
    GridForm() : Form(QStringLiteral("frmGrid")) {
        Width = 6000 + 120;  // the grid fills the inner area
        Height = 3000 + 525;
        Register(grid);
    }
    Grid grid{QStringLiteral("sgTest")};
};

// A grid of one caption row, one fixed column and three columns to edit.
class GridViewTest : public ::testing::Test {
protected:
    // The counts include the fixed parts: of 4 rows and 4 columns, rows 1 to 3 and columns 1 to 3
    // can be edited. Row 0 holds the captions 列0 to 列3, and column 0 the row numbers.
    GridViewTest() {
        grid.SetCols(4);
        grid.SetRows(4);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        for (int c = 0; c < 4; ++c) grid.SetTextMatrix(0, c, QStringLiteral("列%1").arg(c));
        for (int r = 1; r < 4; ++r) grid.SetTextMatrix(r, 0, QString::number(r));
        grid.Width = 6000;
        grid.Height = 3000;
        form.Load();
        window = std::make_unique<gui::FormView>(form);
        // A plain pointer to the window's widget, not to be used once window is gone.
        view = window->GridOf(QStringLiteral("sgTest"));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Where the next key goes: the cell's editor while one is open.
    QWidget* Focused() const {
        // Qt answers null while no window of the application has the focus, so the open editor, or
        // else the grid, stands in.
        if (QWidget* w = QApplication::focusWidget()) return w;
        return view->Editor() ? view->Editor() : view;
    }

    // Types into cell (row, col) and presses Enter; answers the editor's text before Enter.
    QString TypeInto(int row, int col, const QString& text) {
        // Row and column are the model's, fixed ones counted. The keys go to the grid, which opens
        // the editor on typing. The text is read before Enter because a accepted edit closes the
        // editor; the result is empty when the editor is no line edit.
        ClickCell(view, row, col);
        TypeText(view, text);
        auto* editor = qobject_cast<QLineEdit*>(view->Editor());
        const QString shown = editor ? editor->text() : QString();
        QTest::keyClick(Focused(), Qt::Key_Return);
        return shown;
    }

    // Order matters here: grid refers into form, and window is destroyed before the form it shows.
    GridForm form;
    Grid& grid = form.grid;
    std::unique_ptr<gui::FormView> window;
    gui::GridView* view = nullptr;
};

TEST_F(GridViewTest, EditorsTakeWhatTheInputKindAllows) {
    struct Case {
        int editType;
        int maxLength;
        int decimals;
        QString typed;
        QString stored;
    };
    // The cases share cell (1, 1), so each also shows that typing replaces the old text: "12a3"
    // after "abc" gives "123". Characters the kind does not allow are dropped one by one while the
    // rest is kept. A maximum length of 0 sets no limit.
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

TEST_F(GridViewTest, ARefusedEditKeepsTheEditorOpenUntilFixed) {
    QStringList validated;
    // cancel set to 1 refuses the text: the cell keeps its old value, here empty, and the editor
    // stays open with "bad" in it.
    grid.ValidateEdit = [&](QString& text, int& cancel, int, int) {
        validated << text;
        if (text == QStringLiteral("bad")) cancel = 1;
    };
    TypeInto(2, 2, QStringLiteral("bad"));
    ASSERT_NE(view->Editor(), nullptr);
    EXPECT_TRUE(view->Editor()->isVisible());
    EXPECT_EQ(grid.TextMatrix(2, 2), QString());

    auto* editor = qobject_cast<QLineEdit*>(view->Editor());
    // Without the selection "good" would be added to the refused text instead of replacing it.
    editor->selectAll();
    TypeText(editor, QStringLiteral("good"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Two entries for two presses of Enter: typing alone does not validate.
    EXPECT_EQ(validated, (QStringList{QStringLiteral("bad"), QStringLiteral("good")}));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("good"));
    // The editor may be removed only after further events have run, so its end is awaited.
    EXPECT_TRUE(WaitUntil([&] { return view->Editor() == nullptr; }));
}

TEST_F(GridViewTest, PickButtonAndDropDownAskTheModel) {
    grid.SetColReferenceType(1, kReferencePickButton);
    grid.SetColReferenceType(2, kReferenceDropDown);
    // The handler answers through text: row 3 gives "P3". That text is still an edit until the
    // Enter below stores it.
    grid.CellButtonClick = [](QString& text, int row, int) {
        text = QStringLiteral("P%1").arg(row);
    };
    // The drop-down's entries are asked for when it opens, so the column itself holds no list. F4
    // opens it here.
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
    QTest::keyClick(view, Qt::Key_F4);
    auto* combo = qobject_cast<QComboBox*>(view->Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    ChooseInCombo(combo, QStringLiteral("乙"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("乙"));
}

TEST_F(GridViewTest, KeysGoToTheModelsKeyDownAndReadOnlyCellsStayClosed) {
    // This local list does not hide the namespace in keys::Down: a name before :: is looked up
    // among namespaces and types, not variables.
    QList<int> keys;
    grid.KeyDown = [&](int& key, int) { keys << key; };
    // Runs on each move to a cell, so ReadOnly always fits the current one. From (1, 2), Down and
    // Right lead to (2, 3), where column 3 closes the cell to typing.
    grid.EnterCell = [&] { grid.ReadOnly = grid.Col() == 3; };
    ClickCell(view, 1, 2);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Delete);
    // Delete is reported to the model even on a read-only cell. The keys move the grid as well
    // because the handler leaves key unchanged.
    EXPECT_EQ(keys, (QList<int>{keys::Down, keys::Right, keys::Delete}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
    TypeText(view, QStringLiteral("x"));
    EXPECT_EQ(view->Editor(), nullptr);
    EXPECT_EQ(grid.TextMatrix(2, 3), QString());
}

// The view counts its columns without the fixed one, so the model's column 1 is the view's column
// 0. 1500 units make 100 pixels, and a width of 0 hides the column.
TEST_F(GridViewTest, ColumnsTakeTheirWidthsAndHiddenOnesVanish) {
    grid.SetColWidth(1, 1500);
    grid.SetColWidth(2, 0);
    grid.SetColAlignment(3, kAlignRight);
    view->Refresh();
    EXPECT_EQ(view->columnWidth(0), 100);
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("列1"));
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("列1"));
    EXPECT_EQ(view->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(GridViewTest, ManyRowsAreShownAndTheRealScrollRangesGoBack) {
    // The caption row is included: 100001 model rows are 100000 in the view, and model row 100000
    // is view row 99999.
    grid.SetRows(100001);
    grid.SetTextMatrix(100000, 1, QStringLiteral("最后一行"));
    view->Refresh();
    EXPECT_EQ(view->model()->rowCount(), 100000);
    EXPECT_TRUE(grid.VerticalScrollRange().Max > 0);
    // The columns fit the grid's width, so the horizontal range stays at its default while the
    // vertical one does not.
    EXPECT_EQ(grid.HorizontalScrollRange(), ScrollRange{});

    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);  // no default: stays put
    // The model's current row moves the view: after Refresh the last row is scrolled in and the
    // bar is at its end.
    grid.SetRow(100000);
    view->Refresh();
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->model()->index(99999, 0).data().toString(), QStringLiteral("最后一行"));
    Screenshot(view, QStringLiteral("GridView-many-rows"));
}

}  // namespace
}  // namespace tessarin::test
