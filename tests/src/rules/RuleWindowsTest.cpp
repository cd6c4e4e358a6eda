// The rule list and the rule editor on a demo account, driven from the entry class through the
// scripted Ui the way a user works with them.
#include <gtest/gtest.h>

#include <functional>

#include "core/ComponentError.h"
#include "core/Keys.h"
#include "entry/clsTessarin.h"
#include "host/StandInImageLibrary.h"
#include "ormalind/ServiceRoot.h"
#include "rules/frmRuleItemSetting.h"
#include "rules/frmRuleSetting.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

using namespace tessarin;
using namespace tessarin::rules;
using test::TestBackend;

namespace {

// One rule item for SeedRule: data source type code, length in characters and related value.
struct ItemSpec {
    int code;
    int length;
    QString related;
};

// Sends a key to the form itself, which is how its shortcuts are reached. shift takes a mask such
// as keys::CtrlMask, and 0 means no modifier. Keys meant for a grid go through the grid's SendKey
// instead.
void Press(Form& form, int key, int shift = 0) {
    int k = key;
    form.UserKeyDown(k, shift);
}

// Returns the first entry with exactly this text, or -1 when there is none. Callers pass the
// result straight to UserChoose and assert that the choice succeeded.
int IndexOf(const controls::ComboBox& box, const QString& text) {
    for (int i = 0; i < box.ListCount(); ++i)
        if (box.List(i) == text) return i;
    return -1;
}

QStringList RowTexts(const controls::Grid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c) cells << grid.TextMatrix(row, c);
    return cells;
}

// Leaves out the caption row, so an empty list means a grid without data rows.
QStringList ColumnTexts(const controls::Grid& grid, int col) {
    QStringList cells;
    for (int r = 1; r < grid.Rows(); ++r) cells << grid.TextMatrix(r, col);
    return cells;
}

bool Enabled(FramedForm& form, const char* key) {
    return form.Toolbar1.Button(QString::fromLatin1(key)).Enabled;
}

// Chooses an entry of a grid cell's drop-down list and ends the edit.
void ChooseInCell(controls::Grid& grid, int row, int col, const QString& entry) {
    // A failed ASSERT returns from this helper but not from the script that called it, so the
    // script runs on and may report further failures that follow from the first.
    ASSERT_TRUE(grid.UserMoveTo(row, col));
    grid.UserOpenDropDown();
    ASSERT_TRUE(grid.UserChoose(entry)) << entry.toStdString();
    ASSERT_TRUE(grid.UserCommit());
}

// Types and then leaves the field, which runs the field's check and takes the text over. It
// asserts that leaving succeeds, so tests of refused or not yet left text call UserType and
// UserLeave themselves.
void TypeInto(controls::TextBox& box, const QString& text) {
    ASSERT_TRUE(box.UserType(text));
    ASSERT_TRUE(box.UserLeave());
}

struct ToolbarEntry {
    const char* key;
    QString caption;
    int pictureId;  // 0: a separator
};

// Compares a toolbar with the expected entries in order. A button's picture is found through its
// image key in the form's ImageList1 and compared with the library's picture for the expected id,
// so a wrong key and a wrong picture both show up.
void ExpectToolbar(const FramedForm& form, const std::vector<ToolbarEntry>& expected) {
    const auto& buttons = form.Toolbar1.Buttons();
    // Must be fatal, because the loop indexes both lists with the same counter.
    ASSERT_EQ(buttons.size(), expected.size()) << form.Name().toStdString();
    host::StandInImageLibrary pictures;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ToolbarEntry& e = expected[i];
        EXPECT_EQ(buttons[i].Key, QString::fromLatin1(e.key));
        EXPECT_EQ(buttons[i].Caption, e.caption) << e.key;
        if (e.pictureId == 0) {
            // A separator has no picture to look up, so the rest of the loop body is skipped for
            // it.
            EXPECT_EQ(buttons[i].Style, controls::kButtonStyleSeparator) << e.key;
            continue;
        }
        const controls::ListImage* image = form.ImageList1.ListImages.Find(buttons[i].Image);
        ASSERT_NE(image, nullptr) << e.key;
        EXPECT_EQ(image->Picture, pictures.GetPicture(e.pictureId)) << e.key;
    }
    // The fourth picture has no key and is used by no button.
    EXPECT_EQ(form.ImageList1.ListImages.Item(4).Key, QString());
    EXPECT_EQ(form.ImageList1.ListImages.Item(4).Picture, pictures.GetPicture(314));
}

// Gives every test a demo account, a scripted Ui and the component that opens the windows. Tests
// seed rules through SeedRule, register what the user does with RunRuleWindow and NextEditor, and
// afterwards check the recorded message boxes and what Stored reads back.
class RuleWindows : public test::DemoAccountTest {
protected:
    void SetUp() override {
        DemoAccountTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the fixture would go on without a usable account.
        if (HasFatalFailure()) return;
        // Turns what the scripted Ui reports as a failure into a failure of the running test.
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        component_ = std::make_unique<TestComponent>(ui);
    }
    void TearDown() override {
        // The component goes before the base class takes the account down, so its windows and
        // services do not outlive what they work on.
        component_.reset();
        DemoAccountTest::TearDown();
    }

