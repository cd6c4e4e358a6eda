// The form view and the desktop Ui over a small form of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "common/ComponentContext.h"
#include "common/Form.h"
#include "controls/PlainControls.h"
#include "core/Keys.h"
#include "gui/FormView.h"
#include "gui/HelpBrowser.h"
#include "gui/PickListDialog.h"
#include "gui/QtUi.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

using namespace controls;

// A form whose F8 hides its label and whose button disables its text box; its layout keeps the
// text box as wide as the form.
class TestForm : public Form {
public:
    // Positions are in the form's own units, 15 to a pixel as the resize test counts them. txtName
    // gets no Width here because Form_Resize derives it from the form. The names given to the
    // controls below are the keys the tests pass to WidgetOf.
    explicit TestForm(ComponentContext& context) : Form(context, QStringLiteral("frmTest")) {
        Caption = QStringLiteral("测试窗口");
        Width = 6120;
        Height = 3525;
        lblHint.Caption = QStringLiteral("提示");
        lblHint.Left = 120;
        lblHint.Top = 120;
        lblHint.Width = 1200;
        lblHint.Height = 300;
        txtName.Left = 1320;
        txtName.Top = 120;
        txtName.Height = 300;
        cmdLock.Caption = QStringLiteral("锁定");
        cmdLock.Left = 120;
        cmdLock.Top = 600;
        cmdLock.Width = 1200;
        cmdLock.Height = 375;
        cmdLock.Click = [this] { txtName.Enabled = false; };
        chkAll.Caption = QStringLiteral("全部");
        chkAll.Left = 1500;
        chkAll.Top = 600;
        chkAll.Width = 1200;
        chkAll.Height = 300;
        Register(lblHint, txtName, cmdLock, chkAll);
    }
    Label lblHint{QStringLiteral("lblHint")};
    TextBox txtName{QStringLiteral("txtName")};
    CommandButton cmdLock{QStringLiteral("cmdLock")};
    CheckBox chkAll{QStringLiteral("chkAll")};
    // Codes as they arrived, noted before the handler can change them, so a consumed key is listed
    // too.
    QList<int> keysSeen;

protected:
    // The code comes by reference: setting it to 0 consumes the key, leaving it unchanged lets the
    // focused control have it. It must be recorded before it is zeroed, or the test would find 0
    // in place of F8.
    void Form_KeyDown(int& keyCode, int shift) override {
        keysSeen << keyCode;
        if (keyCode == keys::F8) {
            keyCode = 0;
            lblHint.Visible = !lblHint.Visible;
        }
    }
    // Leaves a margin of 120 units at the right. With an inner width of 9000 the box gets 9000 -
    // 1320 - 120 = 7560 units, or 504 pixels.
    void Form_Resize() override { txtName.Width = ScaleWidth() - txtName.Left - 120; }
};

class FormViewTest : public ::testing::Test {
protected:
    // The form is loaded before a view is built on it. The tests send keys and set the focus,
    // which needs an active window, hence the wait. A constructor cannot use ASSERT, so a failed
    // wait is reported and the test body still runs.
    FormViewTest() {
        form.Load();
        view = std::make_unique<gui::FormView>(form);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // The order of these members matters: context is built from ui, form from context, and view
    // refers to form. Destruction runs in reverse, so the view goes while its form still exists.
    gui::QtUi ui;
    ComponentContext context{ui};
    TestForm form{context};
    std::unique_ptr<gui::FormView> view;
};

TEST_F(FormViewTest, TheFormSeesKeysFirstAndConsumedOnesGoNoFurther) {
    QWidget* name = view->WidgetOf(QStringLiteral("txtName"));
    name->setFocus();
    TypeText(name, QStringLiteral("ab"));
    QTest::keyClick(name, Qt::Key_F8);
    // Key codes name keys, not characters: typing a lower-case "ab" gives 'A' and 'B', while the
    // text box keeps "ab".
    EXPECT_EQ(form.keysSeen, (QList<int>{'A', 'B', keys::F8}));
    EXPECT_EQ(form.txtName.Text, QStringLiteral("ab"));
    EXPECT_FALSE(view->WidgetOf(QStringLiteral("lblHint"))->isVisible());
    Screenshot(view.get(), QStringLiteral("FormView-test-form"));
}

TEST_F(FormViewTest, ClicksReachTheModelsAndTheViewFollowsThem) {
    QTest::mouseClick(view->WidgetOf(QStringLiteral("cmdLock")), Qt::LeftButton);
    EXPECT_FALSE(view->WidgetOf(QStringLiteral("txtName"))->isEnabled());
    auto* check = qobject_cast<QCheckBox*>(view->WidgetOf(QStringLiteral("chkAll")));
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(form.chkAll.Value(), 1);
    EXPECT_EQ(check->checkState(), Qt::Checked);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("测试窗口"));
}

TEST_F(FormViewTest, ResizingRunsTheFormsLayout) {
    view->resize(600, 300);
    // The window system may deliver the resize later, so the test waits for it. 600 pixels make
    // 9000 units inside, and the form's Width counts 120 more, 9120.
    EXPECT_TRUE(WaitUntil([&] { return form.Width == 600 * 15 + 120; }));
    EXPECT_EQ(view->WidgetOf(QStringLiteral("txtName"))->width(), form.txtName.Width / 15);
    EXPECT_EQ(form.txtName.Width, 600 * 15 - 1320 - 120);
}

