// The item grid on its own, driven through the grid's user protocol, with a small stand-in for
// the rule editor that owns it.
#include <gtest/gtest.h>

#include "common/Helpers.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "ormalind/BarCodeData.h"
#include "rules/RuleItemGrid.h"

using namespace tessarin;
using namespace tessarin::rules;
using controls::Grid;

namespace {

// Owns one rule and one grid and implements the callbacks RuleItemGrid makes into its editor.
// Instead of showing anything it records what was asked of it: dirty, focused and errors are what
// the tests read afterwards.
class EditorStandIn : public RuleItemEditor {
public:
    // Members are initialised in the order they are declared, so types must stay above rule, and
    // grid above items. mode, totalLength and errors come after items, so the RuleItemGrid
    // constructor must not call back into the editor.
    EditorStandIn()
        : types(ormalind::DataSourceTypes::Defaults()), rule(types), items(grid, *this) {
        items.SetSourceTypes(types);
        items.InitItemGrid();
    }

    EditMode Mode() const override { return mode; }
    ormalind::BarCodeRule& EditRule() override { return rule; }
    int TypedTotalLength() const override { return totalLength; }
    void CollectControls() override { items.CollectItems(rule); }
    // Fills the cells first and then sets up editing for the current cell, because what may be
    // typed depends on the type shown in its row.
    void ShowRule() override {
        items.ShowItems(rule);
        items.UpdateCellEditing();
    }
    void MarkDirty() override { dirty = true; }
    void UpdateToolbar() override {}
    void ShowError(const QString& description) override { errors << description; }
    void FocusItems() override { ++focused; }

    // Puts the item straight into the rule. The grid shows nothing of it until ShowRule runs, and
    // start is left alone because showing the items works it out.
    void AddItem(int length, int code, const QString& related = {}) {
        auto item = rule.NewItem(code);
        item->length = length;
        item->relatedValue = related;
    }
    // Starts at row 1, since row 0 holds the captions.
    QStringList Column(int col) const {
        QStringList cells;
        for (int r = 1; r < grid.Rows(); ++r) cells << grid.TextMatrix(r, col);
        return cells;
    }
    QString NameOf(int code) const { return types->NameOf(code); }

    std::shared_ptr<const ormalind::DataSourceTypes> types;
    ormalind::BarCodeRule rule;
    Grid grid{QStringLiteral("sgRuleItems")};
    RuleItemGrid items;
    EditMode mode = EditMode::Modify;
    int totalLength = 20;
    bool dirty = false;
    int focused = 0;  // how often the grid was given the focus
    QStringList errors;
};

const QStringList kCaptions = {QStringLiteral("序号"), QStringLiteral("起始位置"),
                               QStringLiteral("长度"), QStringLiteral("数据源类型"),
                               QStringLiteral("相关值")};

}  // namespace

TEST(RuleItemGrid, CaptionsAreCentredAndStartsFollowTheLengths) {
    EditorStandIn e;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(e.grid.TextMatrix(0, c), kCaptions[c]);
        EXPECT_EQ(e.grid.CellAlignmentAt(0, c), controls::kAlignCentre);
    }
    e.AddItem(4, 1);
    e.AddItem(2, 3);
    e.AddItem(6, 23);
    e.rule.Items[2]->start = 99;  // a stored start is never trusted
    e.ShowRule();
    // Each start is the previous start plus the previous length: 1, 1+4=5, 5+2=7. The stored 99 is
    // overwritten.
    EXPECT_EQ(e.Column(kItemColStart), (QStringList{"1", "5", "7"}));
    EXPECT_EQ(e.Column(kItemColNo), (QStringList{"1", "2", "3"}));

    // Lengths are now 4, 3 and 6: the third start moves to 5+3=8 and the sum becomes 13. The rule
    // must follow at once, without a separate call to CollectControls.
    ASSERT_TRUE(e.grid.UserEdit(2, kItemColLength, QStringLiteral("3")));
    EXPECT_EQ(e.Column(kItemColStart), (QStringList{"1", "5", "8"}));
    EXPECT_EQ(e.rule.Items[2]->start, 8);
    EXPECT_EQ(e.rule.itemsLength(), 13);
    EXPECT_TRUE(e.dirty);
}

