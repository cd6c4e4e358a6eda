/*
 * Plays whole editing sessions in the assignment window and checks the grid, the boxes shown and
 * the rows stored in the database, once per backend. Seed() stores assignments before Run() opens
 * the window, because the list is read on opening; AssignmentCount() and StoredRuleOf() then look
 * past the window at what was kept. Much of it turns on the row state: a row is saved when the
 * cursor leaves it, when another is added or when the user agrees on closing, and a failed save
 * holds the cursor in that row. Answers for boxes, pick lists and child windows are queued on ui
 * before the action that needs them.
 */
#include <gtest/gtest.h>

#include "AssignTestSupport.h"
#include "assign/frmRuleAssignFilter.h"
#include "core/Keys.h"
#include "db/DemoAccount.h"
#include "rules/frmRuleItemSetting.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {

using db::demo::kUserDemo;
using db::demo::kUserViewer;

// The kinds as Seed() takes them: 1 stores the code as a stock item, found again under invId, and
// 2 as a stock class, found under classId.
constexpr int kItem = 1;
constexpr int kClass = 2;

// Columns as the tests use them: 1 assignment id, 2 and 3 rule code and name, 4 kind, 5 and 6 item
// code and name, 7 and 8 class code and name, 9 row state. The state reads "0" for a new row, "1"
// for a saved one and "2" for a changed one.
QString Cell(const frmRuleAssign& w, int row, int col) {
    return w.sgAssigns.TextMatrix(row, col);
}

}  // namespace

class RuleAssignWindow : public AssignWindowTest {};

