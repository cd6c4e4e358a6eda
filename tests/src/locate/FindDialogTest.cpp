// The find dialog over a small grid, driven as a user drives it: choices, typed text, "开始",
// "下一个", the end of a search and what a later opening keeps.
#include <gtest/gtest.h>

#include <utility>

#include "controls/Grid.h"
#include "locate/clsColumnSet.h"
#include "locate/clsGridLocator.h"
#include "locate/frmLocator.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

using namespace tessarin;

namespace {

using Cell = std::pair<int, int>;

// Columns: 0 row number, 1 barcode, 2 stock code, 3 name (hidden), 4 state.
class FindDialogTest : public ::testing::Test {
protected:
    FindDialogTest() {
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        grid.SetCols(5);
        grid.SetRows(1);
        for (const char* row :
             {"1\tAB-01\tX1\tfirst\t1", "2\tcd-02\tX2\tab\t1", "3\tEF-03\tX3\tlast\t1"})
            grid.AddItem(QString::fromUtf8(row));
        const std::pair<ColumnType, const char*> columns[] = {
            {ColumnType::RowNumber, "序号"}, {ColumnType::Data, "条形码"},
            {ColumnType::Data, "存货编码"},  {ColumnType::Data, "存货名称"},
            {ColumnType::RowState, "状态"},
        };
        int index = 0;
        for (auto [type, caption] : columns) {
            set->AddColumn(index, QString(), QString::fromUtf8(caption), type, 18,
                           ColumnDataType::Text, 0, 0, index != 3, QString(), 1, 1000, {});
            ++index;
        }
        Reopen();
    }
    ~FindDialogTest() override {
        dialog.Unload();  // every test starts with a freshly loaded dialog
    }

    // What the list window does on each opening: a new locator bound to its grid.
    void Reopen() {
        auto locator = std::make_shared<clsGridLocator>();
        locator->InitGridLocator(grid);
        dialog.InitForm(nullptr, locator, set);
        if (!dialog.IsLoaded()) dialog.Load();
    }
    Cell Selected() const { return {grid.RowSel(), grid.ColSel()}; }

    ScriptedUi ui;
    TestComponent component{ui};
    controls::Grid grid;
    std::shared_ptr<clsColumnSet> set = std::make_shared<clsColumnSet>();
    frmLocator& dialog = component.Context().TheDialog<frmLocator>();
};

TEST_F(FindDialogTest, LoadsItsDirectionsAndTheShownDataColumns) {
    EXPECT_EQ(dialog.Caption, "定位");
    EXPECT_EQ(dialog.ScaleWidth(), 4680);
    EXPECT_EQ(dialog.ScaleHeight(), 2460);
    ASSERT_EQ(dialog.cmbOrient.ListCount(), 3);
    EXPECT_EQ(dialog.cmbOrient.Text, "全部");
    EXPECT_EQ(dialog.cmbOrient.ItemData(2), 2);
    QStringList fields;
    for (int i = 0; i < dialog.cmbField.ListCount(); ++i) fields << dialog.cmbField.List(i);
    // Neither the row number, nor the hidden name, nor the state column is offered.
    EXPECT_EQ(fields, (QStringList{"所有栏目", "条形码", "存货编码"}));
    EXPECT_EQ(dialog.cmbField.ItemData(2), 2);
    EXPECT_EQ(dialog.cmbField.ListIndex(), 0);
    EXPECT_TRUE(dialog.btnStart.Default);
    EXPECT_TRUE(dialog.cmdCancel.Cancel);
    EXPECT_EQ(
        (QStringList{dialog.Label1.Caption, dialog.Label2.Caption, dialog.Label3.Caption,
                     dialog.btnStart.Caption, dialog.cmdOK.Caption, dialog.cmdCancel.Caption}),
        (QStringList{"搜索方向", "查找范围", "查找内容", "开始", "下一个", "取消"}));
}

TEST_F(FindDialogTest, BlankValueLeavesStartDisabledAndIsRefused) {
    EXPECT_FALSE(dialog.btnStart.Enabled);
    dialog.cmbValue.UserType(QStringLiteral("   "));
    EXPECT_FALSE(dialog.btnStart.Enabled);
    EXPECT_FALSE(dialog.cmdOK.Enabled);
    // A press that gets through anyway is refused with the message.
    dialog.btnStart.Enabled = true;
    dialog.btnStart.UserClick();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"请输入查找内容!"});
    EXPECT_EQ(ui.Boxes()[0].title, kBoxTitle);
}