    // The server library as another window would see it.
    std::unique_ptr<ormalind::ServiceRoot> Server() {
        // Builds a new root on every call, so a check does not lean on objects the windows hold.
        // It uses the current login, which matters after LoginAs.
        auto root = std::make_unique<ormalind::ServiceRoot>();
        root->Init(Login().AccountInfo().LoginDate(), Login().Connection());
        return root;
    }
    // Stores a rule through the rule manager without opening a window. The items' lengths should
    // add up to length, as they do in all the seeds here.
    void SeedRule(const QString& id, const QString& name, const QString& type, int length,
                  const std::vector<ItemSpec>& items) {
        auto server = Server();
        auto rule = server->GetRuleManager()->NewRule();
        rule->ruleId = id;
        rule->ruleName = name;
        rule->barCodeType = type;
        rule->length = length;
        for (const ItemSpec& spec : items) {
            auto item = rule->NewItem(spec.code);
            item->length = spec.length;
            item->relatedValue = spec.related;
        }
        // Done after the loop, because where an item starts depends on the lengths of the items
        // before it.
        rule->RenumberItems();
        server->GetRuleManager()->CreateRule(*rule);
    }
    // A minimal complete rule: one item of length 6 with a value of six characters, filling the
    // rule's length of 6.
    void SeedSimpleRule(const QString& id, const QString& name) {
        SeedRule(id, name, QStringLiteral("自定义条码"), 6, {{11, 6, QStringLiteral("ABCDEF")}});
    }
    // A rule counts as used once a bar code row names it. The row is written straight to the
    // table, with the rule's id in the bar code so that different rules give different codes.
    void MarkUsed(const QString& ruleId) {
        Db().Execute(QStringLiteral("INSERT INTO InventoryBarCodeSet (cBarCode, cRuleId) "
                                    "VALUES (?, ?)"),
                     {QStringLiteral("USED-") + ruleId, ruleId});
    }
    // Reads the rule back from the server; null when no rule with this id exists, which is how
    // tests check for a deleted or unsaved rule.
    std::shared_ptr<ormalind::BarCodeRule> Stored(const QString& id) {
        return Server()->GetRuleManager()->LoadRule(id);
    }

    // Opens the rule list from the entry class; the script ends by closing it.
    void RunRuleWindow(const std::function<void(frmRuleSetting&)>& script) {
        // The handler must be registered before ShowRuleWindow, which runs it while the window is
        // up. The lambda refers to script by reference, which holds because the window is closed
        // before this method returns.
        ui.OnShow<frmRuleSetting>([&](frmRuleSetting& f) {
            script(f);
            // A script may already have closed the window itself, for instance with Ctrl+F4.
            if (f.IsShown()) {
                EXPECT_TRUE(f.Unload());
            }
        });
        component_->ShowRuleWindow(Login());
    }
    // Registers what the user does in the next editor window. It has to be called before the key,
    // click or double click that opens the editor, because the script runs inside that action.
    void NextEditor(const std::function<void(frmRuleItemSetting&)>& script) {
        ui.OnShow<frmRuleItemSetting>(script);
    }

    // Declared before component_, which is built on it, so it is also destroyed after it.
    ScriptedUi ui;
    std::unique_ptr<TestComponent> component_;
};

// The windows run on both backends.
INSTANTIATE_TEST_SUITE_P(Backends, RuleWindows, ::testing::ValuesIn(test::BackendValues()),
                         test::BackendName);

}  // namespace