TEST_P(RuleAssignWindow, AssignsByTypingAndPickListsSavingEachRowWhenLeft) {
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        // Rows() counts the header, so 1 means an empty list.
        EXPECT_EQ(g.Rows(), 1);
        // With no row there is nothing to delete, save, print or open a rule for; only adding,
        // searching and refreshing are on.
        ExpectButtons(w, {{"tlbAdd", true},
                          {"tlbSearch", true},
                          {"tlbRefresh", true},
                          {"tlbDelete", false},
                          {"tlbSave", false},
                          {"tlbCancel", false},
                          {"tlbRule", false},
                          {"tlbPrint", false},
                          {"tlbPreview", false},
                          {"tlbOutput", false}});

        // A stock item: rule code typed, stock item picked.
        PressKey(w, keys::F5);
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(Cell(w, 1, 4), "存货");
        EXPECT_EQ(Cell(w, 1, 9), "0");
        // While the new row is pending, adding and searching are off and saving is on.
        ExpectButtons(w, {{"tlbAdd", false}, {"tlbSave", true}, {"tlbSearch", false}});
        ASSERT_TRUE(g.UserEdit(1, 2, QStringLiteral("R01")));
        // Accepting the code also fills in the rule's name beside it.
        EXPECT_EQ(Cell(w, 1, 3), "原材料条码");
        ASSERT_TRUE(g.UserMoveTo(1, 5));
        // ReadOnly belongs to the grid and is set for the current cell, so the cursor has to move
        // first. The kind is 存货, so the item code is open and the class code in column 7 locked.
        EXPECT_FALSE(g.ReadOnly);
        ui.AnswerPickWhere(QStringLiteral("cInvCode"), item1);
        ASSERT_TRUE(g.UserPressCellButton());
        ASSERT_TRUE(g.UserCommit());
        EXPECT_EQ(Cell(w, 1, 5), item1);
        EXPECT_EQ(Cell(w, 1, 6), item1Name);
        ASSERT_TRUE(g.UserMoveTo(1, 7));
        EXPECT_TRUE(g.ReadOnly);

        // Enter in the last cell of the last row saves it and starts a new row.
        ASSERT_TRUE(g.UserMoveTo(1, 8));
        g.SendKey(keys::Enter);
        // The state goes from "0" to "1" and the id cell is filled, both as a result of the save.
        EXPECT_EQ(Cell(w, 1, 9), "1");
        EXPECT_FALSE(Cell(w, 1, 1).isEmpty());
        EXPECT_EQ(StoredRuleOf(QStringLiteral("invId"), item1), "R01");
        // Header, saved row and the new one; the cursor waits in its rule code cell.
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), 2);

        // A stock class: rule picked, kind chosen from the list, class code typed.
        ui.AnswerPickWhere(QStringLiteral("ruleId"), QStringLiteral("R02"));
        ASSERT_TRUE(g.UserPressCellButton());
        ASSERT_TRUE(g.UserCommit());
        EXPECT_EQ(Cell(w, 2, 3), "成品条码");
        ASSERT_TRUE(g.UserMoveTo(2, 4));
        EXPECT_EQ(g.UserOpenDropDown(), QStringList({"存货", "存货分类"}));
        ASSERT_TRUE(g.UserChoose(QStringLiteral("存货分类")));
        ASSERT_TRUE(g.UserCommit());
        ASSERT_TRUE(g.UserMoveTo(2, 5));
        // With the kind now 存货分类 the locks are the other way round from row 1.
        EXPECT_TRUE(g.ReadOnly);
        ASSERT_TRUE(g.UserEdit(2, 7, class1));
        EXPECT_EQ(Cell(w, 2, 8), class1Name);

        // Leaving the row saves it; the cursor goes where the user went.
        ASSERT_TRUE(g.UserMoveTo(1, 2));
        EXPECT_EQ(g.Row(), 1);
        // lastRow has to follow the cursor, as it tells the window which row is being left.
        EXPECT_EQ(w.lastRow, 1);
        EXPECT_EQ(Cell(w, 2, 9), "1");
        EXPECT_EQ(StoredRuleOf(QStringLiteral("classId"), class1), "R02");

        // Changing the kind of a stored row empties the other kind's cells and unlocks its own.
        ASSERT_TRUE(g.UserEdit(1, 4, QStringLiteral("存货分类")));
        EXPECT_EQ(Cell(w, 1, 5), "");
        EXPECT_EQ(Cell(w, 1, 6), "");
        EXPECT_EQ(Cell(w, 1, 9), "2");
        ExpectButtons(w, {{"tlbSave", true}, {"tlbCancel", true}, {"tlbAdd", false}});
        ASSERT_TRUE(g.UserMoveTo(1, 7));
        EXPECT_FALSE(g.ReadOnly);
        ASSERT_TRUE(g.UserMoveTo(1, 5));
        EXPECT_TRUE(g.ReadOnly);

        // Cancel drops the change without reading the database.
        w.DispatchButton(QStringLiteral("tlbCancel"));
        // The kind, the item code emptied by the change and the saved state all come back.
        EXPECT_EQ(Cell(w, 1, 4), "存货");
        EXPECT_EQ(Cell(w, 1, 5), item1);
        EXPECT_EQ(Cell(w, 1, 9), "1");
        // The row is saved again after the cancel, so the window closes without a question.
        w.DispatchButton(QStringLiteral("tlbExit"));
        EXPECT_FALSE(w.IsShown());
    });
    EXPECT_EQ(AssignmentCount(), 2);
    EXPECT_TRUE(ui.Boxes().empty()) << BoxesOf(ui).join('\n').toStdString();
}

TEST_P(RuleAssignWindow, OpensOnTheFirstRowWithTheButtonsOfThatRow) {
    Seed(kItem, QStringLiteral("R01"), item1);
    Seed(kClass, QStringLiteral("R02"), class1);
    Run(kUserDemo, [&](frmRuleAssign& w) {
        EXPECT_EQ(w.sgAssigns.Row(), 1);
        // Set at opening too, without a cursor move by the user; otherwise the buttons would not
        // match row 1.
        EXPECT_EQ(w.lastRow, 1);
        ExpectButtons(w, {{"tlbDelete", true}, {"tlbRule", true}, {"tlbAdd", true}});
    });
}

