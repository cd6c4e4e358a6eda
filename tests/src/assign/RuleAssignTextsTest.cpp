#include <gtest/gtest.h>

#include <QDate>

#include "AssignTestSupport.h"
#include "assign/frmRuleAssignFilter.h"
#include "common/host/ImageLibrary.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"

namespace tessarin::test {

namespace {

using db::demo::kUserDemo;

// Pasted raw between two quotes this would read 'x' OR 'a'='a', a condition true for every row.
// Searched for as plain text it finds nothing, so an empty pick list shows that it was quoted.
const QString kFragment = QStringLiteral("x' OR 'a'='a");

void PressKey(frmRuleAssign& w, int key) {
    // UserKeyDown takes the key by reference and can set it to 0, so it needs a variable of its
    // own; the changed value is dropped here.
    int code = key;
    w.UserKeyDown(code, 0);
}

// Types into a cell and presses its pick button; answers the rows the pick list offered.
int PickInCell(ScriptedUi& ui, controls::Grid& g, int row, int col, const QString& typed) {
    // Set the pick answer on the ui before calling this. The cell is still being edited
    // afterwards, so the caller ends the edit with UserCancelEdit or UserCommit.
    EXPECT_TRUE(g.UserMoveTo(row, col));
    EXPECT_TRUE(g.UserType(typed));
    // Counting before the press tells a newly opened list from an earlier one, which would still
    // be at back(). The -1 below matches no expected row count.
    const auto before = ui.PickLists().size();
    g.UserPressCellButton();
    EXPECT_EQ(ui.PickLists().size(), before + 1);
    return ui.PickLists().empty() ? -1 : int(ui.PickLists().back().rows.size());
}

// A login that hands out a stock service failing as configured; everything else is the
// stand-in host's.
class FailingInventoryLogin : public LoginSession {
public:
    FailingInventoryLogin(LoginSession& inner, bool failInit)
        : inner_(inner), failInit_(failInit) {}

    db::Connection& Connection() override { return inner_.Connection(); }
    tessarin::AccountInfo& AccountInfo() override { return inner_.AccountInfo(); }
    bool RequestRight(const QString& code, int mode) override {
        // Noted before it is passed on, so a refused request is listed too.
        requests << code + u':' + QString::number(mode);
        return inner_.RequestRight(code, mode);
    }
    QString RecordRights(const QString& k, const QString& r, const QString& a) override {
        return inner_.RecordRights(k, r, a);
    }
    std::unique_ptr<InventoryCo> NewInventoryCo() override {
        // Each call makes a new service with the same setting, so asking again does not get round
        // the failure.
        return std::make_unique<Failing>(failInit_);
    }
    std::unique_ptr<InventoryClassCo> NewInventoryClassCo() override {
        return inner_.NewInventoryClassCo();
    }
    std::unique_ptr<WarehouseCo> NewWarehouseCo() override { return inner_.NewWarehouseCo(); }
    std::unique_ptr<VendorCo> NewVendorCo() override { return inner_.NewVendorCo(); }
    std::unique_ptr<PositionCo> NewPositionCo() override { return inner_.NewPositionCo(); }
    std::unique_ptr<ReferenceSelector> NewReferenceSelector() override {
        return inner_.NewReferenceSelector();
    }