TEST_P(RuleWindows, WindowsShowTheirTextsAndPictures) {
    RunRuleWindow([&](frmRuleSetting& f) {
        EXPECT_EQ(f.Caption, QStringLiteral("条形码规则"));
        EXPECT_EQ(f.Label1.Caption, QStringLiteral("条 形 码 规 则"));
        EXPECT_EQ(RowTexts(f.sgRules, 0), (QStringList{"序号", "规则编号", "规则名称", "条形码类型",
                                                       "总长度", "条形码规则", "备注"}));
        // -1 leaves a column at the grid's default width.
        const int widths[] = {-1, -1, 1500, 1500, -1, 2500, 1500};
        const int alignments[] = {4, 1, 1, 1, 1, 1, 1};
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(f.sgRules.ColWidth(c), widths[c]) << c;
            EXPECT_EQ(f.sgRules.ColAlignment(c), alignments[c]) << c;
            // The caption row is centred cell by cell, although the columns below keep the
            // alignments just checked.
            EXPECT_EQ(f.sgRules.CellAlignmentAt(0, c), controls::kAlignCentre) << c;
        }
        ExpectToolbar(f, {{"tlbPrint", "打印", 314},
                          {"tlbPreview", "预览", 312},
                          {"tlbOutput", "输出", 307},
                          {"tlb1", "", 0},
                          {"tlbAdd", "增加", 323},
                          {"tlbModify", "修改", 324},
                          {"tlbDelete", "删除", 326},
                          {"tlb2", "", 0},
                          {"tlbRefresh", "刷新", 154},
                          {"tlb6", "", 0},
                          {"tlbHelp", "帮助", 396},
                          {"tlbExit", "退出", 1118}});
        // An account without rules: only the caption row, nothing to print, change or delete.
        EXPECT_EQ(f.sgRules.Rows(), 1);
        // Buttons that need a rule to work on are off, while adding stays possible.
        for (const char* key : {"tlbPrint", "tlbPreview", "tlbOutput", "tlbModify", "tlbDelete"})
            EXPECT_FALSE(Enabled(f, key)) << key;
        EXPECT_TRUE(Enabled(f, "tlbAdd"));
        f.sgRules.SendKey(keys::Delete);  // no current data row: nothing happens

        NextEditor([&](frmRuleItemSetting& e) {
            EXPECT_EQ(e.Caption, QStringLiteral("条形码规则定义"));
            const controls::Label* labels[] = {&e.Label1, &e.Label2, &e.Label3, &e.Label4,
                                               &e.Label5};
            const QStringList captions = {"规则编号", "规则名称", "条形码类型", "总长度", "备注"};
            for (int i = 0; i < 5; ++i) EXPECT_EQ(labels[i]->Caption, captions[i]);
            for (const auto& mark : e.Label6) EXPECT_EQ(mark.Caption, QStringLiteral("*"));
            EXPECT_EQ(RowTexts(e.sgRuleItems, 0),
                      (QStringList{"序号", "起始位置", "长度", "数据源类型", "相关值"}));
            ExpectToolbar(e, {{"tlbPrint", "打印", 314},
                              {"tlbPreview", "预览", 312},
                              {"tlbOutput", "输出", 307},
                              {"tlb1", "", 0},
                              {"tlbAdd", "新增", 323},
                              {"tlbAddItem", "增行", 343},
                              {"tlbDeleteItem", "删行", 347},
                              {"tlbSave", "保存", 1145},
                              {"tlbCancel", "放弃", 316},
                              {"tlb3", "", 0},
                              {"tlbHelp", "帮助", 396},
                              {"tlbExit", "退出", 1118}});
            // The answer has to be queued before the call that asks. No lets the window close
            // without saving.
            ui.Answer(MsgAnswer::No);
            EXPECT_TRUE(e.Unload());  // a new rule counts as changed
        });
        // F5 opens the editor for a new rule, and the script above runs during this call.
        Press(f, keys::F5);
    });
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, QStringLiteral("数据已修改，是否保存？"));
    EXPECT_EQ(ui.Boxes()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.Boxes()[0].title, QStringLiteral("条码管理"));

    // Built directly, without the list window, to reach the check in InitForm: modifying needs a
    // rule, and null is refused with an error that names the parameter.
    frmRuleItemSetting editor(component_->Context());
    try {
        editor.InitForm(Login(), EditMode::Modify, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("参数rule 不能为空"));
    }
    // Called although InitForm threw, so ExitForm has to cope with a form that was not fully set
    // up.
    editor.ExitForm();
}

TEST_P(RuleWindows, OpeningTheListSetsItsColumnsUpWithoutEnteringCells) {
    SeedSimpleRule(QStringLiteral("R1"), QStringLiteral("规则一"));
    // Built by hand so that the handler can be wrapped before InitForm and Load run; through the
    // entry class the script would get the window too late.
    frmRuleSetting w(component_->Context());
    int enterCells = 0;
    // The form's own handler is kept and still called, so the count is taken without changing what
    // the form does.
    auto enterCell = w.sgRules.EnterCell;
    w.sgRules.EnterCell = [&] {
        ++enterCells;
        enterCell();
    };
    w.InitForm(Login());
    w.Load();
    // Filling the grid and setting its columns must not raise EnterCell. The current row and the
    // buttons still have to be right afterwards, so the form has to set them without relying on
    // that event.
    EXPECT_EQ(enterCells, 0);
    EXPECT_GT(w.sgRules.Rows(), 1);
    EXPECT_EQ(w.sgRules.Row(), 1);  // the first rule, as the host's grid shows it
    EXPECT_TRUE(Enabled(w, "tlbModify"));
    w.ExitForm();
}