TEST_P(RuleAssignWindow, DeletesANewRowSilentlyAndAStoredOneOnlyAfterYes) {
    Seed(kItem, QStringLiteral("R01"), item1);
    Seed(kClass, QStringLiteral("R02"), class1);
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        PressKey(w, keys::F5);
        // Header, two stored rows and the new one, which has the cursor.
        ASSERT_EQ(g.Rows(), 4);
        g.SendKey(keys::Delete);
        EXPECT_TRUE(ui.Boxes().empty());
        EXPECT_EQ(g.Rows(), 3);

        // The cursor is placed explicitly, since Delete acts on the current row.
        ASSERT_TRUE(g.UserMoveTo(1, 2));
        ui.Answer(MsgAnswer::No);
        g.SendKey(keys::Delete);
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(AssignmentCount(), 2);

        ASSERT_TRUE(g.UserMoveTo(1, 2));
        ui.Answer(MsgAnswer::Yes);
        g.SendKey(keys::Delete);
        EXPECT_EQ(g.Rows(), 2);
        // The class row has moved up from row 2 to row 1, and its number in column 0 has been
        // counted anew.
        EXPECT_EQ(Cell(w, 1, 7), class1);
        EXPECT_EQ(Cell(w, 1, 0), "1");
    });
    // Two questions for three deletions: one for the No and one for the Yes, none for the new row.
    EXPECT_EQ(BoxesOf(ui),
              QStringList(2, QStringLiteral("确实需要删除当前规则分配? [YesNo] 条码规则分配")));
    EXPECT_EQ(StoredRuleOf(QStringLiteral("invId"), item1), "");
    EXPECT_EQ(StoredRuleOf(QStringLiteral("classId"), class1), "R02");
}

TEST_P(RuleAssignWindow, FiltersByRuleAndClassAndKeepsTheTextsWhenCancelled) {
    Seed(kItem, QStringLiteral("R01"), item1);
    Seed(kItem, QStringLiteral("R02"), item2);
    Seed(kClass, QStringLiteral("R01"), class1);
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        ASSERT_EQ(g.Rows(), 4);
        ui.OnShow<frmRuleAssignFilter>([](frmRuleAssignFilter& f) {
            EXPECT_EQ(f.Caption, "条码规则分配过滤");
            // The spaces are ignored in the search, which still finds R01, but the filter shows
            // them again next time.
            f.headItems.UserType(frmRuleAssignFilter::kRuleItem, QStringLiteral(" R01 "));
            f.btnOk.UserClick();
        });
        PressKey(w, keys::F3);
        ASSERT_EQ(g.Rows(), 3);
        EXPECT_EQ(Cell(w, 1, 2), "R01");
        EXPECT_EQ(Cell(w, 2, 2), "R01");

        ui.OnShow<frmRuleAssignFilter>([&](frmRuleAssignFilter& f) {
            EXPECT_EQ(f.headItems.ItemText(frmRuleAssignFilter::kRuleItem), " R01 ");
            // Conditions are combined: R01 alone leaves two rows, R01 together with class1 leaves
            // one.
            f.headItems.UserType(frmRuleAssignFilter::kClassItem, class1);
            f.btnOk.UserClick();
        });
        w.DispatchButton(QStringLiteral("tlbSearch"));
        ASSERT_EQ(g.Rows(), 2);
        EXPECT_EQ(Cell(w, 1, 7), class1);

        // Cancelled: the list stays, the typed texts come back at the next opening.
        ui.OnShow<frmRuleAssignFilter>([&](frmRuleAssignFilter& f) {
            f.headItems.UserType(frmRuleAssignFilter::kRuleItem, QStringLiteral("R02"));
            f.headItems.UserType(frmRuleAssignFilter::kClassItem, QString());
            f.btnCancel.UserClick();
        });
        PressKey(w, keys::F3);
        ASSERT_EQ(g.Rows(), 2);
        // The applied condition and the typed texts are kept apart. Refresh still uses R01 with
        // class1; had it taken over the cancelled texts, it would show the R02 row of item2
        // instead.
        w.DispatchButton(QStringLiteral("tlbRefresh"));  // the kept condition, read again
        ASSERT_EQ(g.Rows(), 2);
        EXPECT_EQ(Cell(w, 1, 7), class1);
        ui.OnShow<frmRuleAssignFilter>([](frmRuleAssignFilter& f) {
            // The texts typed before the cancel are back, and now btnOk turns them into the
            // condition.
            EXPECT_EQ(f.headItems.ItemText(frmRuleAssignFilter::kRuleItem), "R02");
            EXPECT_EQ(f.headItems.ItemText(frmRuleAssignFilter::kClassItem), "");
            f.btnOk.UserClick();
        });
        PressKey(w, keys::F3);
        ASSERT_EQ(g.Rows(), 2);
        EXPECT_EQ(Cell(w, 1, 5), item2);
    });
}