    QStringList requests;  // every right asked, as "code:mode"

private:
    // With failInit set the service fails at Init and gives a reason. Otherwise Init succeeds,
    // leaves the message alone, and Load then refuses every code.
    struct Failing : InventoryCo {
        explicit Failing(bool failInit) : failInit(failInit) {}
        bool Init(tessarin::AccountInfo&, QString& message) override {
            if (failInit) message = QStringLiteral("存货服务不可用");
            return !failInit;
        }
        bool Load(const QString&, InventoryRecord&, QString& message, int,
                  const QString&) override {
            message = QStringLiteral("读取存货失败");
            return false;
        }
        bool failInit;
    };
    // Kept by reference, so the wrapped login has to outlive this object.
    LoginSession& inner_;
    bool failInit_;
};

}  // namespace

class RuleAssignTexts : public AssignWindowTest {};

TEST_P(RuleAssignTexts, WindowGridToolbarAndFilterShowTheirTexts) {
    Run(kUserDemo, [&](frmRuleAssign& w) {
        EXPECT_EQ(w.Caption, "条码规则分配");
        EXPECT_EQ(w.Label1.Caption, "条 形 码 规 则 分 配");
        const auto& g = w.sgAssigns;
        // Entries follow the grid's column order. The untitled columns 1 and 9 have width 0 but
        // still count, which makes the rule code column 2, the stock code column 5 and the class
        // code column 7, the numbers used in the pick list tests.
        const struct {
            const char* caption;
            int width, alignment, size, reference, input;
        } columns[] = {
            {"序号", -1, 4, 0, 0, 0},
            {"", 0, 1, 0, 0, 0},
            {"规则编码", 1000, 1, 16, 1, 1},
            {"规则名称", 1500, 1, 30, 0, 0},
            {"规则分配类型", 1000, 1, 10, 4, 0},
            {"存货编码", 1000, 1, 30, 1, 1},
            {"存货名称", 1500, 1, 60, 0, 0},
            {"存货分类编码", 1000, 1, 12, 1, 1},
            {"存货分类名称", 1500, 1, 30, 0, 0},
            {"", 0, 1, 0, 0, 0},
        };
        // The loop below reads ten entries, so a different count must stop here. A failed ASSERT
        // returns from this lambda only, and Run still closes the window.
        ASSERT_EQ(g.Cols(), 10);
        EXPECT_EQ(g.FixedCols(), 1);
        EXPECT_EQ(g.FixedRows(), 1);
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(g.TextMatrix(0, c), QString::fromUtf8(columns[c].caption));
            EXPECT_EQ(g.ColWidth(c), columns[c].width);
            EXPECT_EQ(g.ColAlignment(c), columns[c].alignment);
            EXPECT_EQ(g.ColStyleSize(c), columns[c].size);
            EXPECT_EQ(g.ColReferenceType(c), columns[c].reference);
            EXPECT_EQ(g.ColEditType(c), columns[c].input);
            EXPECT_EQ(g.CellAlignmentAt(0, c), 4);
        }

        // Buttons without a key are written as |, so one string checks keys, captions, order and
        // grouping together.
        QStringList buttons;
        for (const auto& b : w.Toolbar1.Buttons())
            buttons << (b.Key.isEmpty() ? QStringLiteral("|") : b.Key + u' ' + b.Caption);
        EXPECT_EQ(buttons.join(u','),
                  "tlbPrint 打印,tlbPreview 预览,tlbOutput 输出,|,tlbRule 规则,|,tlbAdd 增加,"
                  "tlbDelete 删除,tlbSave 保存,tlbCancel 放弃,|,tlbRefresh 刷新,tlbSearch 查询,|,"
                  "tlbHelp 帮助,tlbExit 退出");
        const auto& images = w.ImageList1.ListImages;
        // The toolbar has twelve buttons with a key; the list holds one image more, the one at 4
        // whose key is empty.
        ASSERT_EQ(images.Count(), 13);
        EXPECT_EQ(images.Item(4).Key, "");
        for (const auto& b : w.Toolbar1.Buttons())
            if (!b.Key.isEmpty()) {
                EXPECT_EQ(b.Image, b.Key);
            }

        EXPECT_TRUE(w.Printer().Data().contains("条 形 码 规 则 分 配"));
        EXPECT_EQ(w.Printer().PrintCorp, db::demo::kCompanyName);
        EXPECT_EQ(w.Printer().PrintUser, w.login->AccountInfo().UserName());
        EXPECT_FALSE(w.Printer().PrintUser.isEmpty());
        EXPECT_EQ(w.Printer().PrintDate, QDate(2024, 6, 15));

        // The form script has to be in place before F3 opens the filter, and it closes the form
        // itself.
        ui.OnShow<frmRuleAssignFilter>([](frmRuleAssignFilter& f) {
            EXPECT_EQ(f.Caption, "条码规则分配过滤");
            EXPECT_EQ(f.headItems.Item(0).caption, "条码规则");
            EXPECT_EQ(f.headItems.Item(1).caption, "存货    ");
            EXPECT_EQ(f.headItems.Item(2).caption, "存货分类");
            EXPECT_EQ(f.btnOk.Caption, "确定");
            EXPECT_EQ(f.btnCancel.Caption, "取消");
            f.btnCancel.UserClick();
        });
        PressKey(w, keys::F3);

        w.DispatchButton(QStringLiteral("tlbHelp"));  // posts F1
        // The button only posts the key, so no help is open until ProcessPostedKeys delivers it.
        EXPECT_TRUE(ui.HelpOpened().empty());
        ui.ProcessPostedKeys();
        ASSERT_EQ(ui.HelpOpened().size(), 1u);
        EXPECT_TRUE(ui.HelpOpened()[0].endsWith("/Help/库存管理.chm"));

        // PressKey would hide the changed key code, and the 0 is what shows that the window has
        // dealt with the key itself.
        int ctrlF4 = keys::F4;
        w.UserKeyDown(ctrlF4, keys::CtrlMask);
        EXPECT_EQ(ctrlF4, 0);
        EXPECT_FALSE(w.IsShown());
    });
}

