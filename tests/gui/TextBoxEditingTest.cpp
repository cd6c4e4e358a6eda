// Text boxes in real windows keep the cursor and the selection while the user types: a click
// in the middle, Home and a selection each put the typed text where the user meant it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "common/Form.h"
#include "common/Ui.h"
#include "controls/HeaderItems.h"
#include "controls/PlainControls.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Clicks a line edit just before character `position` of its text.
void ClickBefore(QLineEdit* edit, int position) {
    // Must be the box's own font, or the measured text widths would not match what is on screen.
    const QFontMetrics metrics(edit->font());
    // The cursor stands at the end after typing: its rectangle tells the text's left margin.
    const int margin = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
                       metrics.horizontalAdvance(edit->text());
    // With letters 10 pixels wide and the cursor at 43 after "ABCD", the margin is 43 - 40 = 3,
    // and position 2 is clicked at 3 + 20 = 23. The sum holds only while the cursor stands at the
    // end of the text, so callers click right after typing there.
    const QPoint at(margin + metrics.horizontalAdvance(edit->text().left(position)),
                    edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, at);
}

// Types into a box as a user edits it; answers what the box shows after each step.
QStringList EditLikeAUser(QLineEdit* edit) {
    // The box has to be empty at the start, since the first step expects "ABCD" alone. The six
    // texts gathered match kExpected in order, and the last step leaves the box empty again, so a
    // caller can go on typing into it.
    QStringList seen;
    QTest::mouseClick(edit, Qt::LeftButton);
    TypeText(edit, QStringLiteral("ABCD"));
    seen << edit->text();
    // Puts the cursor between B and C, so the x gives "ABxCD"; a cursor thrown to the end would
    // give "ABCDx".
    ClickBefore(edit, 2);
    TypeText(edit, QStringLiteral("x"));
    seen << edit->text();
    QTest::keyClick(edit, Qt::Key_Home);
    TypeText(edit, QStringLiteral("规"));
    seen << edit->text();
    // A selection typed over replaces what is selected.
    QTest::keyClick(edit, Qt::Key_End);
    // Two steps left with Shift select "CD" backwards. The y replaces both letters and the z
    // follows it: "规ABxCD" becomes "规ABxyz".
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    TypeText(edit, QStringLiteral("yz"));
    seen << edit->text();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    TypeText(edit, QStringLiteral("新名"));
    seen << edit->text();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    seen << edit->text();
    return seen;
}

// One entry for each step of EditLikeAUser, in its order; three tests compare against it, so a
// changed step needs its entry changed here. The final QString() equals an empty text, as Qt
// compares null and empty strings as equal.
const QStringList kExpected = {QStringLiteral("ABCD"),    QStringLiteral("ABxCD"),
                               QStringLiteral("规ABxCD"), QStringLiteral("规ABxyz"),
                               QStringLiteral("新名"),    QString()};