TEST_P(RuleAssignWindow, ClosingWithAChangedRowAsksAndNoKeepsTheStoredRule) {
    Seed(kItem, QStringLiteral("R01"), item1);
    // The cases share one stored assignment and build on each other: No leaves R01, the first Yes
    // stores R02, and the last one replaces that with Q'1. In another order a case could type the
    // rule that is already stored.
    const struct {
        MsgAnswer answer;
        bool committed;  // false: the cell is still in edit when the window closes
        const char* stored;
    } cases[] = {{MsgAnswer::No, true, "R01"},
                 {MsgAnswer::Yes, true, "R02"},
                 {MsgAnswer::Yes, false, "Q'1"}};
    for (const auto& c : cases) {
        ui.ClearBoxes();
        Run(kUserDemo, [&](frmRuleAssign& w) {
            auto& g = w.sgAssigns;
            const QString next = c.committed ? QStringLiteral("R02") : QStringLiteral("Q'1");
            if (c.committed) {
                ASSERT_TRUE(g.UserEdit(1, 2, next));
            } else {
                ASSERT_TRUE(g.UserMoveTo(1, 2));
                // Typed without a commit, so closing has to take over the open cell before it can
                // notice a change and ask.
                ASSERT_TRUE(g.UserType(next));
            }
            ui.Answer(c.answer);
            w.DispatchButton(QStringLiteral("tlbExit"));
            EXPECT_FALSE(w.IsShown());
        });
        EXPECT_EQ(BoxesOf(ui),
                  QStringList{"条形码规则分配已经修改，是否需要保存？ [YesNo] 条码管理"});
        // Read after the window has closed, so it shows what reached the database.
        EXPECT_EQ(StoredRuleOf(QStringLiteral("invId"), item1), c.stored);
    }
}

TEST_P(RuleAssignWindow, RefusedCellKeepsItsEditWithTheMessage) {
    // Completes a quoted comparison with a condition that is true for every row. Appended to an
    // existing code such as R01 it must still be reported as unknown.
    const QString fragment = QStringLiteral("' OR '1'='1");
    // The order matters: a new row starts as 存货, which opens column 5, so the item cases come
    // before the switch to 存货分类 that opens column 7. An empty message marks that switch as the one
    // accepted edit.
    const struct {
        int col;
        QString typed;
        QString message;
    } cases[] = {
        {2, QStringLiteral("X99"), QStringLiteral("条码规则'X99'不存在")},
        {2, QStringLiteral("R01") + fragment, QStringLiteral("条码规则'R01' OR '1'='1'不存在")},
        {4, QStringLiteral("仓库"), QStringLiteral("错误的规则分配类型")},
        {5, discontinued, QStringLiteral("存货'") + discontinued + "'已经停用，不能分配规则"},
        {5, QStringLiteral("NOPE"), QStringLiteral("存货'NOPE'不存在或者没有权限")},
        {5, item1 + fragment, QStringLiteral("存货'") + item1 + fragment + "'不存在或者没有权限"},
        {4, QStringLiteral("存货分类"), QString()},  // unlocks the class code
        {7, QStringLiteral("99"), QStringLiteral("存货分类'99'不存在")},
        {7, class1 + fragment, QStringLiteral("存货分类'") + class1 + fragment + "'不存在"},
    };
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        PressKey(w, keys::F5);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            ui.ClearBoxes();
            const bool accepted = g.UserEdit(1, c.col, c.typed);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(accepted);
                continue;
            }
            EXPECT_FALSE(accepted);
            EXPECT_EQ(BoxesOf(ui), QStringList{OkBox(c.message)});
            // A refusal leaves the editor open in the same cell with the typed text, so the user
            // can correct it.
            EXPECT_TRUE(g.IsEditing());
            EXPECT_EQ(g.EditCol(), c.col);
            EXPECT_EQ(g.EditText(), c.typed);
            // Without this the refused text would still be in edit when the next case begins.
            g.UserCancelEdit();
        }
        w.DispatchButton(QStringLiteral("tlbCancel"));
    });
    EXPECT_EQ(AssignmentCount(), 0);
}