TEST_P(RuleWindows, UserCreatesARuleInTheEditorAndChangesItFromTheList) {
    RunRuleWindow([&](frmRuleSetting& f) {
        NextEditor([&](frmRuleItemSetting& e) {
            EXPECT_EQ(e.mode, EditMode::New);
            EXPECT_TRUE(e.txtId.Enabled);
            EXPECT_FALSE(Enabled(e, "tlbAdd"));
            EXPECT_TRUE(Enabled(e, "tlbSave"));
            // The blanks around the id must be gone after saving: resultRule and the list both
            // show R100.
            TypeInto(e.txtId, QStringLiteral(" R100 "));
            TypeInto(e.txtName, QStringLiteral("测试规则"));
            // A fixed-length type writes its length and locks it; a type without a fixed
            // length and the custom type free it.
            struct TypeChoice {
                QString name;
                QString length;
                bool free;
            };
            // The order matters. EAN-8 comes first, so the next type must both replace its 8 with
            // 0 and unlock the field; the custom type comes last, so that 12 can be typed below.
            for (const TypeChoice& c :
                 {TypeChoice{"EAN-8", "8", false}, TypeChoice{"Code 128", "0", true},
                  TypeChoice{"自定义条码", "0", true}}) {
                ASSERT_TRUE(e.cbType.UserChoose(IndexOf(e.cbType, c.name)));
                EXPECT_EQ(e.txtLength.Text, c.length) << c.name.toStdString();
                EXPECT_EQ(e.txtLength.Enabled, c.free) << c.name.toStdString();
            }
            TypeInto(e.txtLength, QStringLiteral("12"));

            controls::Grid& g = e.sgRuleItems;
            ASSERT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbAddItem")));
            ASSERT_EQ(g.Rows(), 2);
            EXPECT_EQ(g.TextMatrix(1, kItemColSource), QStringLiteral("未定义"));
            // The three items get the lengths 4, 6 and 2, which together fill the total of 12.
            ASSERT_TRUE(g.UserEdit(1, kItemColLength, QStringLiteral("4")));
            ChooseInCell(g, 1, kItemColSource, QStringLiteral("存货编码"));
            // Enter on the last related value adds the next item.
            ASSERT_TRUE(g.UserMoveTo(1, kItemColRelated));
            g.SendKey(keys::Enter);
            ASSERT_EQ(g.Rows(), 3);
            EXPECT_EQ(g.Row(), 2);
            ASSERT_TRUE(g.UserEdit(2, kItemColLength, QStringLiteral("6")));
            ChooseInCell(g, 2, kItemColSource, QStringLiteral("生产日期"));
            EXPECT_EQ(g.TextMatrix(2, kItemColRelated), QStringLiteral("yyyymmdd"));
            // The default yyyymmdd needs 8 characters but the item has 6, so a shorter format must
            // be chosen before the user may leave the row.
            ChooseInCell(g, 2, kItemColRelated, QStringLiteral("yymmdd"));
            Press(e, keys::Letter('I'), keys::CtrlMask);
            ASSERT_EQ(g.Rows(), 4);
            ASSERT_TRUE(g.UserEdit(3, kItemColLength, QStringLiteral("2")));
            ChooseInCell(g, 3, kItemColSource, QStringLiteral("流水号"));
            // 1, then 1+4=5, then 5+6=11.
            EXPECT_EQ(ColumnTexts(g, kItemColStart), (QStringList{"1", "5", "11"}));
            EXPECT_FALSE(Enabled(e, "tlbAddItem"));  // the items fill the length
            // A disabled button does not stop the key, so the shortcut has to check the length as
            // well.
            Press(e, keys::Letter('I'), keys::CtrlMask);
            EXPECT_EQ(g.Rows(), 4);

            Press(e, keys::F6);
            // The first save turns the window into a modify window of the stored rule.
            EXPECT_EQ(e.mode, EditMode::Modify);
            EXPECT_FALSE(e.txtId.Enabled);
            EXPECT_TRUE(Enabled(e, "tlbAdd"));
            EXPECT_FALSE(Enabled(e, "tlbSave"));
            ASSERT_NE(e.resultRule, nullptr);
            EXPECT_EQ(e.resultRule->ruleId, QStringLiteral("R100"));
            // Print data must reflect the rule just saved, with the header captions beside the
            // values.
            EXPECT_TRUE(e.Printer().Data().contains(QStringLiteral("R100")));
            EXPECT_TRUE(e.Printer().Data().contains(QStringLiteral("规则编号")));
            EXPECT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbExit")));
            EXPECT_FALSE(e.IsShown());
        });
        Press(f, keys::F5);
        // The list shows the new rule as soon as the editor closes, without a refresh.
        ASSERT_EQ(f.sgRules.Rows(), 2);
        // The rule text joins its items with plus signs: the type name, the related value in
        // square brackets if there is one, and the length in round brackets. The second item gives
        // 生产日期[yymmdd](6).
        EXPECT_EQ(RowTexts(f.sgRules, 1),
                  (QStringList{"1", "R100", "测试规则", "自定义条码", "12",
                               "存货编码(4)+生产日期[yymmdd](6)+流水号(2)", ""}));
        EXPECT_TRUE(f.Printer().Data().contains(QStringLiteral("条 形 码 规 则")));

        NextEditor([&](frmRuleItemSetting& e) {
            EXPECT_EQ(e.mode, EditMode::Modify);
            EXPECT_EQ(ColumnTexts(e.sgRuleItems, kItemColRelated), (QStringList{"", "yymmdd", ""}));
            TypeInto(e.txtName, QStringLiteral("改名规则"));
            EXPECT_TRUE(Enabled(e, "tlbSave"));
            ASSERT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbSave")));
            EXPECT_EQ(e.resultRule->ruleName, QStringLiteral("改名规则"));  // the caller's rule
            EXPECT_TRUE(e.Unload());
        });
        // F8 changes the rule in the current row, so the row is chosen first.
        ASSERT_TRUE(f.sgRules.UserMoveTo(1, frmRuleSetting::kColName));
        Press(f, keys::F8);
        EXPECT_EQ(f.sgRules.TextMatrix(1, frmRuleSetting::kColName), QStringLiteral("改名规则"));
    });
    // Neither saving nor closing after a save may show a box: a saved rule no longer counts as
    // changed.
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join('|').toStdString();

    auto stored = Stored(QStringLiteral("R100"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->ruleName, QStringLiteral("改名规则"));
    ASSERT_EQ(stored->Items.size(), 3u);
    // Starts are stored too; 5 follows from the first item's length of 4.
    EXPECT_EQ(stored->Items[1]->start, 5);
    EXPECT_EQ(stored->Items[1]->relatedValue, QStringLiteral("yymmdd"));
    EXPECT_EQ(stored->Items[2]->start, 11);
}

TEST_P(RuleWindows, UserWithoutEditRightIsRefusedAndViewsReadOnly) {
    SeedSimpleRule(QStringLiteral("R1"), QStringLiteral("一号规则"));
    // The rule is also in use, yet the messages below speak of the missing right, so the right is
    // checked before the use of the rule.
    MarkUsed(QStringLiteral("R1"));
    // Rules are seeded first, while the account's initial user is still logged in.
    LoginAs(db::demo::kUserViewer);
    RunRuleWindow([&](frmRuleSetting& f) {
        for (const char* key : {"tlbAdd", "tlbModify", "tlbDelete"})
            EXPECT_FALSE(Enabled(f, key)) << key;
        EXPECT_TRUE(Enabled(f, "tlbPrint"));
        // The buttons are off, but the keys still reach the window. Each of the three actions must
        // check the right itself and answer with its own message.
        Press(f, keys::F5);
        Press(f, keys::F8);
        f.sgRules.SendKey(keys::Delete);

        NextEditor([&](frmRuleItemSetting& e) {
            EXPECT_EQ(e.mode, EditMode::View);
            // The list needs its type spelled out because the controls are of different classes
            // and no common pointer type would be deduced.
            for (const controls::Control* c : std::initializer_list<const controls::Control*>{
                     &e.txtId, &e.txtName, &e.cbType, &e.txtLength, &e.txtDesc})
                EXPECT_FALSE(c->Enabled) << c->Name.toStdString();
            for (int col = kItemColStart; col <= kItemColRelated; ++col) {
                ASSERT_TRUE(e.sgRuleItems.UserMoveTo(1, col));
                EXPECT_TRUE(e.sgRuleItems.ReadOnly) << col;
            }
            for (const char* key :
                 {"tlbAdd", "tlbAddItem", "tlbDeleteItem", "tlbSave", "tlbCancel"})
                EXPECT_FALSE(Enabled(e, key)) << key;
            // Ctrl+D would delete the current item; in view mode the row must stay.
            Press(e, keys::Letter('D'), keys::CtrlMask);
            EXPECT_EQ(e.sgRuleItems.Rows(), 2);
            EXPECT_TRUE(e.Unload());  // nothing to ask
        });
        // A double click still opens the rule for this user, but in view mode, and the used rule
        // brings up no message.
        f.sgRules.UserDblClick(1, frmRuleSetting::kColName);
        Press(f, keys::F4, keys::CtrlMask);
        EXPECT_FALSE(f.IsShown());
    });
    // One box for each refused key, in the order pressed: F5, F8, Delete.
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"您没有增加条码规则的权限.", "您没有修改条码规则的权限.",
                                          "您没有删除条码规则的权限."}));
    for (const auto& box : ui.Boxes()) EXPECT_EQ(box.title, QStringLiteral("条码管理"));
    // One editor in all, the one from the double click: the refused keys opened none.
    EXPECT_EQ(ui.FormsShown(), (std::vector<QString>{"frmRuleSetting", "frmRuleItemSetting"}));
}