TEST(QtUi, MessageBoxesShowTheirTextTitleAndButtons) {
    struct Case {
        MsgButtons buttons;
        bool escapeFirst;  // Esc answers only where the box has a way out
        // The button to click; empty where Escape alone is to answer the box.
        QString press;
        MsgAnswer answer;
    };
    // The two Escape rows are opposites: a YesNo box must ignore both Escape and close() and stay
    // until 是 is clicked, while YesNoCancel takes Escape as Cancel.
    const Case cases[] = {{MsgButtons::Ok, false, QStringLiteral("确定"), MsgAnswer::Ok},
                          {MsgButtons::YesNo, false, QStringLiteral("否"), MsgAnswer::No},
                          {MsgButtons::YesNo, true, QStringLiteral("是"), MsgAnswer::Yes},
                          {MsgButtons::YesNoCancel, true, QString(), MsgAnswer::Cancel}};
    gui::QtUi ui;
    for (const Case& c : cases) {
        QString text, title;
        // Armed before MsgBox is called, because that call returns only once the box is answered.
        WhenShown(QStringLiteral("MsgBox"), [&](QWidget* w) {
            title = w->windowTitle();
            if (!c.escapeFirst) return;
            QTest::keyClick(w, Qt::Key_Escape);
            w->close();
            if (c.press.isEmpty()) {
                // No AnswerBox runs in this case to fetch the text, so it is read here while the
                // box still exists.
                text = static_cast<QMessageBox*>(w)->text();
                EXPECT_FALSE(w->isVisible());
            } else {
                EXPECT_TRUE(w->isVisible());
            }
        });
        if (!c.press.isEmpty()) AnswerBox(c.press, &text);
        EXPECT_EQ(ui.MsgBox(QStringLiteral("确实要删除规则'R1'?"), c.buttons, kBoxTitle), c.answer);
        EXPECT_EQ(text, QStringLiteral("确实要删除规则'R1'?"));
        EXPECT_EQ(title, kBoxTitle);
    }
}

TEST(QtUi, PickListFiltersChoosesByEnterAndCancelsByEscape) {
    PickList list;
    list.title = QStringLiteral("存货参照");
    list.captions = {QStringLiteral("存货编码"), QStringLiteral("存货名称")};
    list.rows = {{QStringLiteral("01001"), QStringLiteral("螺栓")},
                 {QStringLiteral("01002"), QStringLiteral("螺母")},
                 {QStringLiteral("02001"), QStringLiteral("垫圈")}};
    gui::QtUi ui;
    WhenShown(QStringLiteral("PickListDialog"), [](QWidget* w) {
        auto* pick = qobject_cast<gui::PickListDialog*>(w);
        TypeText(pick->FilterBox(), QStringLiteral("螺母"));
        EXPECT_EQ(pick->Table()->model()->rowCount(), 1);
        QTest::keyClick(pick->FilterBox(), Qt::Key_Return);
    });
    // The answer is an index into list.rows, not into the filtered table: 螺母 is the only row left
    // showing, at 0, yet the result is 1.
    EXPECT_EQ(ui.ShowPickList(list), std::optional<int>(1));

    WhenShown(QStringLiteral("PickListDialog"),
              [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(ui.ShowPickList(list), std::nullopt);

    WhenShown(QStringLiteral("PickListDialog"), [](QWidget* w) {
        QTableView* table = qobject_cast<gui::PickListDialog*>(w)->Table();
        // visualRect answers in viewport coordinates, so the clicks go to the viewport and not to
        // the table. The single click comes first because Qt's item views report a double click
        // only on the item last pressed.
        const QPoint row2 = table->visualRect(table->model()->index(2, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row2);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row2);
    });
    EXPECT_EQ(ui.ShowPickList(list), std::optional<int>(2));
}

// The files build up from step to step, so the order counts: no page gives an empty path,
// index.html alone serves as the fallback, and the window's own page then wins over it. An empty
// window name still gets the index. The .chm itself is never created; only its path is used.
TEST(QtUi, HelpFindsTheWindowsPageBesideTheHelpFile) {
    QTemporaryDir dir;
    const QString chm = dir.filePath(QStringLiteral("Help/库存管理.chm"));
    const QString pages = dir.filePath(QStringLiteral("Help/库存管理"));
    EXPECT_EQ(gui::HelpPagesFolder(chm), pages);
    // Creates an empty page, since only its presence matters here. ASSERT_TRUE leaves just this
    // lambda, not the test.
    auto write = [&](const QString& name) {
        QDir().mkpath(pages);
        QFile file(QDir(pages).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString form = QStringLiteral("frmRuleSetting");
    EXPECT_EQ(gui::HelpPageOf(chm, form), QString());  // no pages: the user is told
    write(QStringLiteral("index.html"));
    EXPECT_EQ(gui::HelpPageOf(chm, form), pages + QStringLiteral("/index.html"));
    write(form + QStringLiteral(".html"));
    EXPECT_EQ(gui::HelpPageOf(chm, form), pages + QStringLiteral("/frmRuleSetting.html"));
    EXPECT_EQ(gui::HelpPageOf(chm, QString()), pages + QStringLiteral("/index.html"));
}

}  // namespace
}  // namespace tessarin::test
