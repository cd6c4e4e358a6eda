// Two components in one process, each with its own account, user and Ui: the barcode list of one
// stays open while the other's opens, and neither sees the other's rows, search or filter.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "db/DemoAccount.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// What a user sees of one list window and of its filter dialog.
struct Seen {
    QString title;
    QString rowCount;
    QString ruleInFilter;  // the rule condition the filter dialog shows when it opens
    bool canAdd = false;   // 增加: only for a user with the right to edit barcodes
};

bool CanAdd(gui::FormView& list) {
    QWidget* add = VisibleButton(&list, "tlbAdd");
    return add && add->isEnabled();
}

QString RowCountOf(gui::FormView& list) {
    auto* label = qobject_cast<QLabel*>(list.WidgetOf(QStringLiteral("lblRowCount")));
    if (!label) return {};
    WaitUntil([label] { return label->text().startsWith(u'共'); });
    return label->text();
}

// Opens the filter with F3 and reads its rule condition; types `rule` and confirms when one is
// given, else cancels.
QString ThroughFilter(gui::GridView* grid, const QString& rule = {}) {
    QString shown;
    WhenFormShown(QStringLiteral("frmBarCodeFilter"), [&](gui::FormView& filter) {
        auto* ruleBox = filter.findChild<QLineEdit*>(QStringLiteral("headItems_22"));
        ASSERT_NE(ruleBox, nullptr);
        shown = ruleBox->text();
        if (rule.isEmpty()) {
            QTest::mouseClick(filter.WidgetOf(QStringLiteral("btnCancel")), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(ruleBox, Qt::LeftButton);
        TypeText(ruleBox, rule);
        QTest::mouseClick(filter.WidgetOf(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    QTest::keyClick(grid, Qt::Key_F3);
    return shown;
}

TEST(TwoComponents, EachKeepsItsOwnAccountUserAndFilterSideBySide) {
    gui::QtUi uiA, uiB;
    GuiComponent componentA{uiA}, componentB{uiB};
    DemoSession accountA(300);
    DemoSession accountB(120);
    host::StandInLogin viewerB(accountB.Connection(), db::demo::kUserViewer,
                               QDate::fromString(db::demo::kLoginDate, Qt::ISODate),
                               DemoSession::InstallDir());

    Seen a, b, aAgain, bAgain;
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& listA) {
        gui::GridView* gridA = listA.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(gridA, nullptr);
        a.rowCount = RowCountOf(listA);
        a.canAdd = CanAdd(listA);
        a.ruleInFilter = ThroughFilter(gridA, QStringLiteral("DM02"));
        a.title = listA.windowTitle();

        // The other component's list opens while this one stays open.
        WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& listB) {
            gui::GridView* gridB = listB.GridOf(QStringLiteral("sgBarCodes"));
            ASSERT_NE(gridB, nullptr);
            b.rowCount = RowCountOf(listB);
            b.canAdd = CanAdd(listB);
            b.title = listB.windowTitle();
            b.ruleInFilter = ThroughFilter(gridB);
            Screenshot(&listB, QStringLiteral("TwoComponents-second"));
            QTest::keyClick(gridB, Qt::Key_F4, Qt::ControlModifier);
        });
        componentB.ShowBarCodeManageWindow(viewerB);

        aAgain.ruleInFilter = ThroughFilter(gridA);
        aAgain.title = listA.windowTitle();
        QTest::keyClick(gridA, Qt::Key_F4, Qt::ControlModifier);
    });
    componentA.ShowBarCodeManageWindow(accountA.Login());

    // The second component's list opened again keeps its own blank filter.
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& listB) {
        gui::GridView* gridB = listB.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(gridB, nullptr);
        bAgain.ruleInFilter = ThroughFilter(gridB);
        QTest::keyClick(gridB, Qt::Key_F4, Qt::ControlModifier);
    });
    componentB.ShowBarCodeManageWindow(viewerB);

    EXPECT_EQ(a.rowCount, QStringLiteral("共 300 条"));
    EXPECT_EQ(b.rowCount, QStringLiteral("共 120 条"));
    EXPECT_EQ(a.ruleInFilter, QString());
    EXPECT_EQ(a.title, QStringLiteral("条形码设置（已筛选）"));
    EXPECT_EQ(b.title, QStringLiteral("条形码设置"));
    EXPECT_EQ(b.ruleInFilter, QString());  // the first component's search is not the second's
    EXPECT_EQ(aAgain.ruleInFilter, QStringLiteral("DM02"));
    EXPECT_EQ(aAgain.title, QStringLiteral("条形码设置（已筛选）"));
    EXPECT_EQ(bAgain.ruleInFilter, QString());
    EXPECT_TRUE(a.canAdd);   // demo may edit barcodes
    EXPECT_FALSE(b.canAdd);  // the viewer may not
}

}  // namespace
}  // namespace tessarin::test