TEST_P(RuleWindows, UsedRuleIsNotOpenedForChangeAndDeletingAsksFirst) {
    SeedSimpleRule(QStringLiteral("R1"), QStringLiteral("一号规则"));
    SeedSimpleRule(QStringLiteral("R2"), QStringLiteral("二号规则"));
    SeedSimpleRule(QStringLiteral("R3"), QStringLiteral("三号规则"));
    MarkUsed(QStringLiteral("R1"));
    RunRuleWindow([&](frmRuleSetting& f) {
        ASSERT_EQ(f.sgRules.Rows(), 4);
        // R1 is in use, so the double click brings up a message instead, the first of the five
        // boxes checked at the end.
        f.sgRules.UserDblClick(1, frmRuleSetting::kColId);  // the editor is never opened
        // Enter walks the cells: on to the right, from the last column to the next row's start.
        ASSERT_TRUE(f.sgRules.UserMoveTo(1, frmRuleSetting::kColText));
        f.sgRules.SendKey(keys::Enter);
        EXPECT_EQ(f.sgRules.Col(), frmRuleSetting::kColRemark);
        f.sgRules.SendKey(keys::Enter);
        EXPECT_EQ(f.sgRules.Row(), 2);
        // The next row starts at the rule id; the column with the row number is passed over.
        EXPECT_EQ(f.sgRules.Col(), frmRuleSetting::kColId);

        ASSERT_TRUE(f.sgRules.UserMoveTo(2, frmRuleSetting::kColId));
        // First the user says No, and the row must stay; the same key with Yes then removes it.
        ui.Answer(MsgAnswer::No);
        f.sgRules.SendKey(keys::Delete);
        EXPECT_EQ(f.sgRules.Rows(), 4);
        ui.Answer(MsgAnswer::Yes);
        f.sgRules.SendKey(keys::Delete);
        ASSERT_EQ(f.sgRules.Rows(), 3);
        // The row numbers stay until the list is fetched again.
        EXPECT_EQ(ColumnTexts(f.sgRules, frmRuleSetting::kColNo), (QStringList{"1", "3"}));
        // The rule leaves the window's own list together with its row, not just the grid.
        EXPECT_EQ(f.FindRule(QStringLiteral("R2")), nullptr);

        ASSERT_TRUE(f.sgRules.UserMoveTo(1, frmRuleSetting::kColId));
        // Yes answers the question, but R1 is in use. The row may disappear only after the server
        // has really deleted the rule.
        ui.Answer(MsgAnswer::Yes);
        f.sgRules.SendKey(keys::Delete);  // the server refuses: the row stays
        EXPECT_EQ(f.sgRules.Rows(), 3);

        ASSERT_TRUE(f.Toolbar1.UserClick(QStringLiteral("tlbRefresh")));
        // Fetching the list again closes the gap in the numbers that the delete left.
        EXPECT_EQ(ColumnTexts(f.sgRules, frmRuleSetting::kColNo), (QStringList{"1", "2"}));
        EXPECT_EQ(ColumnTexts(f.sgRules, frmRuleSetting::kColId), (QStringList{"R1", "R3"}));
    });
    // In order: the refused change of R1, the question for R2 answered No, the same answered Yes,
    // the question for R1, and the server's refusal.
    ASSERT_EQ(ui.Boxes().size(), 5u) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(ui.Boxes()[0].text,
              QStringLiteral("规则\"一号规则\"已被条码使用，不能修改规则项信息。"));
    EXPECT_EQ(ui.Boxes()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(ui.Boxes()[0].title, QStringLiteral("条形码规则"));
    EXPECT_EQ(ui.Boxes()[1].text, QStringLiteral("确实要删除规则'R2'?"));
    EXPECT_EQ(ui.Boxes()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.Boxes()[1].title, QStringLiteral("条形码规则"));
    EXPECT_EQ(ui.Boxes()[3].text, QStringLiteral("确实要删除规则'R1'?"));
    EXPECT_EQ(ui.Boxes()[4].title, QStringLiteral("条码管理"));  // the server's refusal
    EXPECT_EQ(ui.FormsShown(), std::vector<QString>{"frmRuleSetting"});
    EXPECT_EQ(Stored(QStringLiteral("R2")), nullptr);
    EXPECT_NE(Stored(QStringLiteral("R1")), nullptr);
}

// Closing with changes: No keeps the server's rule; Yes while the grid refuses its edit keeps
// the window open with the user's work instead of closing without saving.
TEST_P(RuleWindows, ClosingWithChangesNeverLosesThemSilently) {
    SeedSimpleRule(QStringLiteral("R1"), QStringLiteral("一号规则"));
    RunRuleWindow([&](frmRuleSetting& f) {
        // Taken before the editor opens. It must still carry the old name afterwards, which shows
        // that the editor works on a copy until the rule is saved.
        const auto listed = f.FindRule(QStringLiteral("R1"));
        NextEditor([&](frmRuleItemSetting& e) {
            // A typed name counts as a change even before the user leaves the field.
            ASSERT_TRUE(e.txtName.UserType(QStringLiteral("不保存的名字")));
            ui.Answer(MsgAnswer::No);
            EXPECT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbExit")));
            EXPECT_FALSE(e.IsShown());
            EXPECT_EQ(e.resultRule->ruleName, QStringLiteral("一号规则"));
        });
        Press(f, keys::F8);
        EXPECT_EQ(listed->ruleName, QStringLiteral("一号规则"));

        NextEditor([&](frmRuleItemSetting& e) {
            TypeInto(e.txtName, QStringLiteral("新的名字"));
            // The refused edit shows its message and stays open in the grid, which is what blocks
            // the save below.
            EXPECT_FALSE(e.sgRuleItems.UserEdit(1, kItemColSource, QStringLiteral("不存在")));
            ui.Answer(MsgAnswer::Yes);
            // Yes tries to save, the grid refuses its open edit again, and so the window must not
            // close.
            EXPECT_FALSE(e.Unload());
            EXPECT_TRUE(e.IsShown());
            EXPECT_EQ(e.txtName.Text, QStringLiteral("新的名字"));
            // With the bad edit dropped, the next Yes can save the typed name and close the
            // window.
            e.sgRuleItems.UserCancelEdit();
            ui.Answer(MsgAnswer::Yes);
            EXPECT_TRUE(e.Unload());
        });
        Press(f, keys::F8);
        EXPECT_EQ(f.sgRules.TextMatrix(1, frmRuleSetting::kColName), QStringLiteral("新的名字"));
    });
    // The first question is from the first editor. In the second, the bad type is reported twice,
    // at the edit and again during the failed save, followed by the question of the closing that
    // works.
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{"数据已修改，是否保存？", "数据源类型非法", "数据已修改，是否保存？",
                           "数据源类型非法", "数据已修改，是否保存？"}));
    EXPECT_EQ(Stored(QStringLiteral("R1"))->ruleName, QStringLiteral("新的名字"));
}