class TextBoxEditing : public ::testing::Test {
protected:
    // Declared first because the component is built on it.
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(TextBoxEditing, TheRuleEditorsNameTakesTypingWhereTheCursorIs) {
    QStringList seen;
    QString stored = QStringLiteral("unset");
    // Each handler is set up before the action that opens its window: this one before
    // ShowRuleWindow, the inner one before F5 is pressed in the list. The results are kept in
    // locals outside, as the windows are closed by the time they are compared.
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        WhenFormShown(QStringLiteral("frmRuleItemSetting"), [&](gui::FormView& editor) {
            auto* name = qobject_cast<QLineEdit*>(editor.WidgetOf(QStringLiteral("txtName")));
            ASSERT_NE(name, nullptr);
            seen = EditLikeAUser(name);
            TypeText(name, QStringLiteral("中间"));
            // The cursor goes between the two characters, so "中间" becomes "中的间".
            ClickBefore(name, 1);
            TypeText(name, QStringLiteral("的"));
            // Reads the form's own control and not the widget, while the box still has the focus:
            // typed text must reach the model without the user leaving the field.
            stored = static_cast<controls::TextBox*>(
                         editor.Model().FindControl(QStringLiteral("txtName")))
                         ->Text;
            // Has to come before Ctrl+F4, since the question appears while that key is being
            // handled.
            AnswerBox(QStringLiteral("否"));  // the closing question: leave unsaved
            QTest::keyClick(name, Qt::Key_F4, Qt::ControlModifier);
        });
        QTest::keyClick(list.GridOf(QStringLiteral("sgRules")), Qt::Key_F5);
        QTest::keyClick(list.GridOf(QStringLiteral("sgRules")), Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    EXPECT_EQ(seen, kExpected);
    EXPECT_EQ(stored, QStringLiteral("中的间"));
}

TEST_F(TextBoxEditing, TheAssignmentFiltersFieldsTakeTypingWhereTheCursorIs) {
    QStringList seen;
    QString stored;
    WhenFormShown(QStringLiteral("frmRuleAssign"), [&](gui::FormView& window) {
        WhenFormShown(QStringLiteral("frmRuleAssignFilter"), [&](gui::FormView& filter) {
            // The number in the widget's name is the item's index, the same 1 that ItemText is
            // asked for below.
            auto* stock = filter.findChild<QLineEdit*>(QStringLiteral("headItems_1"));
            ASSERT_NE(stock, nullptr);
            seen = EditLikeAUser(stock);
            TypeText(stock, QStringLiteral("0101"));
            stored = static_cast<controls::HeaderItems*>(
                         filter.Model().FindControl(QStringLiteral("headItems")))
                         ->ItemText(1);
            QTest::keyClick(stock, Qt::Key_Escape);
        });
        QTest::keyClick(window.GridOf(QStringLiteral("sgAssigns")), Qt::Key_F3);
        QTest::keyClick(window.GridOf(QStringLiteral("sgAssigns")), Qt::Key_F4,
                        Qt::ControlModifier);
    });
    component.ShowRuleAssignWindow(session.Login());
    EXPECT_EQ(seen, kExpected);
    EXPECT_EQ(stored, QStringLiteral("0101"));
}

// The barcode filter's batch box takes five characters: one outside the basic plane counts
// once and is never cut in half, typed or pasted.
TEST_F(TextBoxEditing, ALengthLimitCountsCharactersAndNeverCutsOneInHalf) {
    QStringList seen;
    QString stored;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        WhenFormShown(QStringLiteral("frmBarCodeFilter"), [&](gui::FormView& filter) {
            auto* batch = filter.findChild<QLineEdit*>(QStringLiteral("headItems_10"));
            ASSERT_NE(batch, nullptr);
            QTest::mouseClick(batch, Qt::LeftButton);
            // The emoji takes two UTF-16 units, so this text is six units long but five
            // characters, and it must fit whole.
            TypeText(batch, QStringLiteral("abcd😀"));
            seen << batch->text();
            // The box is full at five characters, so neither the letter nor the emoji may change
            // it.
            TypeText(batch, QStringLiteral("e😀"));
            seen << batch->text();
            QTest::keyClick(batch, Qt::Key_A, Qt::ControlModifier);
            TypeText(batch, QStringLiteral("abc"));
            // Three more characters would make six. The paste is refused as a whole, not shortened
            // to the part that fits: the box keeps "abc" and does not become "abcd😀".
            QApplication::clipboard()->setText(QStringLiteral("d😀😀"));
            QTest::keyClick(batch, Qt::Key_V, Qt::ControlModifier);
            seen << batch->text();
            // One emoji makes four characters and is accepted, which shows that the refusal before
            // was due to length and not to the character.
            QApplication::clipboard()->setText(QStringLiteral("😀"));
            QTest::keyClick(batch, Qt::Key_V, Qt::ControlModifier);
            seen << batch->text();
            stored = static_cast<controls::HeaderItems*>(
                         filter.Model().FindControl(QStringLiteral("headItems")))
                         ->ItemText(10);
            QTest::keyClick(batch, Qt::Key_Escape);
        });
        QTest::keyClick(list.GridOf(QStringLiteral("sgBarCodes")), Qt::Key_F3);
        QTest::keyClick(list.GridOf(QStringLiteral("sgBarCodes")), Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    EXPECT_EQ(seen, QStringList({QStringLiteral("abcd😀"), QStringLiteral("abcd😀"),
                                 QStringLiteral("abc"), QStringLiteral("abc😀")}));
    EXPECT_EQ(stored, QStringLiteral("abc😀"));
}

// A window with an editable combo box, as the find dialog's text to look for.
class ComboForm : public Form {
public:
    explicit ComboForm(ComponentContext& context) : Form(context, QStringLiteral("frmComboTest")) {
        Caption = QStringLiteral("组合框");
        Width = 4800;
        Height = 1500;
        cmbValue.Left = 120;
        cmbValue.Top = 120;
        cmbValue.Width = 3000;
        cmbValue.Height = 300;
        // None of the texts typed in the test begins with this entry, so the completion of Qt's
        // editable combo boxes has nothing to add to them.
        cmbValue.AddItem(QStringLiteral("甲"));
        Register(cmbValue);
    }
    controls::ComboBox cmbValue{QStringLiteral("cmbValue")};
};

TEST(ComboBoxEditing, AnEditableComboBoxTakesTypingWhereTheCursorIs) {
    gui::QtUi ui;
    ComponentContext context{ui};
    ComboForm form{context};
    form.Load();
    // Created after the form it shows, and so destroyed before it.
    gui::FormView view(form);
    view.show();
    view.activateWindow();
    // Key presses and cursor handling depend on the focus, so the test goes on only once the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* combo = qobject_cast<QComboBox*>(view.WidgetOf(QStringLiteral("cmbValue")));
    ASSERT_NE(combo, nullptr);
    // Qt gives a line edit only for an editable combo box, so the control must be editable without
    // the form asking for it.
    EXPECT_EQ(EditLikeAUser(combo->lineEdit()), kExpected);
    // The last step cleared the box, and the form's control must have followed it instead of
    // keeping "新名".
    EXPECT_EQ(form.cmbValue.Text, QString());
}

}  // namespace
}  // namespace tessarin::test