// Choosing a type writes its default related value and sets how the value is typed.
TEST(RuleItemGrid, TypeChoiceSetsRelatedValueAndItsEditing) {
    struct Case {
        int code;
        QString related;
        bool editable;
        int reference;
        int input;
        int maxLength;
        QStringList dropDown;
    };
    const QStringList dates = {"yyyymmdd", "yymmdd", "yyyymm", "yymm"};
    const QStringList units = {QStringLiteral("年数"), QStringLiteral("月数"),
                               QStringLiteral("天数")};
    // In the last row the -1 values are not compared, because the loop goes on to the next case
    // once it has seen that the cell is read-only.
    const Case cases[] = {
        {7, "0", true, controls::kReferenceNone, controls::kInputWholeNumber, 1, {}},
        {8, "yyyymmdd", true, controls::kReferenceDropDown, controls::kInputText1, 8, dates},
        {9, "yyyymmdd", true, controls::kReferenceDropDown, controls::kInputText1, 8, dates},
        {10, QStringLiteral("月数"), true, controls::kReferenceDropDown, controls::kInputText1, 4,
         units},
        {11, "", true, controls::kReferenceNone, controls::kInputText, 8, {}},
        {12, "", true, controls::kReferenceNone, controls::kInputText2, 8, {}},
        {3, "", false, -1, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EditorStandIn e;
        // The old value proves that the choice overwrites it, also where the default is blank. For
        // code 11 the item already has that type, and choosing it again still clears OLD.
        e.AddItem(8, 11, QStringLiteral("OLD"));
        e.ShowRule();
        ASSERT_TRUE(e.grid.UserMoveTo(1, kItemColSource));
        const QStringList offered = e.grid.UserOpenDropDown();
        EXPECT_EQ(offered.size(), int(e.types->ListSourceTypes().size()));
        ASSERT_TRUE(e.grid.UserChoose(e.NameOf(c.code)));
        ASSERT_TRUE(e.grid.UserCommit());
        EXPECT_EQ(e.grid.TextMatrix(1, kItemColRelated), c.related);

        // The grid's editing settings belong to the current cell, so the related value has to be
        // entered before they are read.
        ASSERT_TRUE(e.grid.UserMoveTo(1, kItemColRelated));
        EXPECT_EQ(e.grid.ReadOnly, !c.editable);
        if (!c.editable) continue;
        EXPECT_EQ(e.grid.ColReferenceType(kItemColRelated), c.reference);
        EXPECT_EQ(e.grid.ColEditType(kItemColRelated), c.input);
        EXPECT_EQ(e.grid.ColMaxLength(kItemColRelated), c.maxLength);
        if (c.reference == controls::kReferenceDropDown)
            EXPECT_EQ(e.grid.UserOpenDropDown(), c.dropDown);
        EXPECT_TRUE(e.errors.isEmpty()) << e.errors.join('|').toStdString();
    }
}

TEST(RuleItemGrid, UnknownTypeNameIsRefusedAndCollectionRefusesIt) {
    EditorStandIn e;
    e.AddItem(4, 3);
    e.ShowRule();
    // A refused edit reports the error, stays open and leaves the stored cell text as it was.
    EXPECT_FALSE(e.grid.UserEdit(1, kItemColSource, QStringLiteral("不存在")));
    EXPECT_EQ(e.errors, QStringList{kIllegalSourceType});
    EXPECT_TRUE(e.grid.IsEditing());  // the user must correct the cell
    EXPECT_EQ(e.grid.TextMatrix(1, kItemColSource), e.NameOf(3));

    e.grid.UserCancelEdit();
    // SetTextMatrix writes past the check a user's edit goes through, so the bad name reaches
    // CollectControls, which has to refuse it by itself. The open edit is cancelled first.
    e.grid.SetTextMatrix(1, kItemColSource, QStringLiteral("不存在"));
    try {
        e.CollectControls();
        ADD_FAILURE() << "no error";
    } catch (const ComponentError& err) {
        EXPECT_EQ(err.Description(), kIllegalSourceType);
    }
}

TEST(RuleItemGrid, EnterOnLastRelatedValueAddsAnItemUntilTheLengthIsFilled) {
    EditorStandIn e;
    e.totalLength = 6;
    e.AddItem(4, 11);
    e.ShowRule();
    ASSERT_TRUE(e.grid.UserMoveTo(1, kItemColRelated));
    // Typed but not committed: Enter has to finish this edit before it adds the row.
    ASSERT_TRUE(e.grid.UserType(QStringLiteral("AB")));
    e.grid.SendKey(keys::Enter);
    ASSERT_EQ(e.grid.Rows(), 3);
    EXPECT_EQ(e.grid.TextMatrix(2, kItemColSource), e.NameOf(24));
    EXPECT_EQ(e.grid.TextMatrix(2, kItemColStart), QStringLiteral("5"));
    EXPECT_EQ(e.rule.Items[0]->relatedValue, QStringLiteral("AB"));  // collected before adding
    EXPECT_EQ(e.grid.Row(), 2);
    EXPECT_EQ(e.grid.Col(), kItemColStart);  // the start of the new row

    EXPECT_TRUE(e.items.CanAddItem());  // 4 + 0 < 6
    // 4 + 2 = 6 fills the total length, so the following AddRuleItem must leave the row count at 3
    // and just hand the focus back.
    ASSERT_TRUE(e.grid.UserEdit(2, kItemColLength, QStringLiteral("2")));
    EXPECT_FALSE(e.items.CanAddItem());
    e.items.AddRuleItem();
    EXPECT_EQ(e.grid.Rows(), 3);
    EXPECT_EQ(e.focused, 1);  // the user goes on in the grid

    e.totalLength = 0;  // a blank total length allows no item at all
    // With no items left, the refusal can come from nothing but the total length of 0.
    e.rule.Items.clear();
    EXPECT_FALSE(e.items.CanAddItem());
}

TEST(RuleItemGrid, FailedItemCheckKeepsTheUserOnTheRelatedValue) {
    EditorStandIn e;
    e.AddItem(6, 11);
    e.AddItem(2, 11);
    e.ShowRule();
    ASSERT_TRUE(e.grid.UserMoveTo(1, kItemColSource));
    e.grid.UserOpenDropDown();
    ASSERT_TRUE(e.grid.UserChoose(e.NameOf(8)));  // yyyymmdd needs 8, the item has 6
    ASSERT_TRUE(e.grid.UserCommit());
    // The commit itself succeeds; the length is checked on leaving the row. The move is refused
    // and the cursor is put on the related value, the cell that has to be corrected.
    EXPECT_FALSE(e.grid.UserMoveTo(2, kItemColLength));
    ASSERT_EQ(e.errors.size(), 1);
    EXPECT_EQ(e.grid.Row(), 1);
    EXPECT_EQ(e.grid.Col(), kItemColRelated);

    e.grid.UserOpenDropDown();
    // yymmdd takes 6 characters and fits the item, so the same move now succeeds and no second
    // error is added.
    ASSERT_TRUE(e.grid.UserChoose(QStringLiteral("yymmdd")));
    ASSERT_TRUE(e.grid.UserCommit());
    EXPECT_TRUE(e.grid.UserMoveTo(2, kItemColLength));
    EXPECT_EQ(e.errors.size(), 1);
}

TEST(RuleItemGrid, DeletingARowRenumbersAndKeepsTheOtherRows) {
    EditorStandIn e;
    e.AddItem(4, 11);
    e.AddItem(2, 11);
    e.AddItem(3, 11);
    e.ShowRule();
    // An edit in another row just before the delete must survive it. The delete acts on the
    // current row, here the second, leaving lengths 4 and 3 and so starts 1 and 5.
    ASSERT_TRUE(e.grid.UserEdit(1, kItemColRelated, QStringLiteral("XY")));
    ASSERT_TRUE(e.grid.UserMoveTo(2, kItemColLength));
    e.items.DeleteRuleItem();
    ASSERT_EQ(e.rule.Items.size(), 2u);
    EXPECT_EQ(e.Column(kItemColRelated), (QStringList{"XY", ""}));
    EXPECT_EQ(e.Column(kItemColStart), (QStringList{"1", "5"}));
    EXPECT_EQ(e.Column(kItemColNo), (QStringList{"1", "2"}));
}

TEST(RuleItemGrid, ViewModeAllowsNoChange) {
    EditorStandIn e;
    e.mode = EditMode::View;
    e.AddItem(4, 11);
    e.ShowRule();
    for (int col = kItemColStart; col <= kItemColRelated; ++col) {
        // Moving through the cells stays possible in view mode; it is typing that is locked.
        ASSERT_TRUE(e.grid.UserMoveTo(1, col));
        EXPECT_TRUE(e.grid.ReadOnly) << col;
    }
    EXPECT_FALSE(e.items.CanAddItem());
    // Called directly, with no toolbar in between, so both methods have to check the mode
    // themselves.
    e.items.AddRuleItem();
    e.items.DeleteRuleItem();
    EXPECT_EQ(e.rule.Items.size(), 1u);
    EXPECT_FALSE(e.dirty);
}