TEST_P(RuleWindows, HeaderFieldsCheckTheLengthAndCancelResets) {
    // 7 + 1 = 8 fills the length of an EAN-8 rule.
    SeedRule(QStringLiteral("R8"), QStringLiteral("八位规则"), QStringLiteral("EAN-8"), 8,
             {{11, 7, QStringLiteral("1234567")}, {25, 1, {}}});
    // The type is changed in the table itself, to put a value there that the editor's list does
    // not offer.
    Db().Execute(QStringLiteral("UPDATE BarCodeRule SET barCodeType = ? WHERE ruleId = ?"),
                 {QStringLiteral("旧类型"), QStringLiteral("R8")});
    RunRuleWindow([&](frmRuleSetting& f) {
        NextEditor([&](frmRuleItemSetting& e) {
            // A type no longer offered: the first type is shown with the rule's own length.
            EXPECT_EQ(e.cbType.ListIndex(), 0);
            EXPECT_EQ(e.txtLength.Text, QStringLiteral("8"));
            // Allowed lengths are 1 to 128, so this tries one below, a blank and one above. Each
            // attempt to leave brings up one message.
            for (const QString& bad : {QStringLiteral("0"), QString(), QStringLiteral("129")}) {
                e.txtLength.UserType(bad);
                EXPECT_FALSE(e.txtLength.UserLeave()) << bad.toStdString();
                EXPECT_TRUE(e.txtLength.HasFocus());
            }
            // Enter moves on like Tab, unless the field's check keeps the focus.
            e.SetFocus(e.txtLength);
            // The field still holds 129, so Enter runs into the same check and adds the fourth
            // message.
            Press(e, keys::Enter);
            EXPECT_EQ(e.ActiveControl, &e.txtLength);
            e.SetFocus(e.txtName);
            Press(e, keys::Enter);
            EXPECT_EQ(e.ActiveControl, &e.cbType);
            // UserType reports that a character was refused, but the digits around it are kept:
            // 1a0 becomes 10.
            EXPECT_FALSE(e.txtLength.UserType(QStringLiteral("1a0")));  // digits only
            EXPECT_EQ(e.txtLength.Text, QStringLiteral("10"));
            // As a number this is 8, the length the rule already has, so nothing is rewritten and
            // the text stays as typed.
            TypeInto(e.txtLength, QStringLiteral("008"));
            EXPECT_EQ(e.txtLength.Text, QStringLiteral("008"));  // the length is unchanged
            TypeInto(e.txtDesc, QStringLiteral("  备注  "));
            // Leaving the field puts the trimmed text into the rule being edited.
            EXPECT_EQ(e.editRule->remark, QStringLiteral("备注"));
            // Cancel goes back to the rule as it was opened: the remark is empty again and nothing
            // counts as changed. That also clears the way for F5, which does not start a new rule
            // over unsaved changes.
            ASSERT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbCancel")));
            EXPECT_EQ(e.txtDesc.Text, QString());
            EXPECT_FALSE(e.dirty);

            // A new rule: cancel leaves an empty rule that still counts as changed.
            Press(e, keys::F5);
            EXPECT_EQ(e.mode, EditMode::New);
            TypeInto(e.txtId, QStringLiteral("R9"));
            ASSERT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbCancel")));
            EXPECT_EQ(e.txtId.Text, QString());
            EXPECT_TRUE(Enabled(e, "tlbSave"));
            ui.Answer(MsgAnswer::No);
            EXPECT_TRUE(e.Unload());
        });
        Press(f, keys::F8);
    });
    const QString lengthMessage = QStringLiteral("条形码长度必须大于0，并且不能超过128.");
    // Three messages from leaving the field and one from Enter, then the question on closing the
    // new rule.
    EXPECT_EQ(ui.BoxTexts(), (QStringList{lengthMessage, lengthMessage, lengthMessage,
                                          lengthMessage, "数据已修改，是否保存？"}));
    EXPECT_EQ(ui.Boxes()[0].title, QStringLiteral("条形码规则定义"));
    EXPECT_EQ(Stored(QStringLiteral("R9")), nullptr);
}