TEST_P(RuleAssignTexts, IncompleteOrInconsistentRowsAreRefusedWithTheirMessages) {
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        // No assignments are stored, so the added row is row 1 of the grid, below the header, and
        // index 0 in assignments. Every case reuses it.
        PressKey(w, keys::F5);
        using assign::RowState;
        const struct {
            const char *rule, *kind, *item, *stockClass;
            RowState state;
            const char* message;
        } cases[] = {
            {"", "存货", "", "", RowState::New, "规则不能为空"},
            {"R01", "存货", "", "", RowState::New, "存货不能为空"},
            {"R01", "存货分类", "", "", RowState::New, "存货分类不能为空"},
            {"R01", "仓库", "", "", RowState::New, "规则分配类型没有正确设置"},
            // A changed row that was never stored has no assignment id.
            {"R01", "存货", "010001", "", RowState::Modified, "行状态出错"},
        };
        for (const auto& c : cases) {
            // Earlier boxes are removed so that the comparison sees exactly the one box this case
            // causes.
            ui.ClearBoxes();
            // All four cells are rewritten for each case, so a value left from the previous one
            // cannot decide the message.
            g.SetTextMatrix(1, frmRuleAssign::kColRuleId, QString::fromUtf8(c.rule));
            g.SetTextMatrix(1, frmRuleAssign::kColKind, QString::fromUtf8(c.kind));
            g.SetTextMatrix(1, frmRuleAssign::kColInvCode, QString::fromUtf8(c.item));
            g.SetTextMatrix(1, frmRuleAssign::kColClassCode, QString::fromUtf8(c.stockClass));
            w.assignments.at(0).state = c.state;
            PressKey(w, keys::F6);
            EXPECT_EQ(BoxesOf(ui), QStringList{OkBox(QString::fromUtf8(c.message))});
        }
        // Gives an empty text when nothing is thrown, which differs from the expected messages, so
        // a missing exception fails the comparison.
        auto messageOf = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const ComponentError& e) {
                return e.Description();
            }
            return QString();
        };
        // Row 0 is the header and Rows() is one past the last row, so these are the nearest
        // invalid rows on either side.
        EXPECT_EQ(messageOf([&] { w.RowState(0); }), "行越界");
        EXPECT_EQ(messageOf([&] { w.RowState(g.Rows()); }), "行越界");
        w.lastRow = g.Rows();
        EXPECT_EQ(messageOf([&] { w.BuildAssignment(w.lastRow); }), "operateRow Error");
        // Drops the added row before Run closes the window.
        w.DispatchButton(QStringLiteral("tlbCancel"));
    });
    // None of the refused saves may have left a row behind.
    EXPECT_EQ(AssignmentCount(), 0);
}

TEST_P(RuleAssignTexts, StockServiceFailuresNameTheHostsReason) {
    auto stand = LoginAs(kUserDemo);
    FailingInventoryLogin failingInit(*stand, true);
    try {
        // Called directly because the window must not open here, while Run expects its script to
        // have run.
        component_->ShowRuleAssignWindow(failingInit);
        ADD_FAILURE() << "the window opened";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), "不能初始化InventoryCo对象,存货服务不可用");
    }
    // A start that fails this early must not leave a right taken in the login.
    EXPECT_TRUE(stand->TakenRights().isEmpty());

    FailingInventoryLogin failingLoad(*stand, false);
    Run(failingLoad, [&](frmRuleAssign& w) {
        PressKey(w, keys::F5);
        // The refused edit answers false, and the box checked below joins the typed code X1 with
        // the reason given by Load.
        EXPECT_FALSE(w.sgAssigns.UserEdit(1, frmRuleAssign::kColInvCode, QStringLiteral("X1")));
        w.DispatchButton(QStringLiteral("tlbCancel"));
    });
    EXPECT_EQ(BoxesOf(ui), QStringList{OkBox("存货'X1'不存在或者没有权限,读取存货失败")});
    // The window asks for its edit right only, and keeps the answer.
    EXPECT_EQ(failingLoad.requests, (QStringList{"ST050201:-1", "ST050202:1", "ST050201:0"}));
}