TEST_P(RuleAssignWindow, WithoutTheEditRightEveryCellIsReadOnlyAndChangesAreRefused) {
    Seed(kItem, QStringLiteral("R01"), item1);
    Run(kUserViewer, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        EXPECT_FALSE(w.canEdit);
        // Columns 2 to 8 are the visible ones after the row number, including the code cells that
        // a user with the edit right could open.
        for (int col = 2; col <= 8; ++col) {
            ASSERT_TRUE(g.UserMoveTo(1, col));
            EXPECT_TRUE(g.ReadOnly) << col;
        }
        ExpectButtons(w, {{"tlbAdd", false},
                          {"tlbSave", false},
                          {"tlbCancel", false},
                          {"tlbDelete", false},
                          {"tlbSearch", true}});
        // The keys are sent although the buttons are off: the handlers must check the right
        // themselves and answer with a message.
        g.SendKey(keys::Delete);
        PressKey(w, keys::F5);
        // A row that is somehow unsaved cannot be stored either.
        w.assignments.at(0).state = assign::RowState::Modified;
        PressKey(w, keys::F6);
        // Put back so that closing does not find a changed row and ask about it.
        w.assignments.at(0).state = assign::RowState::Saved;
    });
    // The boxes come in the order of the three attempts: Delete, F5, F6.
    EXPECT_EQ(BoxesOf(ui),
              (QStringList{OkBox("您没有删除规则分配的权限."), OkBox("您没有增加规则分配的权限."),
                           OkBox("您没有增加和修改规则分配的权限.")}));
    EXPECT_EQ(StoredRuleOf(QStringLiteral("invId"), item1), "R01");
}

