/*
 * Drives the barcode entry window as a user would, against a demo account, and compares what the
 * window shows with what the database then holds. The tests open the window through Run, type or
 * pick values in its grid, and save by F6, by toolbar button or by answering the question on
 * leaving. Answers to boxes and pick lists are queued in ui before the step that asks for them,
 * and the boxes shown gather there until ClearBoxes, so the expected lists depend on the order of
 * steps. FillEveryInput and FilledBarCode describe the same barcode and have to change together.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EntryTestSupport.h"
#include "barcodes/frmInventoryBarCode.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/RuleManager.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {

// Rows 0 and 1 are the two heading rows, so the one barcode being entered sits in row 2.
constexpr int kDataRow = 2;
// The input columns of kRuleAll, in rule order.
enum Input {
    // Numbering starts at 1 because column 0 holds the row's number. The values are grid columns,
    // so their order has to match the order of the inputs in the rule.
    kVendor = 1,
    kWarehouse,
    kPosition,
    kUnit,
    kBatch,
    kPrice,
    kMadeDate,
    kExpiryDate,
    kShelfLife,
    kColour,
    // Equals the last input column, 10, which is also the count of inputs because they start at 1.
    // An input added after the colour has to move this along.
    kInputs = kColour
};
// The segments follow the inputs: stock code at offset 0, then the ten inputs in the same order,
// then constant (11), manual (12), serial (13) and undefined (14). With 10 inputs they take
// columns 11 to 25.
constexpr int kSegments = 15;
constexpr int kFirstSegment = kInputs + 1;

// Refusals raised while a code or cell is checked carry this title. The question on closing and
// the refusal of a blank value at save carry 条码管理, the default of Box, so the title is part of
// what is tested.
const QString kCaption = QStringLiteral("生成条形码");

// Types into the stock code box and presses Enter.
void EnterStockCode(frmInventoryBarCode& w, const QString& text) {
    // A fatal assertion leaves just this helper: Enter is then not sent, but the calling test goes
    // on and fails at its own checks.
    ASSERT_TRUE(w.headItems.UserType(0, text));
    w.headItems.UserKeyDown(0, keys::Enter);
}

QString Cell(const frmInventoryBarCode& w, int col) {
    return w.sgBarCode.TextMatrix(kDataRow, col);
}

}  // namespace

// Adds to the demo account a way to run the window modally under a script and the standard set of
// typed values. It is parameterized, so each test runs once per database backend.
class EntryWindow : public EntryTest {
protected:
    // Opens the window as the opener does; the script acts in it and closes it.
    void Run(EditMode mode, std::shared_ptr<ormalind::BarCodeSet> set,
             const std::function<void(frmInventoryBarCode&)>& script) {
        // The script has to be registered before ShowModal, which does not return until the window
        // is closed. InitForm runs earlier still, so boxes it shows are already recorded when the
        // script starts.
        frmInventoryBarCode w(component_->Context());
        w.InitForm(Login(), mode, std::move(set));
        // Without this flag a window that failed to open would skip every expectation in the
        // script and the test would pass.
        bool ran = false;
        ui.OnShow<frmInventoryBarCode>([&](frmInventoryBarCode& shown) {
            ran = true;
            script(shown);
            // A script may close the window itself; one left open is closed here so that ShowModal
            // can return.
            if (shown.IsShown()) {
                // With the change flag cleared, unloading does not ask whether to save. That would
                // add a box to the list and need an answer the test has not queued.
                shown.composer.changed = false;
                shown.Unload();
            }
        });
        w.ShowModal();
        w.ExitForm();
        EXPECT_TRUE(ran);
    }

    // Fills every input of kRuleAll the way a user does: typed, picked from a list, Enter.
    void FillEveryInput(frmInventoryBarCode& w) {
        auto& g = w.sgBarCode;
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kVendor));
        ui.AnswerPickWhere(QStringLiteral("cVenCode"), QStringLiteral("0003"));
        ASSERT_TRUE(g.UserPressCellButton());
        // Enter both accepts the picked value and moves on, which is what the next check looks at.
        // The later picks use UserCommit, which accepts the value without testing the move.
        g.SendKey(keys::Enter);  // taken, and on to the next cell
        EXPECT_EQ(g.Col(), kWarehouse);
        // The warehouse has to be in place before the position is picked, because the position
        // list is limited to it.
        ASSERT_TRUE(g.UserEdit(kDataRow, kWarehouse, QStringLiteral("01")));
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kPosition));
        // Column 2 of a row is its warehouse. A row of another warehouse makes the pick choose
        // nothing, so the position stays blank and the later comparison with 01A02 fails.
        // Otherwise the second row, index 1, is taken.
        ui.AnswerPick([](const PickList& list) -> std::optional<int> {
            // Only the positions of the barcode's warehouse are offered.
            for (const auto& row : list.rows)
                if (row.value(2) != u"01") return std::nullopt;
            return list.rows.size() > 1 ? std::optional<int>(1) : std::nullopt;
        });
        ASSERT_TRUE(g.UserPressCellButton());
        ASSERT_TRUE(g.UserCommit());
        ASSERT_TRUE(g.UserEdit(kDataRow, kUnit, QStringLiteral("0104")));
        // The blanks around the batch are typed on purpose: the stored column is expected to hold
        // plain B7.
        ASSERT_TRUE(g.UserEdit(kDataRow, kBatch, QStringLiteral(" B7 ")));
        ASSERT_TRUE(g.UserEdit(kDataRow, kPrice, QStringLiteral("12.5")));
        ASSERT_TRUE(g.UserEdit(kDataRow, kMadeDate, QStringLiteral("2024/6/1")));
        // Replaces the 720 days proposed from the stock item. The expiry date is not typed at all:
        // it follows from 2024-06-01 plus 10 days as 2024-06-11.
        ASSERT_TRUE(g.UserEdit(kDataRow, kShelfLife, QStringLiteral("10")));
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kColour));
        ui.AnswerPickWhere(QStringLiteral("cValue"), QStringLiteral("红色"));
        ASSERT_TRUE(g.UserPressCellButton());
        ASSERT_TRUE(g.UserCommit());
        // The undefined segment is overwritten by hand.
        ASSERT_TRUE(g.UserEdit(kDataRow, kFirstSegment + 14, QStringLiteral("7")));
    }

    // Types the values a barcode of kRuleAll cannot be stored without: price, dates, shelf life.
    static void FillRequiredValues(frmInventoryBarCode& w) {
        // The expiry date is left out because the window works it out from the made date and the
        // shelf life.
        auto& g = w.sgBarCode;
        ASSERT_TRUE(g.UserEdit(kDataRow, kPrice, QStringLiteral("12.5")));
        ASSERT_TRUE(g.UserEdit(kDataRow, kShelfLife, QStringLiteral("10")));
        ASSERT_TRUE(g.UserEdit(kDataRow, kMadeDate, QStringLiteral("2024/6/1")));
    }

    // The full text of the barcode that FillEveryInput leads to, with its serial.
    QString FilledBarCode(const QString& serial) const {
        // The arguments are the expiry date as yymmdd, the shelf life in four digits, and the end
        // of the text. Serial 0001 gives "0001 7": the typed 7 is right-aligned in the two places
        // of the undefined segment.
        return BarCodeOfRuleAll(QStringLiteral("240611"), QStringLiteral("0010"),
                                serial + QStringLiteral(" 7"));
    }
};

// Follows one window from empty through a refused code, a refused cell, two saves and closing, so
// each block relies on the state the one before it left.
TEST_P(EntryWindow, GeneratesTwoBarcodesOfOneItemWithEveryKindOfInput) {
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        auto& g = w.sgBarCode;
        EXPECT_EQ(w.Caption, kCaption);
        EXPECT_EQ(w.headItems.ItemText(0), "");
        EXPECT_EQ(w.headItems.ItemText(1), "");
        EXPECT_EQ(w.headItems.Item(0).caption, "存货编码");
        EXPECT_EQ(w.headItems.Item(1).caption, "存货名称");
        EXPECT_EQ(w.Label1.Caption, "条码规则");
        EXPECT_EQ(w.Label3.Caption, "规则内容");
        EXPECT_EQ(w.Label2.Caption, "空规则");
        EXPECT_EQ(w.Label4.Caption, "空");
        // Without a rule the grid is a single heading cell; its columns are built once a stock
        // code is accepted.
        EXPECT_EQ(g.Rows(), 1);
        EXPECT_EQ(g.Cols(), 1);
        EXPECT_EQ(g.TextMatrix(0, 0), "条形码");
        ExpectButtons(w, {{"tlbPrint", false},
                          {"tlbPreview", false},
                          {"tlbOutput", false},
                          {"tlbAdd", true},
                          {"tlbSave", false},
                          {"tlbCancel", false},
                          {"tlbHelp", true},
                          {"tlbExit", true}});
        EXPECT_TRUE(w.headItems.Item(0).Enabled);

        // The stock name box takes no key.
        EXPECT_FALSE(w.headItems.UserType(1, QStringLiteral("abc")));
        EXPECT_EQ(w.headItems.ItemText(1), "");

        // The quotes are treated as part of the code: the message repeats the text unchanged and
        // no item is matched by it.
        EnterStockCode(w, QStringLiteral("' OR '1'='1"));
        EXPECT_EQ(Boxes(), QStringList{Box(QStringLiteral("存货'' OR '1'='1'不存在或者没有权限."),
                                           kCaption)});
        EXPECT_EQ(w.headItems.Focused(), 0) << "the box keeps the focus";
        EXPECT_EQ(g.Cols(), 1);
        // Clears the expected refusal so that the later checks for no boxes count just what comes
        // after.
        ui.ClearBoxes();

        EnterStockCode(w, item);
        EXPECT_EQ(w.ActiveControl, &g) << "Enter goes on to the grid";
        EXPECT_EQ(w.headItems.ItemText(1), itemName);
        EXPECT_EQ(w.Label2.Caption, "全部输入");
        EXPECT_TRUE(w.Label4.Caption.startsWith(QStringLiteral("存货编码(6)+供应商(4)")));
        // 1 number column, 10 inputs and 15 segments make 26. This is fatal because the checks
        // below read columns that would not exist otherwise.
        ASSERT_EQ(g.Cols(), 1 + kInputs + kSegments);
        EXPECT_EQ(g.FixedRows(), 2);
        EXPECT_EQ(g.TextMatrix(0, kVendor), "供应商");
        // An input's caption spans both heading rows of its column, whereas the segments share one
        // caption in row 0 and have their own names in row 1.
        EXPECT_EQ(g.MergedRange(0, kVendor), (controls::CellRange{0, kVendor, 1, kVendor}));
        EXPECT_EQ(g.TextMatrix(0, kFirstSegment), "条形码(64)");
        // Asked from a column in the middle, the grid answers the whole merged range, columns 11
        // to 25 of row 0.
        EXPECT_EQ(g.MergedRange(0, kFirstSegment + 3),
                  (controls::CellRange{0, kFirstSegment, 0, kInputs + kSegments}));
        EXPECT_EQ(g.TextMatrix(1, kFirstSegment), "存货编码条码(6)");
        EXPECT_EQ(g.TextMatrix(1, kFirstSegment + 13), "流水号条码(4)");
        EXPECT_EQ(g.ColDecimals(kPrice), 2);
        EXPECT_EQ(g.ColReferenceType(kVendor), controls::kReferencePickButton);
        EXPECT_EQ(g.ColEditType(kMadeDate), controls::kInputDate);
        EXPECT_EQ(g.ColMaxLength(kBatch), 6);
        EXPECT_EQ(Cell(w, 0), "1");
        // The shelf life is proposed from the stock item before anything is typed.
        EXPECT_EQ(Cell(w, kShelfLife), "720");
        EXPECT_EQ(Cell(w, kFirstSegment), item);
        ExpectButtons(w, {{"tlbPrint", true}, {"tlbAdd", false}, {"tlbSave", true}});

        // A bad value: its message, the cell stays in edit and nothing is taken.
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kVendor));
        ASSERT_TRUE(g.UserBeginEdit());
        ASSERT_TRUE(g.UserType(QStringLiteral("' OR '1'='1")));
        // A refused commit leaves the cell in edit, so the user can correct the text. The test
        // then cancels the edit before it moves to another cell.
        EXPECT_FALSE(g.UserCommit());
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(Boxes(), QStringList{Box(QStringLiteral("供应商'' OR '1'='1'不存在"), kCaption)});
        g.UserCancelEdit();
        ui.ClearBoxes();

        // Only the manual, serial and undefined segments can be overwritten.
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kFirstSegment + 11));
        // ReadOnly is one flag for the whole grid and follows the current cell, so it has to be
        // read after each move. Offset 11 is the constant, offset 12 the manual segment.
        EXPECT_TRUE(g.ReadOnly);
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kFirstSegment + 12));
        EXPECT_FALSE(g.ReadOnly);

        FillEveryInput(w);
        EXPECT_EQ(Cell(w, kMadeDate), "2024-06-01");
        EXPECT_EQ(Cell(w, kExpiryDate), "2024-06-11");
        EXPECT_EQ(Cell(w, kFirstSegment + 1), "0003");
        EXPECT_EQ(Cell(w, kFirstSegment + 3), "01A02");
        EXPECT_EQ(Cell(w, kFirstSegment + 9), "0010");
        EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();

        PressKey(w, keys::F6);
        // The serial was not typed: saving supplies 0001, and the cell shows it afterwards.
        EXPECT_EQ(StoredBarCodes(item), QStringList{FilledBarCode("0001")});
        EXPECT_EQ(Cell(w, kFirstSegment + 13), "0001");
        // Once stored, the window edits that barcode: the stock code is locked and a further one
        // has to be started with 新建.
        EXPECT_EQ(w.mode(), EditMode::Modify);
        EXPECT_FALSE(w.headItems.Item(0).Enabled);
        ExpectButtons(w, {{"tlbAdd", true}, {"tlbSave", false}, {"tlbCancel", false}});

        // The print grid, filled before print, preview and export: the inputs and the full
        // barcode.
        w.FillPrintGrid();
        // Column 0, the 10 inputs and one column for the full text make 12. The print grid has a
        // single heading row, so its barcode is in row 1, not kDataRow.
        EXPECT_EQ(w.sgPrint.Cols(), kInputs + 2);
        EXPECT_EQ(w.sgPrint.TextMatrix(0, kInputs + 1), "条形码");
        EXPECT_EQ(w.sgPrint.TextMatrix(1, kInputs + 1), FilledBarCode("0001"));
        EXPECT_EQ(w.Text1[0].Text, item);

        // 新建: the next barcode of the same item, whose serial follows.
        w.DispatchButton(QStringLiteral("tlbAdd"));
        EXPECT_EQ(w.mode(), EditMode::New);
        // 新建 keeps the stock item but not the typed values, so every input is filled again.
        EXPECT_EQ(Cell(w, kBatch), "");
        FillEveryInput(w);
        w.DispatchButton(QStringLiteral("tlbSave"));
        // Closing right after a save asks nothing; a question here would show up in the check for
        // no boxes after Run.
        w.DispatchButton(QStringLiteral("tlbExit"));
        EXPECT_FALSE(w.IsShown());
    });
    EXPECT_EQ(StoredBarCodes(item), (QStringList{FilledBarCode("0001"), FilledBarCode("0002")}));
    const QString first = FilledBarCode("0001");
    // These are the values as stored, not as typed: the batch has lost its blanks, the dates are
    // in ISO form, and the expiry date is the derived one.
    const struct {
        const char* column;
        QString value;
    } stored[] = {
        {"cVenCode", "0003"},     {"cWhCode", "01"},        {"cPostion", "01A02"},
        {"cAssUnit", "0104"},     {"cBatch", "B7"},         {"fUnitCost", "12.5"},
        {"dMDate", "2024-06-01"}, {"dVDate", "2024-06-11"}, {"iMassDate", "10"},
        {"cFree1", "红色"},       {"cRuleId", kRuleAll},    {"cAssignId", allAssignment},
        {"cInvName", itemName},
    };
    for (const auto& s : stored)
        EXPECT_EQ(StoredField(first, QString::fromLatin1(s.column)), s.value) << s.column;
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
}

// Covers editing a stored barcode through an object the caller keeps, and then the cases in which
// opening it for editing is refused.
TEST_P(EntryWindow, ChangesAStoredBarcodeAndTheOpenersObjectFollows) {
    auto stored = std::make_shared<ormalind::BarCodeSet>();
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        ui.AnswerPickWhere(QStringLiteral("cInvCode"), item);
        ASSERT_TRUE(w.headItems.UserPressButton(0));
        EXPECT_EQ(
            ui.PickLists().back().captions.join(u','),
            "存货编码,存货代码,存货名称,规格型号,存货分类编号,存货分类名称,计划价,计量单位,单位组");
        EXPECT_EQ(w.headItems.ItemText(1), itemName);
        ASSERT_TRUE(w.sgBarCode.UserEdit(kDataRow, kBatch, QStringLiteral("B1")));
        FillRequiredValues(w);
        PressKey(w, keys::F6);
        // Reads the barcode back from the database, so the second window starts from what was
        // stored. The window is needed for its full text and has to be read before it closes.
        stored = Root().GetBarCodeSetManager()->Load(w.barCodeSet()->barCode);
    });
    ASSERT_TRUE(stored);
    // A copy is taken because saving in the second window changes stored->barCode.
    const QString before = stored->barCode;

    Run(EditMode::Modify, stored, [&](frmInventoryBarCode& w) {
        auto& g = w.sgBarCode;
        EXPECT_FALSE(w.headItems.Item(0).Enabled);
        EXPECT_EQ(w.headItems.ItemText(0), item);
        EXPECT_EQ(Cell(w, kBatch), "B1");
        // The segment is six places wide, so B1 is preceded by four blanks, while the input column
        // shows the batch without them.
        EXPECT_EQ(Cell(w, kFirstSegment + 5), "    B1");
        ExpectButtons(w, {{"tlbSave", false}, {"tlbAdd", true}});
        ASSERT_TRUE(g.UserEdit(kDataRow, kBatch, QStringLiteral("B2")));
        // The first accepted edit turns the buttons round: saving and cancelling become possible,
        // and a new barcode has to wait.
        ExpectButtons(w, {{"tlbSave", true}, {"tlbCancel", true}, {"tlbAdd", false}});
        w.DispatchButton(QStringLiteral("tlbCancel"));
        // Cancelling returns to the stored B1, so the same edit can be made again and saved this
        // time.
        EXPECT_EQ(Cell(w, kBatch), "B1");
        ASSERT_TRUE(g.UserEdit(kDataRow, kBatch, QStringLiteral("B2")));
        PressKey(w, keys::F6);
        EXPECT_EQ(stored->Data->cBatch, "B2") << "the opener's object is updated";
        // F6 without changes stores the barcode again unchanged.
        PressKey(w, keys::F6);
        EXPECT_EQ(stored->Data->cBatch, "B2");
        // 新建 goes on with a new barcode of the same item.
        w.DispatchButton(QStringLiteral("tlbAdd"));
        EXPECT_EQ(w.mode(), EditMode::New);
        EXPECT_TRUE(w.headItems.Item(0).Enabled);
    });
    // Changing the batch rewrites the barcode in place: the rest of the text, serial included, is
    // kept, and the item still has a single stored row. The replacement touches each B1 in the
    // text, so the batch chosen must not occur elsewhere in it.
    EXPECT_EQ(stored->barCode, QString(before).replace(QStringLiteral("B1"), QStringLiteral("B2")));
    EXPECT_EQ(StoredBarCodes(item), QStringList{stored->barCode});
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();

    // Opening refusals: the box titled with the caption, an empty window.
    frmInventoryBarCode w(component_->Context());
    // A missing object is the caller's mistake and comes back as an exception from InitForm. The
    // refusals further down concern the data; they show a box and leave an empty window open.
    try {
        w.InitForm(Login(), EditMode::Modify, nullptr);
        ADD_FAILURE() << "no refusal";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Description(), "barCodeSet cannot be nothing");
    }
    // The item gets the same rule again, but the stored barcode still refers to the deleted
    // assignment. That alone is enough for its change to be refused.
    Root().GetRuleManager()->DeleteAssignment(allAssignment);
    Assign(kRuleAll, item);
    Db().Execute(QStringLiteral("UPDATE Inventory SET dEDate = '2024-01-01' WHERE cInvCode = ?"),
                 {shortItem});
    auto ofShortItem = std::make_shared<ormalind::BarCodeSet>(*stored);
    // Copying the set copies just the pointer to its data. Without the clone, the new stock code
    // would also be written into stored, which the first case still needs.
    ofShortItem->Data = stored->Data->Clone();
    ofShortItem->Data->cInvCode = shortItem;
    ofShortItem->barCode = shortItem + QStringLiteral("001");
    auto ofNoItem = std::make_shared<ormalind::BarCodeSet>(*ofShortItem);
    ofNoItem->Data = stored->Data->Clone();
    ofNoItem->Data->cInvCode = QStringLiteral("NO'PE");
    for (const auto& [set, message] :
         {std::pair{stored, QStringLiteral("存货条码规则分配已经改变,不能修改条码.")},
          std::pair{ofNoItem, QStringLiteral("存货'NO'PE'不存在")},
          std::pair{ofShortItem, QStringLiteral("该存货已经停用，不能用于生成条码.")}}) {
        ui.ClearBoxes();
        Run(EditMode::Modify, set, [&](frmInventoryBarCode& w) {
            EXPECT_EQ(Boxes(), QStringList{Box(message, kCaption)});
            EXPECT_EQ(w.headItems.ItemText(0), "");
            EXPECT_EQ(w.Label2.Caption, "空规则");
            EXPECT_EQ(w.sgBarCode.Cols(), 1);
            ExpectButtons(w, {{"tlbSave", false}});
        });
    }
}

TEST_P(EntryWindow, TypedStockCodesAreCheckedAndAChangedBarcodeIsOfferedForSaving) {
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        // A discontinued item is refused although it has a rule, and an item in use is refused for
        // lack of one. Both leave the window empty with the focus on the code box.
        for (const auto& [code, message] :
             {std::pair{discontinued, QStringLiteral("该存货已经停用，不能用于生成条码.")},
              std::pair{unassigned, QStringLiteral("该存货没有设置相关的条码编码规则")}}) {
            ui.ClearBoxes();
            EnterStockCode(w, code);
            EXPECT_EQ(Boxes(), QStringList{Box(message, kCaption)});
            EXPECT_EQ(w.headItems.Focused(), 0);
            EXPECT_EQ(w.sgBarCode.Cols(), 1);
            ExpectButtons(w, {{"tlbSave", false}, {"tlbPrint", false}});
        }
        ui.ClearBoxes();
        EnterStockCode(w, item);
        ASSERT_TRUE(w.sgBarCode.UserEdit(kDataRow, kBatch, QStringLiteral("B1")));
        FillRequiredValues(w);
        // Typing the current item's code again changes nothing.
        EnterStockCode(w, QStringLiteral(" ") + item);
        EXPECT_EQ(Cell(w, kBatch), "B1");
        // Emptying the box offers to save, then empties the window.
        ui.Answer(MsgAnswer::Yes);
        // Yes stores the barcode first and then empties the window, which is why one row is
        // counted while the grid is back to a single column.
        EnterStockCode(w, QString());
        EXPECT_EQ(Boxes(),
                  QStringList{Box(QStringLiteral("条码信息已经修改，是否需要保存原有条码信息?"),
                                  kCaption, true)});
        EXPECT_EQ(BarCodeCount(), 1);
        EXPECT_EQ(w.Label2.Caption, "空规则");
        EXPECT_EQ(w.sgBarCode.Cols(), 1);
    });
}

// Closes the window in three ways: Ctrl+F4, the toolbar's exit button and the window's own close.
TEST_P(EntryWindow, ClosingWithUnsavedChangesAsksFirst) {
    const QString question = QStringLiteral("条形码设置已经修改，是否需要保存？");
    // No: closes without storing.
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        // Choosing a stock code is already an unsaved change; the question is asked though no cell
        // has been touched.
        EnterStockCode(w, item);
        ui.Answer(MsgAnswer::No);
        PressKey(w, keys::F4, keys::CtrlMask);
        EXPECT_FALSE(w.IsShown());
    });
    EXPECT_EQ(BarCodeCount(), 0);
    // Yes while the cell edit is refused: the window stays open with the user's text.
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        EnterStockCode(w, item);
        auto& g = w.sgBarCode;
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kShelfLife));
        ASSERT_TRUE(g.UserBeginEdit());
        ASSERT_TRUE(g.UserType(QStringLiteral("-5")));
        ui.Answer(MsgAnswer::Yes);
        // Yes first has to take the pending cell edit. The shelf life -5 is refused there, so
        // nothing is stored and closing stops with the text still in edit.
        w.DispatchButton(QStringLiteral("tlbExit"));
        EXPECT_TRUE(w.IsShown());
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(g.EditText(), "-5");
        g.UserCancelEdit();
        FillRequiredValues(w);
        // Yes: stored, then closed.
        ui.Answer(MsgAnswer::Yes);
        EXPECT_TRUE(w.UserClose());
    });
    EXPECT_EQ(BarCodeCount(), 1);
    // The boxes of both windows are listed, since they are not cleared in between: the question
    // answered No, the question answered Yes with the refusal of -5 that followed, and the last
    // question, whose Yes stored the barcode.
    EXPECT_EQ(Boxes(), (QStringList{Box(question, QStringLiteral("条码管理"), true),
                                    Box(question, QStringLiteral("条码管理"), true),
                                    Box(QStringLiteral("保质期天数必须大于0."), kCaption),
                                    Box(question, QStringLiteral("条码管理"), true)}));
}

// A price, a date or a shelf life never entered is refused at save by its item's name, and
// nothing is stored; the window stays as it was.
TEST_P(EntryWindow, APriceDateOrShelfLifeLeftBlankIsRefusedAtSave) {
    // Each case leaves out one value, so the refusal can be matched to it: the first types no
    // price, the second no made date.
    const struct {
        std::vector<std::pair<int, const char*>> typed;
        const char16_t* refusal;
    } cases[] = {
        {{{kShelfLife, "10"}, {kMadeDate, "2024/6/1"}}, u"单价不能为空"},
        {{{kPrice, "12.5"}, {kShelfLife, "10"}}, u"生产日期不能为空"},
    };
    for (const auto& c : cases) {
        ui.ClearBoxes();
        Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
            EnterStockCode(w, item);
            for (const auto& [col, text] : c.typed)
                ASSERT_TRUE(w.sgBarCode.UserEdit(kDataRow, col, QString::fromLatin1(text)));
            PressKey(w, keys::F6);
            EXPECT_EQ(Boxes(),
                      QStringList{Box(QString::fromUtf16(c.refusal), QStringLiteral("条码管理"))});
            // The change flag stays set after a refused save, so closing would still offer to save
            // the values.
            EXPECT_TRUE(w.composer.changed);
        });
        EXPECT_EQ(BarCodeCount(), 0);
    }
}

// Another stock code typed while a cell edit is refused: Yes to saving the values first is
// stopped by the refusal, and the item stays with every value typed, the refused text too.
TEST_P(EntryWindow, AnotherStockCodeWhileACellEditIsRefusedKeepsEveryValueTyped) {
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        EnterStockCode(w, item);
        auto& g = w.sgBarCode;
        ASSERT_TRUE(g.UserEdit(kDataRow, kBatch, QStringLiteral("B7")));
        FillRequiredValues(w);
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kShelfLife));
        ASSERT_TRUE(g.UserBeginEdit());
        ASSERT_TRUE(g.UserType(QStringLiteral("-5")));
        ui.Answer(MsgAnswer::Yes);
        // The question comes first; Yes tries to take the -5, which is refused, and the switch to
        // the other item is given up. The code box therefore goes back to the first item's code.
        EnterStockCode(w, shortItem);
        EXPECT_EQ(w.headItems.ItemText(0), item);
        EXPECT_EQ(Cell(w, kBatch), "B7");
        EXPECT_EQ(Cell(w, kPrice), "12.5");
        EXPECT_EQ(Cell(w, kMadeDate), "2024-06-01");
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(g.EditText(), "-5");
        EXPECT_TRUE(w.composer.changed);
        // Ends the refused edit so that Run can close the window.
        g.UserCancelEdit();
    });
    EXPECT_EQ(BarCodeCount(), 0);
    EXPECT_EQ(Boxes(),
              (QStringList{Box(QStringLiteral("条码信息已经修改，是否需要保存原有条码信息?"),
                               kCaption, true),
                           Box(QStringLiteral("保质期天数必须大于0."), kCaption)}));
}

TEST_P(EntryWindow, ToolbarHasTheWindowsButtonsInOrder) {
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        QStringList buttons;
        // Each button is written as key:caption; an entry with nothing after the colon is a
        // separator.
        for (const auto& b : w.Toolbar1.Buttons()) buttons << b.Key + u':' + b.Caption;
        EXPECT_EQ(buttons,
                  (QStringList{"tlbPrint:打印", "tlbPreview:预览", "tlbOutput:输出",
                               "tlb1:", "tlbAdd:新建", "tlbSave:保存", "tlbCancel:放弃",
                               "tlbBatch:批量生成", "tlb3:", "tlbHelp:帮助", "tlbExit:退出"}));
        // F6 saves even while 保存 is disabled: with no barcode nothing is stored.
        PressKey(w, keys::F6);
        EXPECT_EQ(BarCodeCount(), 0);
    });
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
}

TEST_P(EntryWindow, TheGridFillsTheLowerPanelBelowTheRuleLabels) {
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        const auto& g = w.sgBarCode;
        w.UserResize(12000, 8000);
        const int margin = w.Label1.Left;
        EXPECT_EQ(g.Left, margin);
        EXPECT_EQ(g.Top, w.Label4.Top + w.Label4.Height);
        // The margin is the left edge of the rule label, kept on both sides of the grid.
        EXPECT_EQ(g.Width, w.Picture2.ScaleWidth() - 2 * margin);
        // Under it only the status line, down to the panel's bottom.
        EXPECT_EQ(g.Top + g.Height, w.lblStatus.Top);
        EXPECT_EQ(w.lblStatus.Top + w.lblStatus.Height, w.Picture2.ScaleHeight());
        EXPECT_EQ(w.lblStatus.Width, g.Width);
        // A window too small for its panels keeps the least heights.
        w.UserResize(3000, 1500);
        // At this size the plain subtraction of the other parts could leave too little or less
        // than nothing, so lower limits apply.
        EXPECT_GE(w.Picture2.Height, 1000);
        EXPECT_GE(g.Height, 100);
    });
}

TEST_P(EntryWindow, PickListsOfferOnlyWhatTheUserMaySee) {
    // Takes the first barcode item of class 0101 that has not ended by 2024-06-15. The limited
    // user may see this class but not 0102, the class of the item used elsewhere.
    const QString visible = [&] {
        auto rs = Db().Query(QStringLiteral(
            "SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND cInvCCode = '0101' AND (dEDate "
            "IS NULL OR dEDate = '' OR dEDate > '2024-06-15') ORDER BY cInvCode"));
        return rs->Value(0).toString();
    }();
    Assign(kRuleAll, visible);
    LoginAs(db::demo::kUserLimited);
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        auto& g = w.sgBarCode;
        EnterStockCode(w, item);  // a stock item of a class the user may not see
        // A forbidden item gets the same message as one that does not exist.
        EXPECT_EQ(Boxes(), QStringList{Box("存货'" + item + "'不存在或者没有权限.", kCaption)});
        ui.ClearBoxes();

        // A typed text that would widen the query finds nothing.
        ASSERT_TRUE(w.headItems.UserType(0, QStringLiteral("' OR '1'='1")));
        ui.AnswerPick([](const PickList& list) -> std::optional<int> {
            EXPECT_TRUE(list.rows.empty());
            return std::nullopt;
        });
        ASSERT_TRUE(w.headItems.UserPressButton(0));
        // The text in the box narrows the pick list, so it is emptied to see everything offered to
        // this user.
        ASSERT_TRUE(w.headItems.UserType(0, QString()));
        ui.AnswerPick([&](const PickList& list) -> std::optional<int> {
            EXPECT_FALSE(list.rows.empty());
            std::optional<int> chosen;
            for (int r = 0; r < int(list.rows.size()); ++r) {
                // Column 4 is the item's class code. Every row is checked, not just the one that
                // is then chosen.
                const QString cls = list.rows[r].value(4);
                EXPECT_TRUE(cls == u"0101" || cls == u"0301") << cls.toStdString();
                if (list.rows[r].value(0) == visible) chosen = r;
            }
            return chosen;
        });
        ASSERT_TRUE(w.headItems.UserPressButton(0));
        EXPECT_EQ(w.headItems.ItemText(0), visible);
        ASSERT_EQ(g.Cols(), 1 + kInputs + kSegments);

        // Checks one field of each row offered for a column and then declines to choose, so the
        // cell keeps its value. The queued answer refers to the local arguments, so the button has
        // to be pressed before this returns.
        const auto expectColumn = [&](int col, int field, const QStringList& allowed) {
            ASSERT_TRUE(g.UserMoveTo(kDataRow, col));
            ui.AnswerPick([&, field](const PickList& list) -> std::optional<int> {
                EXPECT_FALSE(list.rows.empty());
                for (const auto& row : list.rows)
                    EXPECT_TRUE(allowed.contains(row.value(field))) << row.join(' ').toStdString();
                return std::nullopt;
            });
            ASSERT_TRUE(g.UserPressCellButton());
        };
        expectColumn(kWarehouse, 0, {"01", "03"});
        expectColumn(kUnit, 2, {"02"});  // the units of the item's unit group
        expectColumn(kColour, 0, {"红色", "蓝色", "黑色", "白色", "银灰色"});
        EXPECT_EQ(ui.PickLists().back().captions, (QStringList{"颜色", "别名", "条码"}));
        g.UserCancelEdit();
        ASSERT_TRUE(g.UserMoveTo(kDataRow, kColour));
        ASSERT_TRUE(g.UserBeginEdit());
        // Text typed in a cell narrows its pick list too, and the quotes are again matched
        // literally, so the list is empty.
        ASSERT_TRUE(g.UserType(QStringLiteral("' OR '1'='1")));
        ui.AnswerPick([](const PickList& list) -> std::optional<int> {
            EXPECT_TRUE(list.rows.empty());
            return std::nullopt;
        });
        ASSERT_TRUE(g.UserPressCellButton());
        g.UserCancelEdit();
    });
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
}

// Applies to the test defined below it as well, because googletest expands parameterized suites
// when it starts, not at this point in the source.
TESSARIN_INSTANTIATE_BACKENDS(EntryWindow);

TEST_P(EntryWindow, AGs1ScanIntoACellFillsEveryValueAndSegmentAndABadOneIsRefused) {
    // Removes the other rule's assignments so that the GS1 rule is the one that applies to the
    // item.
    Db().Execute(QStringLiteral("DELETE FROM RuleAssign WHERE ruleId = ?"), {kRuleAll});
    CreateGs1Rule();
    Assign(kRuleGs1, item);
    Run(EditMode::New, nullptr, [&](frmInventoryBarCode& w) {
        auto& g = w.sgBarCode;
        EnterStockCode(w, item);
        // The inputs are the expiry date and the batch; the GTIN is the rule's constant.
        ASSERT_EQ(w.inputCount, 2);
        // The scan goes into the batch cell but is read as a whole. Its parts are matched by their
        // identifiers, so the serial (21) may come before the batch (10).
        ASSERT_TRUE(g.UserEdit(kDataRow, 2,
                               QStringLiteral("(01)06901234567892(17)261231(21)000123(10)B7")));
        EXPECT_EQ(Cell(w, 1), "2026-12-31");
        EXPECT_EQ(Cell(w, 2), "B7");
        EXPECT_EQ(Cell(w, 3), "06901234567892");
        // Two inputs put the segments in columns 3 to 6, the serial last. It is taken from the
        // scan, not numbered on saving.
        EXPECT_EQ(Cell(w, 6), "000123");
        EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
        PressKey(w, keys::F6);
        // The stored text follows the rule's order, not the scan's: GTIN, 261231, B7 right-aligned
        // in ten places, then the serial.
        EXPECT_EQ(StoredBarCodes(item), QStringList{"06901234567892261231        B7000123"});

        ui.ClearBoxes();
        w.DispatchButton(QStringLiteral("tlbAdd"));
        // Month 13 makes the expiry date invalid. The whole scan is refused, so the values that
        // could be read are not taken either.
        EXPECT_FALSE(g.UserEdit(kDataRow, 1,
                                QStringLiteral("(01)06901234567892(17)261331(10)B7(21)000124")));
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].text,
                  QStringLiteral("应用标识符(17)的值'261331'不是正确的日期（yymmdd）"));
        EXPECT_EQ(Cell(w, 1), "") << "nothing taken";
        g.UserCancelEdit();
    });
}

}  // namespace tessarin::test