TEST_P(RuleAssignTexts, TypedCodesAreSearchedForLiterallyInEveryPickList) {
    // Stored before the window opens, this assignment fills row 1, so the row added with F5 is row
    // 2.
    Seed(1, QStringLiteral("Q'1"), item1);
    Run(kUserDemo, [&](frmRuleAssign& w) {
        auto& g = w.sgAssigns;
        PressKey(w, keys::F5);
        const int row = 2;
        ui.AnswerPickNone();
        EXPECT_EQ(PickInCell(ui, g, row, 2, kFragment), 0);
        EXPECT_EQ(ui.PickLists().back().captions.join(u','), "规则编号,规则名称,条码类型,条码长度");
        g.UserCancelEdit();
        // O'B occurs in the rule's name, not in its code Q'1, so the search covers names while the
        // pick puts the code into the cell.
        ui.AnswerPickRow(0);
        EXPECT_EQ(PickInCell(ui, g, row, 2, QStringLiteral("O'B")), 1);
        EXPECT_EQ(g.EditText(), "Q'1");
        EXPECT_TRUE(g.UserCommit());  // the rule with an apostrophe loads
        EXPECT_EQ(g.TextMatrix(row, 3), "O'Brien规则");

        ui.AnswerPickNone();
        EXPECT_EQ(PickInCell(ui, g, row, 5, kFragment), 0);
        EXPECT_EQ(ui.PickLists().back().captions.join(u','),
                  "存货编码,存货代码,存货名称,规格型号,存货分类,计划价,计量单位,单位组");
        g.UserCancelEdit();
        // The row is switched to a stock class before its class code in column 7 is edited.
        ASSERT_TRUE(g.UserEdit(row, 4, QStringLiteral("存货分类")));
        ui.AnswerPickNone();
        EXPECT_EQ(PickInCell(ui, g, row, 7, kFragment), 0);
        g.UserCancelEdit();

        ui.OnShow<frmRuleAssignFilter>([&](frmRuleAssignFilter& f) {
            for (int item = 0; item < 3; ++item) {
                f.headItems.UserType(item, kFragment);
                ui.AnswerPickNone();
                f.headItems.UserPressButton(item);
                EXPECT_TRUE(ui.PickLists().back().rows.empty()) << item;
                EXPECT_EQ(f.headItems.ItemText(item), kFragment);  // nothing chosen: kept
                // Each item is emptied before the next is tried, so that only the rule chosen at
                // the end takes part in the search.
                f.headItems.UserType(item, QString());
            }
            f.headItems.UserType(0, QStringLiteral("O'B"));
            ui.AnswerPickRow(0);
            f.headItems.UserPressButton(0);
            EXPECT_EQ(f.headItems.ItemText(0), "Q'1");
            f.btnOk.UserClick();
        });
        // The unsaved row is given up first, and the search then loads the list anew.
        w.DispatchButton(QStringLiteral("tlbCancel"));
        w.DispatchButton(QStringLiteral("tlbSearch"));
        // Two rows are the header and the single match, the assignment seeded above.
        ASSERT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.TextMatrix(1, 2), "Q'1");
        EXPECT_EQ(g.TextMatrix(1, 5), item1);
    });
}

TEST_P(RuleAssignTexts, StockPickListKeepsToTheRecordRightsOnlyInTheWindow) {
    // Works out the expected count in SQL, apart from the window's own code. The user is written
    // as a literal, so it has to stay in step with kUserLimited below.
    const QString allowed = QStringLiteral(
        "SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND iid IN (SELECT iid FROM Inventory "
        "i, HalvicSystem.UA_RecordRight r WHERE r.cUser_Id = 'limited' AND r.cObjectKind = "
        "'inventory' AND r.cValue = CAST(i.iid AS TEXT))");
    const int allowedCount = CountRows(Db(), allowed);
    const int managedCount =
        CountRows(Db(), QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1"));
    // The test means something only between these limits: with no permitted items an empty list
    // would pass for the wrong reason, and with every item permitted the two lists would be the
    // same size.
    ASSERT_GT(allowedCount, 0);
    ASSERT_LT(allowedCount, managedCount);
    Run(db::demo::kUserLimited, [&](frmRuleAssign& w) {
        PressKey(w, keys::F5);
        ui.AnswerPickNone();
        // Nothing is typed, so the list is narrowed by the record rights alone.
        EXPECT_EQ(PickInCell(ui, w.sgAssigns, 1, 5, QString()), allowedCount);
        w.sgAssigns.UserCancelEdit();
        w.DispatchButton(QStringLiteral("tlbCancel"));
        ui.OnShow<frmRuleAssignFilter>([&](frmRuleAssignFilter& f) {
            ui.AnswerPickNone();
            f.headItems.UserPressButton(frmRuleAssignFilter::kInventoryItem);
            // Same login, but the filter offers every barcode-managed item, including those the
            // user has no record right for.
            EXPECT_EQ(int(ui.PickLists().back().rows.size()), managedCount);
            f.btnCancel.UserClick();
        });
        w.DispatchButton(QStringLiteral("tlbSearch"));
    });
}

TESSARIN_INSTANTIATE_BACKENDS(RuleAssignTexts);

}  // namespace tessarin::test
