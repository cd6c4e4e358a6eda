// Every caption of a window's grids and header items is drawn whole at the widths the window
// gives them.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include "common/Ui.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// The captions of the view's grids and labels that their room does not hold.
QStringList CutCaptions(gui::FormView& view) {
    // Each entry is the object's name, a colon and the cut text, so a failed comparison names the
    // place.
    QStringList cut;
    for (gui::GridView* grid : view.findChildren<gui::GridView*>()) {
        QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics metrics(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
        for (int j = 0; j < header->count(); ++j) {
            // A hidden section has size 0 and would be reported as cut.
            if (header->isSectionHidden(j)) continue;
            // A caption may hold line breaks; its lines are measured one by one, since the widest
            // alone decides the room needed.
            const QString caption = header->model()->headerData(j, Qt::Horizontal).toString();
            for (const QString& line : caption.split(u'\n'))
                if (metrics.horizontalAdvance(line) + margin > header->sectionSize(j))
                    cut << grid->objectName() + QLatin1Char(':') + line;
        }
    }
    // Labels that wrap can break their text and are passed over. isVisible holds only while the
    // window is shown, so this function has to be called from a WhenFormShown handler.
    for (QLabel* label : view.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap() &&
            QFontMetrics(label->font()).horizontalAdvance(label->text()) >
                label->contentsRect().width())
            cut << label->objectName() + QLatin1Char(':') + label->text();
    return cut;
}

class Captions : public ::testing::Test {
protected:
    // Must come before component, which is built from it.
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(Captions, TheAssignmentWindowAndItsFilterHoldTheirCaptions) {
    QStringList window, filter;
    WhenFormShown(QStringLiteral("frmRuleAssign"), [&](gui::FormView& view) {
        window = CutCaptions(view);
        Screenshot(&view, QStringLiteral("frmRuleAssign-captions"));
        // Set up before the F3 below that opens the filter.
        WhenFormShown(QStringLiteral("frmRuleAssignFilter"), [&](gui::FormView& dialog) {
            filter = CutCaptions(dialog);
            // Closes the filter without applying it, so that the window behind can take its own
            // closing key.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::keyClick(view.GridOf(QStringLiteral("sgAssigns")), Qt::Key_F3);
        QTest::keyClick(view.GridOf(QStringLiteral("sgAssigns")), Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleAssignWindow(session.Login());
    // Compared with an empty list instead of asking isEmpty, so that a failure can print the
    // captions that were cut.
    EXPECT_EQ(window, QStringList());
    EXPECT_EQ(filter, QStringList());
}

TEST_F(Captions, TheRuleListAndTheRuleEditorHoldTheirCaptions) {
    QStringList list, editor;
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& view) {
        list = CutCaptions(view);
        // Waits for the editor that F5 opens below; the list's captions are already gathered by
        // then.
        WhenFormShown(QStringLiteral("frmRuleItemSetting"), [&](gui::FormView& edit) {
            editor = CutCaptions(edit);
            AnswerBox(QStringLiteral("否"));  // the closing question of a new rule: not saved
            QTest::keyClick(edit.GridOf(QStringLiteral("sgRuleItems")), Qt::Key_F4,
                            Qt::ControlModifier);
        });
        QTest::keyClick(view.GridOf(QStringLiteral("sgRules")), Qt::Key_F5);
        // Sent once the editor is closed; it ends the list window and lets ShowRuleWindow return.
        QTest::keyClick(view.GridOf(QStringLiteral("sgRules")), Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    EXPECT_EQ(list, QStringList());
    EXPECT_EQ(editor, QStringList());
}

}  // namespace
}  // namespace tessarin::test