TEST_P(RuleAssignWindow, ServerRefusalOfASecondAssignmentKeepsTheRowAndTheCursor) {
    Seed(kItem, QStringLiteral("R01"), item1);
    QString refusal;
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        PressKey(w, keys::F5);
        ASSERT_TRUE(g.UserEdit(2, 2, QStringLiteral("R02")));
        // The grid accepts an item that already has a rule; the refusal comes only from the
        // server, when the row is saved.
        ASSERT_TRUE(g.UserEdit(2, 5, item1));
        PressKey(w, keys::F6);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        refusal = ui.Boxes()[0].text;
        // The failed save leaves the row new and without an id, so it can be tried again.
        EXPECT_EQ(Cell(w, 2, 9), "0");
        EXPECT_EQ(Cell(w, 2, 1), "");
        // Leaving the row tries again and keeps the cursor in it.
        g.UserMoveTo(1, 2);
        // The cursor stays in row 2 although the move went to row 1.
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(ui.Boxes().size(), 2u);
        // Adding a row leaves this one too: it is saved first, and the refusal stops the add.
        PressKey(w, keys::F5);
        // Still header, stored row and the refused one: no fourth row was added.
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(ui.Boxes().size(), 3u);
        // Closing and saving fails the same way: the window stays open on the row.
        ui.Answer(MsgAnswer::Yes);
        w.DispatchButton(QStringLiteral("tlbExit"));
        EXPECT_TRUE(w.IsShown());
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(Cell(w, 2, 9), "0");
        // Drops the row that cannot be saved, so that the window can close without asking again.
        w.DispatchButton(QStringLiteral("tlbCancel"));
    });
    // The server's wording is not fixed here, only that it names the item. The later refusals are
    // compared with this first text.
    EXPECT_TRUE(refusal.contains(item1)) << refusal.toStdString();
    // Five boxes: the refusals after F6, after the move and after F5, then the question on closing
    // and the refusal that follows the Yes.
    ASSERT_EQ(ui.Boxes().size(), 5u);
    EXPECT_EQ(ui.Boxes()[1].text, refusal);
    EXPECT_EQ(ui.Boxes()[2].text, refusal);
    EXPECT_EQ(ui.Boxes()[3].text, "条形码规则分配已经修改，是否需要保存？");
    EXPECT_EQ(ui.Boxes()[4].text, refusal);
    EXPECT_EQ(ui.Boxes()[0].title, "条码管理");
    EXPECT_EQ(StoredRuleOf(QStringLiteral("invId"), item1), "R01");
    EXPECT_EQ(AssignmentCount(), 1);
}

TEST_P(RuleAssignWindow, OpensTheRuleOfAStoredRowReadOnly) {
    Seed(kItem, QStringLiteral("R02"), item1);
    Run(kUserDemo, [&](frmRuleAssign& w) {
        ASSERT_TRUE(w.sgAssigns.UserMoveTo(1, 2));
        ui.OnShow<frmRuleItemSetting>([](frmRuleItemSetting& editor) {
            EXPECT_EQ(editor.mode, EditMode::View);
            // ASSERT, because the next line reads through the pointer.
            ASSERT_NE(editor.resultRule, nullptr);
            EXPECT_EQ(editor.resultRule->ruleId, "R02");
            // The script has to close the editor itself before it goes on in the assignment
            // window.
            editor.DispatchButton(QStringLiteral("tlbExit"));
        });
        w.DispatchButton(QStringLiteral("tlbRule"));
        EXPECT_EQ(ui.FormsShown().back(), "frmRuleItemSetting");

        // While the row is changed the button is off and the editor does not open.
        ASSERT_TRUE(w.sgAssigns.UserEdit(1, 2, QStringLiteral("R01")));
        // The editor was already opened once above, so the number of forms shown is compared
        // instead of looking for its name.
        const auto shown = ui.FormsShown().size();
        w.DispatchButton(QStringLiteral("tlbRule"));
        EXPECT_EQ(ui.FormsShown().size(), shown);
        w.DispatchButton(QStringLiteral("tlbCancel"));
    });
    EXPECT_TRUE(ui.Boxes().empty()) << BoxesOf(ui).join('\n').toStdString();
}

TEST_P(RuleAssignWindow, ClassAndFilterPickListsFillTheChosenCodes) {
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        PressKey(w, keys::F5);
        ASSERT_TRUE(g.UserEdit(1, 4, QStringLiteral("存货分类")));
        ASSERT_TRUE(g.UserMoveTo(1, 7));
        ui.AnswerPickWhere(QStringLiteral("cInvCCode"), class1);
        ASSERT_TRUE(g.UserPressCellButton());
        // The pick fills the editor and the class name at once; the code cell follows with the
        // commit.
        EXPECT_EQ(g.EditText(), class1);
        EXPECT_EQ(Cell(w, 1, 8), class1Name);
        ASSERT_TRUE(g.UserCommit());
        EXPECT_EQ(Cell(w, 1, 7), class1);

        w.DispatchButton(QStringLiteral("tlbCancel"));

        // The checks inside the filter's script would be skipped unnoticed if the filter never
        // opened, so the script reports that it ran.
        bool filterShown = false;
        ui.OnShow<frmRuleAssignFilter>([&](frmRuleAssignFilter& f) {
            filterShown = true;
            ui.AnswerPickWhere(QStringLiteral("cInvCode"), item2);
            f.headItems.UserPressButton(frmRuleAssignFilter::kInventoryItem);
            EXPECT_EQ(f.headItems.ItemText(frmRuleAssignFilter::kInventoryItem), item2);
            ui.AnswerPickWhere(QStringLiteral("cInvCCode"), class2);
            f.headItems.UserPressButton(frmRuleAssignFilter::kClassItem);
            EXPECT_EQ(f.headItems.ItemText(frmRuleAssignFilter::kClassItem), class2);
            // Cancelling is enough here, as the test is about the codes filled in and not about
            // the list they would select.
            f.btnCancel.UserClick();
        });
        PressKey(w, keys::F3);
        EXPECT_TRUE(filterShown);
    });
    EXPECT_EQ(AssignmentCount(), 0);
}