// Keys and toolbar buttons leave the focus where it is: a header text typed but not yet left is
// saved by F6 and by Yes on closing, and F5 does not throw it away for a new rule.
TEST_P(RuleWindows, TypedHeaderTextCountsBeforeTheFieldIsLeft) {
    SeedSimpleRule(QStringLiteral("R1"), QStringLiteral("一号规则"));
    RunRuleWindow([&](frmRuleSetting& f) {
        NextEditor([&](frmRuleItemSetting& e) {
            // UserType without UserLeave, unlike TypeInto, so the text is still just in the field
            // when F6 arrives.
            ASSERT_TRUE(e.txtName.UserType(QStringLiteral("键入的名字")));
            Press(e, keys::F6);
            EXPECT_EQ(e.resultRule->ruleName, QStringLiteral("键入的名字"));
            EXPECT_FALSE(e.dirty);

            ASSERT_TRUE(e.txtDesc.UserType(QStringLiteral("键入的备注")));
            // The window must notice the unsaved remark and stay on its rule; it does so without
            // asking, as the list of boxes below shows.
            Press(e, keys::F5);
            EXPECT_EQ(e.mode, EditMode::Modify);
            EXPECT_EQ(e.txtDesc.Text, QStringLiteral("键入的备注"));
            EXPECT_TRUE(Enabled(e, "tlbSave"));
            // Saving on close must also pick up the remark, which has not been left yet.
            ui.Answer(MsgAnswer::Yes);
            EXPECT_TRUE(e.Unload());
        });
        Press(f, keys::F8);
    });
    EXPECT_EQ(ui.BoxTexts(), QStringList{"数据已修改，是否保存？"});
    const auto stored = Stored(QStringLiteral("R1"));
    EXPECT_EQ(stored->ruleName, QStringLiteral("键入的名字"));
    EXPECT_EQ(stored->remark, QStringLiteral("键入的备注"));
}