TEST_F(FindDialogTest, StartShowsTheFirstHitAndNextStepsToTheEnd) {
    dialog.cmbValue.UserType(QStringLiteral(" ab "));
    ASSERT_TRUE(dialog.btnStart.Enabled);
    dialog.btnStart.UserClick();
    EXPECT_EQ(Selected(), Cell(1, 1));  // "AB-01": case does not matter
    EXPECT_TRUE(dialog.cmdOK.Enabled);
    dialog.cmdOK.UserClick();
    EXPECT_EQ(Selected(), Cell(2, 3));  // the hidden name column is searched too
    EXPECT_TRUE(ui.Boxes().empty());
    dialog.cmdOK.UserClick();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"已到达搜索的终点"});
    EXPECT_EQ(ui.Boxes()[0].title, "定位");
    EXPECT_FALSE(dialog.cmdOK.Enabled);
    dialog.cmdOK.Enabled = true;  // even pressed, it does nothing after the end
    dialog.cmdOK.UserClick();
    EXPECT_EQ(ui.Boxes().size(), 1u);
}

TEST_F(FindDialogTest, OneColumnAndUpwardsFromTheCurrentRow) {
    dialog.cmbField.UserChoose(2);   // 存货编码
    dialog.cmbOrient.UserChoose(2);  // 向上
    dialog.cmbValue.UserType(QStringLiteral("x"));
    grid.SetRow(2);
    dialog.btnStart.UserClick();
    EXPECT_EQ(Selected(), Cell(2, 2));
    dialog.cmdOK.UserClick();
    EXPECT_EQ(Selected(), Cell(1, 2));
    dialog.cmdOK.UserClick();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"已到达搜索的终点"});
}

TEST_F(FindDialogTest, NothingFoundReportsTheEndAtOnce) {
    dialog.cmbValue.UserType(QStringLiteral("zzz"));
    dialog.btnStart.UserClick();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"已到达搜索的终点"});
    EXPECT_FALSE(dialog.cmdOK.Enabled);
}

TEST_F(FindDialogTest, ChangingTheCriteriaDuringASearchDoesNotChangeIt) {
    dialog.cmbValue.UserType(QStringLiteral("ab"));
    dialog.btnStart.UserClick();
    dialog.cmbValue.UserType(QStringLiteral("EF"));
    dialog.cmbField.UserChoose(1);
    dialog.cmdOK.UserClick();
    EXPECT_EQ(Selected(), Cell(2, 3));  // still "ab" over every column
}

TEST_F(FindDialogTest, CancelHidesAndTheNextOpeningKeepsChoicesButNotTheSearch) {
    ui.OnShow<frmLocator>([](frmLocator& f) {
        f.cmbOrient.UserChoose(1);
        f.cmbValue.UserType(QStringLiteral("cd"));
        f.btnStart.UserClick();
        f.cmdCancel.UserClick();
    });
    dialog.ShowModal();
    EXPECT_EQ(Selected(), Cell(2, 1));
    EXPECT_TRUE(dialog.IsLoaded());
    Reopen();
    EXPECT_EQ(dialog.cmbOrient.Text, "向下");
    EXPECT_EQ(dialog.cmbValue.Text, "cd");
    // A fresh locator: "下一个" does nothing until "开始" is pressed again.
    EXPECT_FALSE(dialog.cmdOK.Enabled);
    EXPECT_TRUE(dialog.btnStart.Enabled);
}

}  // namespace