TEST_P(RuleAssignWindow, EnterMovesRightThenDownAndAddsARowAfterTheLastCell) {
    Seed(kItem, QStringLiteral("R01"), item1);
    Seed(kItem, QStringLiteral("R02"), item2);
    // Start cell, cell after Enter, and Rows() afterwards. Two assignments are seeded, so 3 is the
    // unchanged list with its header and 4 means that a row was added.
    const struct {
        const char* user;
        int row, col;
        int toRow, toCol, rows;
    } cases[] = {
        {"demo", 1, 2, 1, 3, 3},    // the next cell
        {"demo", 1, 8, 2, 2, 3},    // the first cell of the next row
        {"demo", 2, 8, 3, 2, 4},    // a new row after the last cell
        {"viewer", 2, 8, 2, 8, 3},  // without the edit right no row is added
    };
    // Each case opens the window anew, so a row added by one does not change the count of the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " " << c.row << "," << c.col);
        Run(QString::fromLatin1(c.user), [&](frmRuleAssign& w) {
            auto& g = w.sgAssigns;
            ASSERT_TRUE(g.UserMoveTo(c.row, c.col));
            g.SendKey(keys::Enter);
            EXPECT_EQ(g.Row(), c.toRow);
            EXPECT_EQ(g.Col(), c.toCol);
            EXPECT_EQ(g.Rows(), c.rows);
            // Needed for the third case, where Enter has left a new, empty row; the other cases
            // have nothing to drop.
            w.DispatchButton(QStringLiteral("tlbCancel"));
        });
    }
    // Still the two seeded assignments: the added row was never stored.
    EXPECT_EQ(AssignmentCount(), 2);
    EXPECT_TRUE(ui.Boxes().empty()) << BoxesOf(ui).join('\n').toStdString();
}

TEST_P(RuleAssignWindow, AddingARowSavesTheCellStillInEdit) {
    Seed(kItem, QStringLiteral("R01"), item1);
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        ASSERT_TRUE(g.UserMoveTo(1, 2));
        ASSERT_TRUE(g.UserType(QStringLiteral("R02")));
        // Three steps in one key: the open cell is committed, its row saved, and only then the new
        // row added. A row added first would leave the typed R02 behind unsaved.
        PressKey(w, keys::F5);
        EXPECT_EQ(Cell(w, 1, 2), "R02");
        EXPECT_EQ(Cell(w, 1, 9), "1");
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.Row(), 2);
        w.DispatchButton(QStringLiteral("tlbCancel"));
    });
    // The cancel before closing dropped only the new row; the R02 saved by F5 stays.
    EXPECT_EQ(StoredRuleOf(QStringLiteral("invId"), item1), "R02");
    EXPECT_TRUE(ui.Boxes().empty()) << BoxesOf(ui).join('\n').toStdString();
}

// Supplies the backends as parameters, without which the TEST_P bodies would not run.
TESSARIN_INSTANTIATE_BACKENDS(RuleAssignWindow);

}  // namespace tessarin::test