TEST_P(RuleWindows, AGs1RuleShowsAndStoresTheApplicationIdentifierOfEachItem) {
    // The name is looked up by code, so the test does not depend on how this type is worded.
    const QString freeItem = Server()->GetDataSourceTypes()->NameOf(13);
    RunRuleWindow([&](frmRuleSetting& f) {
        NextEditor([&](frmRuleItemSetting& e) {
            TypeInto(e.txtId, QStringLiteral("G100"));
            TypeInto(e.txtName, QStringLiteral("药品追溯码"));
            controls::Grid& g = e.sgRuleItems;
            // Checked before the type is chosen, to show that the sixth column comes with the GS1
            // type.
            EXPECT_EQ(g.Cols(), 5);
            ASSERT_TRUE(e.cbType.UserChoose(IndexOf(e.cbType, QStringLiteral("GS1 DataMatrix"))));
            ASSERT_EQ(g.Cols(), 6);
            EXPECT_EQ(g.TextMatrix(0, kItemColApplicationId), QStringLiteral("应用标识符"));
            // 14 + 6 = 20: the two items below fill the rule exactly.
            TypeInto(e.txtLength, QStringLiteral("20"));

            ASSERT_TRUE(e.Toolbar1.UserClick(QStringLiteral("tlbAddItem")));
            ASSERT_TRUE(g.UserEdit(1, kItemColLength, QStringLiteral("14")));
            ChooseInCell(g, 1, kItemColSource, freeItem);
            ASSERT_TRUE(g.UserMoveTo(1, kItemColApplicationId));
            g.UserOpenDropDown();
            const QStringList offered = g.DropDownList();
            // A sample of the entries, with identifiers of two and of four digits. Each entry is
            // the identifier, a blank and its meaning.
            for (const char* entry : {"00 系列货运包装箱代码", "01 全球贸易项目代码", "17 有效期",
                                      "7003 有效期截止时间", "91 企业内部信息", "99 企业内部信息"})
                EXPECT_TRUE(offered.contains(QString::fromUtf8(entry))) << entry;
            ASSERT_TRUE(g.UserChoose(QStringLiteral("01 全球贸易项目代码")));
            ASSERT_TRUE(g.UserCommit());
            // Enter goes from the related value on to the identifier, and from there to a new item.
            ASSERT_TRUE(g.UserMoveTo(1, kItemColRelated));
            g.SendKey(keys::Enter);
            // In a rule without identifiers the same key adds an item at once; here the related
            // value is no longer the last cell of the row.
            EXPECT_EQ(g.Col(), kItemColApplicationId);
            g.SendKey(keys::Enter);
            ASSERT_EQ(g.Rows(), 3);
            ASSERT_TRUE(g.UserEdit(2, kItemColLength, QStringLiteral("6")));
            ChooseInCell(g, 2, kItemColSource, QStringLiteral("失效日期"));
            // The item's 6 characters need the short date form here too, before the row is left.
            ChooseInCell(g, 2, kItemColRelated, QStringLiteral("yymmdd"));
            // A typed identifier shows as its entry.
            ASSERT_TRUE(g.UserEdit(2, kItemColApplicationId, QStringLiteral("17")));
            EXPECT_EQ(g.TextMatrix(2, kItemColApplicationId), QStringLiteral("17 有效期"));
            Press(e, keys::F6);
            EXPECT_EQ(e.mode, EditMode::Modify);
            EXPECT_TRUE(e.Unload());
        });
        // The add button takes the same way into the editor as F5.
        ASSERT_TRUE(f.Toolbar1.UserClick(QStringLiteral("tlbAdd")));
    });
    EXPECT_TRUE(ui.BoxTexts().isEmpty()) << ui.BoxTexts().join('|').toStdString();
    auto stored = Stored(QStringLiteral("G100"));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Items.size(), 2u);
    // The identifier alone is stored, without the meaning shown in the grid, and as text, so its
    // leading zero is kept.
    EXPECT_EQ(stored->Items[0]->applicationId, QStringLiteral("01"));
    EXPECT_EQ(stored->Items[1]->applicationId, QStringLiteral("17"));
}
