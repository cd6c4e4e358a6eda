// "栏目" on a small grid: what the chooser offers, hiding and showing columns, "关闭", and F1.
#include <gtest/gtest.h>

#include "barcodes/ShownColumns.h"
#include "barcodes/frmTitle.h"
#include "controls/Grid.h"
#include "core/Keys.h"
#include "locate/clsColumnSet.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

using namespace tessarin;

namespace {

// Columns: 0 序号 (600), 1 条形码, 2 存货编码 (hidden, width 30), 3 选择, 4 state, 5 rule id.
class ColumnChooserTest : public ::testing::Test {
protected:
    ColumnChooserTest() {
        // Problems the scripted UI reports become test failures here instead of passing unnoticed.
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        struct Spec {
            ColumnType type;
            const char* caption;
            bool visible;
            int width;
        };
        // Column 2 is hidden and narrower than 500, to exercise the minimum width; column 3 is
        // visible yet of a type the chooser must not offer.
        const Spec specs[] = {
            {ColumnType::RowNumber, "序号", true, 600}, {ColumnType::Data, "条形码", true, 1000},
            {ColumnType::Data, "存货编码", false, 30},  {ColumnType::PickMark, "选择", true, 500},
            {ColumnType::RowState, "状态", false, 0},   {ColumnType::HiddenId, "规则", false, 0},
        };
        grid.SetCols(6);
        int index = 0;
        for (const Spec& s : specs) {
            // The column set keeps the real width even for a hidden column, while the grid shows
            // hiding as width 0. Column 2 therefore starts as 30 in the set and 0 in the grid.
            set.AddColumn(index, QString(), QString::fromUtf8(s.caption), s.type, 18,
                          ColumnDataType::Text, 0, 0, s.visible, QString(), 1, s.width, {});
            grid.SetColWidth(index, s.visible ? s.width : 0);
            ++index;
        }
    }

    // Runs the chooser with the user's clicks on entries, then the button.
    void Choose(std::vector<int> clicks, bool accept) {
        // The script runs inside ChooseShownColumns below, so it has to be registered first; it
        // leaves its findings in offered and caption for the test to check.
        ui.OnShow<frmTitle>([=, this](frmTitle& f) {
            // Recorded before any click, so offered holds the state the chooser opened with.
            // Clearing matters when a test calls Choose twice.
            offered.clear();
            for (int i = 0; i < f.lstTitle.ListCount(); ++i)
                offered << f.lstTitle.List(i) + (f.lstTitle.Selected(i) ? "+" : "-");
            caption = f.Caption;
            // Each click toggles an entry. The numbers are list positions, which equal the column
            // indexes here because the three offered columns come first.
            for (int entry : clicks) f.lstTitle.UserClick(entry);
            (accept ? f.cmdOK : f.cmdCancel).UserClick();
        });
        ChooseShownColumns(component.Context(), set, grid);
    }

    // Must stay declared before component, which is constructed with it and has to be destroyed
    // first.
    ScriptedUi ui;
    TestComponent component{ui};
    controls::Grid grid;
    clsColumnSet set;
    QStringList offered;
    QString caption;
};

TEST_F(ColumnChooserTest, OffersRowNumberAndDataColumnsWithTheirShownState) {
    Choose({}, false);
    EXPECT_EQ(caption, "选择栏目");
    EXPECT_EQ(offered, (QStringList{"序号+", "条形码+", "存货编码-"}));
    EXPECT_FALSE(component.Context().TheDialog<frmTitle>().IsLoaded());  // unloaded after every use
}

TEST_F(ColumnChooserTest, DeselectingHidesAndCloseChangesNothing) {
    Choose({0}, false);  // 序号 deselected, then "关闭"
    // The dialog is already unloaded here, yet Changed() still answers for its last use, so the
    // result must outlive the unload.
    EXPECT_FALSE(component.Context().TheDialog<frmTitle>().Changed());
    EXPECT_EQ(grid.ColWidth(0), 600);
    EXPECT_TRUE(set.ColumnByIndex(0)->visible);

    Choose({0}, true);
    EXPECT_TRUE(component.Context().TheDialog<frmTitle>().Changed());
    EXPECT_EQ(grid.ColWidth(0), 0);
    EXPECT_FALSE(set.ColumnByIndex(0)->visible);
    EXPECT_EQ(set.ColumnByIndex(0)->width, 600);  // kept for showing it again
}

TEST_F(ColumnChooserTest, ShowingAgainRestoresTheEarlierWidthOr500WhenNarrow) {
    // Column 2 is already hidden, so after this call all three offered entries are deselected and
    // the next call's three clicks select every one.
    Choose({0, 1}, true);
    Choose({0, 1, 2}, true);
    EXPECT_EQ(grid.ColWidth(0), 600);
    EXPECT_EQ(grid.ColWidth(1), 1000);
    EXPECT_EQ(grid.ColWidth(2), 500);  // it was 30 wide
    EXPECT_EQ(set.ColumnByIndex(2)->width, 500);
    EXPECT_EQ(grid.ColWidth(3), 500);  // the pick column is never touched
}

TEST_F(ColumnChooserTest, F1GivesNoHelpInTheChooser) {
    frmTitle& f = component.Context().TheDialog<frmTitle>();
    f.Load();
    // The key is passed by reference and set to 0 once handled, so it needs a variable.
    int key = keys::F1;
    f.UserKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(ui.HelpOpened().empty());
    f.Unload();
}

}  // namespace
