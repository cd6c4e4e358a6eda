// What a printed list holds: every cell's whole text, and a text layer that gives back exactly
// the characters printed (pdftotext), for the rule list and the rule editor.
#include <gtest/gtest.h>

#include <QTest>

#include "common/Ui.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// The texts of the grid's column whose caption (row 0) is `caption`, over the data rows.
QStringList ColumnByCaption(const controls::Grid& grid, const QString& caption) {
    QStringList texts;
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.TextMatrix(0, c) == caption)
            for (int r = grid.FixedRows(); r < grid.Rows(); ++r) texts << grid.TextMatrix(r, c);
    return texts;
}

int RowOf(const controls::Grid& grid, const QString& text) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.TextMatrix(r, c) == text) return r;
    return -1;
}

// The characters of a text that are radicals (U+2E80 to U+2FDF) rather than ideographs.
QString Radicals(const QString& text) {
    QString found;
    for (QChar ch : text)
        if (ch.unicode() >= 0x2E80 && ch.unicode() <= 0x2FDF) found += ch;
    return found;
}

class PrintedText : public ::testing::Test {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
};

TEST_F(PrintedText, TheRuleListPrintsEveryRulesWholeName) {
    QStringList names;
    QString pdf;
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        gui::GridView* rules = list.GridOf(QStringLiteral("sgRules"));
        names = ColumnByCaption(rules->Model(), QStringLiteral("规则名称"));
        QTest::keyClick(rules, Qt::Key_P, Qt::ControlModifier);
        pdf = gui::QtPrintControl::LastOutputFile();
        QTest::keyClick(rules, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(session.Login());
    KeepBeside(pdf, QStringLiteral("rule-list.pdf"));
    const QString text = PdfText(pdf);
    ASSERT_GE(names.size(), 5);
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(QString(name).remove(u' '))) << name.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("存货日期流水码")));  // 日 as itself, not ⽇
    EXPECT_TRUE(text.contains(QStringLiteral("打印日期：")));
    EXPECT_FALSE(text.contains(u'…'));
    EXPECT_EQ(Radicals(text), QString());
}

TEST_F(PrintedText, TheRuleEditorPrintsItsCaptionsAndDateFormatsWhole) {
    // A user without the edit right opens a rule in view mode by a double click.
    host::StandInLogin viewer(session.Connection(), db::demo::kUserViewer,
                              QDate::fromString(db::demo::kLoginDate, Qt::ISODate),
                              session.Login().AccountInfo().InstallDir());
    QString pdf;
    WhenFormShown(QStringLiteral("frmRuleSetting"), [&](gui::FormView& list) {
        gui::GridView* rules = list.GridOf(QStringLiteral("sgRules"));
        const int row = RowOf(rules->Model(), QStringLiteral("DM01"));
        ASSERT_GT(row, 0);
        WhenFormShown(QStringLiteral("frmRuleItemSetting"), [&](gui::FormView& editor) {
            gui::GridView* items = editor.GridOf(QStringLiteral("sgRuleItems"));
            QTest::keyClick(items, Qt::Key_P, Qt::ControlModifier);
            pdf = gui::QtPrintControl::LastOutputFile();
            Screenshot(&editor, QStringLiteral("frmRuleItemSetting-view"));
            QTest::keyClick(items, Qt::Key_F4, Qt::ControlModifier);
        });
        const QRect cell = rules->CellRect(row, 2);
        QTest::mouseDClick(rules->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(rules, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowRuleWindow(viewer);
    ASSERT_FALSE(pdf.isEmpty());
    KeepBeside(pdf, QStringLiteral("rule-editor.pdf"));
    const QString text = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("数据源类型"), QStringLiteral("生产日期"), QStringLiteral("yyyymmdd"),
          QStringLiteral("存货日期流水码"), QStringLiteral("规则名称")})
        EXPECT_TRUE(text.contains(expected))
            << expected.toStdString() << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(u'…'));
    EXPECT_EQ(Radicals(text), QString());
}

}  // namespace
}  // namespace tessarin::test
