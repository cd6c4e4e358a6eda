// The barcode list in manage mode, opened through the entry class on a demo account with
// barcodes, on both backends: what it shows, the filter, the entry window, the retire, reuse
// and delete actions, the rule, the rights and the refusals.
#include <gtest/gtest.h>

#include "ListWindowScript.h"
#include "barcodes/frmBarCodeFilter.h"
#include "barcodes/frmInventoryBarCode.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"
#include "rules/frmRuleItemSetting.h"
#include "src/print/RecordingPrintControl.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {

using namespace barcodes;
using FilterItem = frmBarCodeFilter::Item;

// Col turns the list's own column number into the grid position. The two differ when the pick
// column is present, so tests must not use a ListColumn as a grid column directly.
QString Cell(const frmInventoryBarCodeList& w, int row, ListColumn column) {
    return w.sgBarCodes.TextMatrix(row, w.Col(column));
}

// The grid row showing a barcode, or 0.
int RowOf(const frmInventoryBarCodeList& w, const QString& barCode) {
    // The search starts at 1 because row 0 holds the captions, which is also why 0 can stand for
    // not found. The sought barcode is trimmed, as stored values may carry blanks the grid does
    // not show.
    for (int r = 1; r < w.sgBarCodes.Rows(); ++r)
        if (Cell(w, r, kColBarCode) == barCode.trimmed()) return r;
    return 0;
}

// The filter keeps its fields between searches: a script starts from empty fields.
void ClearFilter(frmBarCodeFilter& f) {
    // Typing an empty text into every item overwrites what the last search left. The barcode box
    // and the options are no header items and need their own reset.
    for (int i = 0; i < frmBarCodeFilter::kItemCount; ++i) f.headItems.UserType(i, QString());
    f.txtBarCode.UserType(QString());
    f.Option3.UserClick();
}

}  // namespace

// Fixture for the list window. Each test opens the window through Run and compares what the grid
// shows with what its own SQL finds in the same database.
class BarCodeList : public DemoAccountTest {
protected:
    int DemoBarcodeCount() const override { return 150; }

    void SetUp() override {
        DemoAccountTest::SetUp();
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        // The component gets ownership of the recording control, and the fixture keeps only a
        // plain pointer to read the recorded calls. That pointer stays null until the component
        // asks the factory for a control.
        component.SetPrintControlFactory([this](Ui&) {
            auto control = std::make_unique<testing::RecordingPrintControl>();
            printControl = control.get();
            return control;
        });
    }

    // Opens the list through the entry class; the script acts in it, and it is closed after.
    void Run(const std::function<void(frmInventoryBarCodeList&)>& script,
             LoginSession* login = nullptr) {
        // The script is registered first, since ShowBarCodeManageWindow returns only after the
        // window has closed. Without a login argument the fixture's normal user is taken.
        OnListShown(ui, script);
        component.ShowBarCodeManageWindow(login ? *login : Login());
    }

    // Runs a search through the filter dialog.
    void Search(frmInventoryBarCodeList& w, const std::function<void(frmBarCodeFilter&)>& fill) {
        // The dialog script is registered before the key that opens the dialog. It empties the
        // fields before the caller fills them, so the conditions of an earlier search do not add
        // up with the new ones.
        ui.OnShow<frmBarCodeFilter>([&](frmBarCodeFilter& f) {
            ClearFilter(f);
            fill(f);
            f.btnOk.UserClick();
        });
        PressKey(w, keys::F3);
    }

    // The barcodes of a query over InventoryBarCodeSet, in the list's order.
    QStringList Stored(const QString& where = QStringLiteral("1 = 1"),
                       const QVariantList& params = {}) {
        // The where text is joined into the statement as it stands, and values go through the
        // bound parameters. The order by barcode has to match the grid, because callers compare
        // both lists element by element.
        auto rs = Db().Query(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet WHERE ") +
                                 where + QStringLiteral(" ORDER BY cBarCode"),
                             params);
        QStringList texts;
        for (; !rs->Eof(); rs->MoveNext()) texts << rs->Value(0).toString().trimmed();
        return texts;
    }

    QStringList Shown(const frmInventoryBarCodeList& w) {
        QStringList texts;
        // Row 0 is skipped, so a grid with nothing but captions gives an empty list.
        for (int r = 1; r < w.sgBarCodes.Rows(); ++r) texts << Cell(w, r, kColBarCode);
        return texts;
    }

    QString StoredField(const QString& barCode, const QString& column) {
        // The stored barcode is trimmed in SQL and the argument here, so a barcode read from the
        // grid finds its row even when the column holds padding.
        auto rs =
            Db().Query(QStringLiteral("SELECT ") + column +
                           QStringLiteral(" FROM InventoryBarCodeSet WHERE trim(cBarCode) = ?"),
                       {barCode.trimmed()});
        // The marker tells a missing row from a field that is empty. The delete and modify tests
        // rely on it to show that a barcode is gone.
        return rs->Eof() ? QStringLiteral("<none>") : rs->Value(0).toString();
    }

    QString First(const QString& sql) {
        // The first value of a query, trimmed, or an empty text when there is no row. Tests that
        // need a value assert that it is not empty.
        auto rs = Db().Query(sql);
        return rs->Eof() ? QString() : rs->Value(0).toString().trimmed();
    }

    // The component uses the UI and is declared after it, so it is destroyed first. printControl
    // owns nothing.
    ScriptedUi ui;
    TestComponent component{ui};
    testing::RecordingPrintControl* printControl = nullptr;
};

TEST_P(BarCodeList, ShowsTheStoredBarcodesWithTheirColumnsAndTheAccountsFreeItemCaptions) {
    // The caption is changed before the window opens, so the third free item column must show the
    // account's text and not a fixed one.
    Db().Execute(QStringLiteral("UPDATE UserDefineSet SET cCaption = ? WHERE cID = '3'"),
                 {QStringLiteral("表面处理")});
    const QStringList stored = Stored();
    Run([&](frmInventoryBarCodeList& w) {
        EXPECT_EQ(w.Caption, QStringLiteral("条形码设置"));
        EXPECT_EQ(w.Label1.Caption, QStringLiteral("条 形 码 设 置"));
        const auto& g = w.sgBarCodes;
        // The expected header row from left to right. The empty captions at the end belong to
        // hidden columns that carry values for the program and not for the user.
        const QStringList captions = {"序号",
                                      "条形码",
                                      "存货编码",
                                      "存货名称",
                                      "存货分类编码",
                                      "存货分类名称",
                                      "规格型号",
                                      "库存单位编码",
                                      "批号",
                                      "生产日期",
                                      "失效日期",
                                      "保质期天数",
                                      "供应商编码",
                                      "仓库编码",
                                      "库位编码",
                                      "单价",
                                      "颜色",
                                      "尺寸",
                                      "表面处理",
                                      "等级",
                                      "产地",
                                      "包装方式",
                                      "批次类型",
                                      "客户",
                                      "项目",
                                      "备注类别",
                                      "条码建立日期",
                                      "是否封存",
                                      "",
                                      "",
                                      ""};
        // Asserted, because the loop indexes both the grid and the captions.
        ASSERT_EQ(g.Cols(), captions.size());
        for (int c = 0; c < g.Cols(); ++c) {
            EXPECT_EQ(g.TextMatrix(0, c), captions[c]) << c;
            EXPECT_EQ(g.CellAlignmentAt(0, c), controls::kAlignCentre) << c;
            // Each column carries its own number as data. The columns from kColState on are
            // hidden, the ones before it are visible.
            EXPECT_EQ(g.ColData(c), c);
            EXPECT_EQ(g.IsColHidden(c), c >= kColState) << c;
        }
        EXPECT_EQ(g.ColWidth(kColIndex), 600);
        EXPECT_EQ(g.ColAlignment(kColUnitCost), controls::kAlignRight);
        EXPECT_EQ(g.ColMaxLength(kColBarCode), 200);
        EXPECT_EQ(g.ColReferenceType(kColInvCode), controls::kReferencePickButton);
        EXPECT_EQ(w.columnSet->Columns().Count(), 31);
        // The column set holds the account's caption too, not just the grid header.
        EXPECT_EQ(w.columnSet->ColumnByIndex(kColFree1 + 2)->caption, "表面处理");

        // Compares content and order of the whole list, so the single row checked below only has
        // to show that the other columns are filled correctly.
        EXPECT_EQ(Shown(w), stored);
        const QString b = stored[5];
        const int r = RowOf(w, b);
        EXPECT_EQ(Cell(w, r, kColIndex), QString::number(r));
        // Each cell is compared with the database field of the same barcode. The hidden rule and
        // assignment columns must be filled as well.
        EXPECT_EQ(Cell(w, r, kColInvCode), StoredField(b, "cInvCode").trimmed());
        EXPECT_EQ(Cell(w, r, kColMadeDate), StoredField(b, "dMDate"));
        EXPECT_EQ(Cell(w, r, kColFree1), StoredField(b, "cFree1"));
        EXPECT_EQ(Cell(w, r, kColRuleId), StoredField(b, "cRuleId"));
        EXPECT_EQ(Cell(w, r, kColAssignId), StoredField(b, "cAssignId"));
        // A row read from the database has state 1; a row marked as unsaved has 0.
        EXPECT_EQ(Cell(w, r, kColState), "1");
        // One barcode of each kind shows that bAbandon 1 appears as 是 and 0 as 否.
        const QString retired = Stored(QStringLiteral("bAbandon = 1")).first();
        EXPECT_EQ(Cell(w, RowOf(w, retired), kColAbandon), "是");
        const QString inUse = Stored(QStringLiteral("bAbandon = 0")).first();
        EXPECT_EQ(Cell(w, RowOf(w, inUse), kColAbandon), "否");
        EXPECT_EQ(w.RowState(1), RowStateKind::Stored);
        // Row 0 is the caption row and Rows() is one past the last row, so these are the nearest
        // values outside the valid range on either side. Both must throw and not return a state.
        for (int outside : {0, g.Rows()}) {
            try {
                w.RowState(outside);
                ADD_FAILURE() << "row " << outside;
            } catch (const ComponentError& e) {
                EXPECT_EQ(e.Description(), "行越界");
            }
        }
        // The grid is read-only for stored rows.
        EXPECT_FALSE(w.sgBarCodes.UserEdit(1, kColBarCode, QStringLiteral("X")));

        // The toolbar: 25 positions, the keys' buttons.
        QStringList keys;
        for (const auto& button : w.Toolbar1.Buttons()) keys << button.Key;
        EXPECT_EQ(keys.join(u','),
                  "tlbPrint,tlbPreview,tlbOutput,tlb1,tlbRule,tlbHistory,tlb11,tlbNew,tlbImport,"
                  "tlbAdd,tlbModify,"
                  "tlbDelete,tlbSave,tlbScanRun,tlb8,tlbAbandon,tlbReuse,tlb2,tlbRefresh,tlbField,"
                  "tlbLocate,tlbSearch,tlb3,tlbHelp,tlbReturn,tlbExit");
        // Entries without a caption are left out, which drops tlb1, tlb11, tlb8, tlb2 and tlb3
        // from the list of keys above.
        QStringList shownCaptions;
        for (const auto& button : w.Toolbar1.Buttons())
            if (!button.Caption.isEmpty()) shownCaptions << button.Caption;
        EXPECT_EQ(shownCaptions.join(u','),
                  "打印,预览,输出,规则,历史,生成,导入,增加,修改,删除,保存,连续扫描,封存,重用,刷新,"
                  "栏目,定位,查询,"
                  "帮助,返回,退出");
    });
}

// Each search starts from empty fields, and its result is compared with a separate query for the
// same condition. The checks for a non-empty result matter because two empty lists would be equal
// as well.
TEST_P(BarCodeList, FiltersByEachKindOfFieldTypedOrPicked) {
    // Taken from an existing barcode, so the filter by this item has something to find.
    const QString item = First("SELECT cInvCode FROM InventoryBarCodeSet ORDER BY cBarCode");
    const QString itemName =
        First("SELECT cInvName FROM Inventory WHERE cInvCode = '" + item + "'");
    Run([&](frmInventoryBarCodeList& w) {
        // Stock item through its pick list, and not retired.
        Search(w, [&](frmBarCodeFilter& f) {
            // The row is chosen by its code, but the box receives the name. The search therefore
            // runs with the name as its text.
            ui.AnswerPickWhere(QStringLiteral("cInvCode"), item);
            ASSERT_TRUE(f.headItems.UserPressButton(FilterItem::kInventory));
            EXPECT_EQ(f.headItems.ItemText(FilterItem::kInventory), itemName);
            f.Option2.UserClick();
        });
        // The expected rows are found by name and not by code, since the filter looks for text
        // contained in the name and may match further items with a longer name.
        const QStringList byItem =
            Stored(QStringLiteral("cInvCode IN (SELECT cInvCode FROM Inventory WHERE cInvName "
                                  "LIKE ?) AND bAbandon <> 1"),
                   {u'%' + itemName + u'%'});
        ASSERT_FALSE(byItem.isEmpty());
        EXPECT_EQ(Shown(w), byItem);

        // A creation date range, typed in two of the forms a date is read in.
        QStringList dates;
        // The distinct dates come in ascending order. The range goes from a quarter to the middle
        // of them: with 12 dates these are indexes 3 and 6, which leaves dates out on both sides.
        for (auto rs = Db().Query(QStringLiteral(
                 "SELECT DISTINCT dCreateDate FROM InventoryBarCodeSet ORDER BY dCreateDate"));
             !rs->Eof(); rs->MoveNext())
            dates << rs->Value(0).toString();
        ASSERT_GE(dates.size(), 4);
        const QDate from = QDate::fromString(dates[dates.size() / 4], Qt::ISODate);
        const QDate to = QDate::fromString(dates[dates.size() / 2], Qt::ISODate);
        Search(w, [&](frmBarCodeFilter& f) {
            // The same stored form is respelled in two ways, 5 January 2026 for example as
            // 2026-1-5 and as 2026/01/05.
            f.headItems.UserType(FilterItem::kCreateDateFrom, from.toString("yyyy-M-d"));
            f.headItems.UserType(FilterItem::kCreateDateTo, to.toString("yyyy/MM/dd"));
        });
        // Both limits belong to the range, so barcodes created on the first or last day must be
        // listed.
        const QStringList byDate = Stored(QStringLiteral("dCreateDate >= ? AND dCreateDate <= ?"),
                                          {dates[dates.size() / 4], dates[dates.size() / 2]});
        ASSERT_FALSE(byDate.isEmpty());
        EXPECT_EQ(Shown(w), byDate);

        // A price range.
        Search(w, [&](frmBarCodeFilter& f) {
            // One limit is whole and one has a decimal part; neither may be rounded on its way
            // into the condition.
            f.headItems.UserType(FilterItem::kUnitCostFrom, QStringLiteral("10"));
            f.headItems.UserType(FilterItem::kUnitCostTo, QStringLiteral("200.5"));
        });
        const QStringList byPrice =
            Stored(QStringLiteral("fUnitCost >= 10 AND fUnitCost <= 200.5"));
        ASSERT_FALSE(byPrice.isEmpty());
        EXPECT_EQ(Shown(w), byPrice);

        // A rule through its pick list.
        Search(w, [&](frmBarCodeFilter& f) {
            ui.AnswerPickWhere(QStringLiteral("ruleId"), QStringLiteral("DM02"));
            ASSERT_TRUE(f.headItems.UserPressButton(FilterItem::kRule));
        });
        EXPECT_EQ(Shown(w), Stored(QStringLiteral("cRuleId = 'DM02'")));
        EXPECT_FALSE(Shown(w).isEmpty());

        // A free item through its pick list, retired only.
        Search(w, [&](frmBarCodeFilter& f) {
            // The pick and the retire option are combined with "and", so only retired barcodes
            // with this colour remain.
            ui.AnswerPickWhere(QStringLiteral("cValue"), QStringLiteral("蓝色"));
            ASSERT_TRUE(f.headItems.UserPressButton(FilterItem::kFreeItem1));
            f.Option1.UserClick();
        });
        EXPECT_EQ(Shown(w), Stored(QStringLiteral("cFree1 = '蓝色' AND bAbandon = 1")));

        // Cancel: the list stays, the fields stay for the next search.
        const QStringList before = Shown(w);
        // The address of the recordset serves as a sign of a reload: the same address after the
        // cancel means the list was not fetched again.
        const auto* table = w.recordset.get();
        // Registered directly and not through Search, which would empty the very fields whose
        // survival is checked here.
        ui.OnShow<frmBarCodeFilter>([&](frmBarCodeFilter& f) {
            EXPECT_EQ(f.headItems.ItemText(FilterItem::kFreeItem1), "蓝色");
            f.headItems.UserType(FilterItem::kBatch, QStringLiteral("Q"));
            f.btnCancel.UserClick();
        });
        PressKey(w, keys::F3);
        EXPECT_EQ(Shown(w), before);
        EXPECT_EQ(w.recordset.get(), table);
        // The batch typed before the cancel is still there. Without ClearFilter it would narrow
        // the last search, which is meant to show everything.
        ui.OnShow<frmBarCodeFilter>([&](frmBarCodeFilter& f) {
            EXPECT_EQ(f.headItems.ItemText(FilterItem::kBatch), "Q");
            ClearFilter(f);
            f.btnOk.UserClick();
        });
        // The toolbar button leads to the same dialog as F3.
        w.DispatchButton(QStringLiteral("tlbSearch"));
        EXPECT_EQ(Shown(w), Stored());
    });
    // Checked after the window has closed, so a message from any of the searches or from closing
    // fails the test.
    EXPECT_TRUE(ui.Boxes().empty()) << ui.BoxTexts().join('\n').toStdString();
}

TEST_P(BarCodeList, GeneratesAndModifiesThroughTheEntryWindowAndRefusesAUsedBarcode) {
    // An item that already has a barcode under rule DM01 is known to work with that rule, so the
    // entry window can build another one for it.
    const QString item =
        First("SELECT cInvCode FROM InventoryBarCodeSet WHERE cRuleId = 'DM01' ORDER BY cBarCode");
    const QString used = First("SELECT trim(cBarCode) FROM BarCodeUsage ORDER BY cBarCode");
    ASSERT_FALSE(used.isEmpty());
    // The state before generating. The new barcode is not known in advance and is found as the one
    // missing from this list.
    const QStringList before = Stored();
    Run([&](frmInventoryBarCodeList& w) {
        // The script has to be in place before tlbNew is dispatched, because that call returns
        // only after the entry window has closed.
        ui.OnShow<frmInventoryBarCode>([&](frmInventoryBarCode& e) {
            EXPECT_EQ(e.mode(), EditMode::New);
            // The item code is typed into the first header field and confirmed with Enter before
            // the grid is read, since the grid has to offer the rule's inputs.
            ASSERT_TRUE(e.headItems.UserType(0, item));
            e.headItems.UserKeyDown(0, keys::Enter);
            // The one input of the rule: the production date.
            int dateCol = -1;
            // The column is found by its caption in row 1, as its position is not fixed here; the
            // values are entered in row 2. When no column matches, dateCol stays -1 and the check
            // below ends the script.
            for (int c = 1; c < e.sgBarCode.Cols(); ++c)
                if (e.sgBarCode.TextMatrix(1, c).trimmed() == u"生产日期") dateCol = c;
            ASSERT_GT(dateCol, 0);
            ASSERT_TRUE(e.sgBarCode.UserEdit(2, dateCol, QStringLiteral("2024-06-01")));
            // F6 stores the barcode while the window is still open, and the exit button then
            // closes it.
            PressKey(e, keys::F6);
            e.DispatchButton(QStringLiteral("tlbExit"));
        });
        w.DispatchButton(QStringLiteral("tlbNew"));
        const QStringList after = Stored();
        // Exactly one barcode more, so the loop below finds a single new text. The grid must show
        // it without a search or refresh by the script.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(Shown(w), after);
        QString created;
        for (const QString& b : after)
            if (!before.contains(b)) created = b;
        EXPECT_EQ(StoredField(created, "dMDate"), "2024-06-01");

        // Modify it: F8 on its row opens it in the entry window.
        w.sgBarCodes.UserMoveTo(RowOf(w, created), kColBarCode);
        ui.OnShow<frmInventoryBarCode>([&](frmInventoryBarCode& e) {
            EXPECT_EQ(e.mode(), EditMode::Modify);
            EXPECT_EQ(e.barCodeSet()->barCode.trimmed(), created);
            int dateCol = -1;
            for (int c = 1; c < e.sgBarCode.Cols(); ++c)
                if (e.sgBarCode.TextMatrix(1, c).trimmed() == u"生产日期") dateCol = c;
            // Another production date than before, so the changed barcode can be found by it in
            // the database.
            ASSERT_TRUE(e.sgBarCode.UserEdit(2, dateCol, QStringLiteral("2024-05-31")));
            PressKey(e, keys::F6);
            e.DispatchButton(QStringLiteral("tlbExit"));
        });
        PressKey(w, keys::F8);
        // The barcode text changes with the date, so the row is looked up by date and item.
        // value(0) gives an empty text when nothing matches, and the assertion catches that.
        const QString modified =
            Stored(QStringLiteral("dMDate = '2024-05-31' AND cInvCode = ?"), {item}).value(0);
        ASSERT_FALSE(modified.isEmpty());
        // The old text is gone from the table and the grid, so modifying replaced the barcode and
        // did not add a second one.
        EXPECT_EQ(StoredField(created, "cBarCode"), "<none>");
        EXPECT_GT(RowOf(w, modified), 0);
        EXPECT_EQ(RowOf(w, created), 0);

        // A used barcode is refused and opens nothing; so is one gone meanwhile.
        w.sgBarCodes.UserDblClick(RowOf(w, used), kColInvName);
        // The row number is kept because the database row is deleted behind the window's back
        // while the grid still shows it. The delete uses the barcode exactly as stored, with any
        // padding.
        const int gone = RowOf(w, modified);
        Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet WHERE cBarCode = ?"),
                     {StoredField(modified, "cBarCode")});
        w.sgBarCodes.UserMoveTo(gone, kColBarCode);
        PressKey(w, keys::F8);
        // The order of the texts follows the order of the actions: first the used barcode, then
        // the missing one.
        EXPECT_EQ(ui.BoxTexts(), (QStringList{"条码'" + used + "'已经被使用，不能修改.",
                                              "条码'" + modified + "'不存在"}));
        for (const auto& box : ui.Boxes()) {
            EXPECT_EQ(box.title, "条码管理");
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
        }
        EXPECT_EQ(RowOf(w, modified), gone) << "the window stays as the action left it";
    });
}

TEST_P(BarCodeList, RetiresAndReusesWithoutAReloadAndDeletesAfterTheQuestion) {
    // A barcode that is in use but does not occur in BarCodeUsage, so the refusal for used
    // barcodes does not get in the way.
    const QString b =
        Stored(QStringLiteral("bAbandon = 0 AND cBarCode NOT IN (SELECT cBarCode FROM "
                              "BarCodeUsage)"))
            .first();
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        // Moving the cursor sets the buttons for that row. Retire and reuse exclude each other,
        // and this barcode is not retired yet.
        ASSERT_TRUE(g.UserMoveTo(RowOf(w, b), kColInvName));
        ExpectButtons(w, {{"tlbAbandon", true},
                          {"tlbReuse", false},
                          {"tlbModify", true},
                          {"tlbDelete", true},
                          {"tlbRule", true},
                          {"tlbSave", false},
                          {"tlbReturn", false},
                          {"tlbPrint", true}});
        // Kept to tell an update of the one row from a reload, which would bring another
        // recordset.
        const auto* table = w.recordset.get();
        // After each action the cell, the stored field and the two buttons must agree at once,
        // although the cursor has not moved.
        w.DispatchButton(QStringLiteral("tlbAbandon"));
        EXPECT_EQ(Cell(w, g.Row(), kColAbandon), "是");
        EXPECT_EQ(StoredField(b, "bAbandon"), "1");
        ExpectButtons(w, {{"tlbAbandon", false}, {"tlbReuse", true}});
        w.DispatchButton(QStringLiteral("tlbReuse"));
        EXPECT_EQ(Cell(w, g.Row(), kColAbandon), "否");
        EXPECT_EQ(StoredField(b, "bAbandon"), "0");
        ExpectButtons(w, {{"tlbAbandon", true}, {"tlbReuse", false}});
        EXPECT_EQ(w.recordset.get(), table) << "no reload";

        // Delete: No deletes nothing but reloads; Yes deletes the row.
        const int count = g.Rows();
        // The answer is given before the key, because the question is asked while the key is being
        // handled.
        ui.Answer(MsgAnswer::No);
        w.SetFocus(g);  // the grid has the focus: the window passes the key on to it
        PressKey(w, keys::Delete);
        EXPECT_NE(w.recordset.get(), table) << "reloaded";
        // count includes the caption row, so removing one barcode lowers it by exactly one.
        EXPECT_EQ(g.Rows(), count);
        EXPECT_NE(StoredField(b, "cBarCode"), "<none>");
        ui.Answer(MsgAnswer::Yes);
        // The cursor is not moved again after the reload. That the second question names the same
        // barcode shows the reload kept the cursor on its row.
        PressKey(w, keys::Delete);
        EXPECT_EQ(g.Rows(), count - 1);
        EXPECT_EQ(StoredField(b, "cBarCode"), "<none>");
        EXPECT_EQ(RowOf(w, b), 0);
        const QString question = "确实要删除条形码'" + b + "'?";
        // Two boxes for two deletes, so retiring and reusing asked nothing. The default answer is
        // No, which keeps a hasty Enter from deleting.
        ASSERT_EQ(ui.Boxes().size(), 2u);
        for (const auto& box : ui.Boxes()) {
            EXPECT_EQ(box.text, question);
            EXPECT_EQ(box.buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_EQ(box.title, "条形码设置");
        }
    });
}

TEST_P(BarCodeList, OpensTheRuleOfABarcodeReadOnly) {
    const QString b = Stored(QStringLiteral("cRuleId = 'DM02'")).first();
    Run([&](frmInventoryBarCodeList& w) {
        ASSERT_TRUE(w.sgBarCodes.UserMoveTo(RowOf(w, b), kColBarCode));
        // The flag proves that the rule window really opened; without it the test would pass even
        // if the button did nothing, as the checks sit inside the script.
        bool shown = false;
        // The window gets the rule of the cursor's barcode and opens in view mode.
        ui.OnShow<frmRuleItemSetting>([&](frmRuleItemSetting& r) {
            shown = true;
            EXPECT_EQ(r.mode, EditMode::View);
            EXPECT_EQ(r.editRule->ruleId, "DM02");
            EXPECT_EQ(r.txtId.Text.trimmed(), "DM02");
            r.DispatchButton(QStringLiteral("tlbExit"));
        });
        w.DispatchButton(QStringLiteral("tlbRule"));
        EXPECT_TRUE(shown);
    });
}

TEST_P(BarCodeList, WithoutTheEditRightSearchesRefreshesAndPrintsButIsRefusedChanges) {
    // The login is held by reference and handed to Run by address, which then opens the window for
    // this user.
    auto& viewer = LoginAs(db::demo::kUserViewer);
    Run(
        [&](frmInventoryBarCodeList& w) {
            EXPECT_FALSE(w.editRight);
            // Everything that changes barcodes is disabled, while searching, printing and looking
            // at the rule stay available.
            ExpectButtons(w, {{"tlbNew", false},
                              {"tlbAdd", false},
                              {"tlbModify", false},
                              {"tlbDelete", false},
                              {"tlbAbandon", false},
                              {"tlbReuse", false},
                              {"tlbSearch", true},
                              {"tlbRefresh", true},
                              {"tlbLocate", true},
                              {"tlbField", true},
                              {"tlbPrint", true},
                              {"tlbRule", true}});
            // The keys reach their actions even though the buttons are disabled, so the right is
            // checked there again. F5 stands for generating, F8 for modifying.
            PressKey(w, keys::F5);
            PressKey(w, keys::F8);
            w.sgBarCodes.UserDblClick(1, kColBarCode);  // opens nothing without the right
            w.SetFocus(w.sgBarCodes);
            PressKey(w, keys::Delete);
            // Three texts for four attempts: the double click leaves no message.
            EXPECT_EQ(ui.BoxTexts(), (QStringList{"您没有生成条码的权限.", "您没有修改条码的权限.",
                                                  "您没有删除条码的权限."}));
            // A disabled button's action does nothing.
            w.AbandonBarCode();
            w.GenerateBarCodes();
            EXPECT_EQ(ui.Boxes().size(), 3u);

            // Reading works without the right, including a search that leaves only the retired
            // barcodes.
            Search(w, [](frmBarCodeFilter& f) { f.Option1.UserClick(); });
            EXPECT_EQ(Shown(w), Stored(QStringLiteral("bAbandon = 1")));
            const auto* table = w.recordset.get();
            // The refresh fetches a new recordset but keeps the condition of the last search, so
            // the list is still limited to retired barcodes.
            w.DispatchButton(QStringLiteral("tlbRefresh"));
            EXPECT_NE(w.recordset.get(), table);
            EXPECT_EQ(Shown(w), Stored(QStringLiteral("bAbandon = 1")));

            PressKey(w, keys::Letter('P'), keys::CtrlMask);
            // Asserted before use, because the pointer is set only when the component has created
            // a print control.
            ASSERT_NE(printControl, nullptr);
            EXPECT_TRUE(printControl->calls.contains("PrintDocument"));
            // The printed data must hold the window's heading and the barcodes of the current
            // list.
            EXPECT_TRUE(printControl->data.contains(QStringLiteral("条 形 码 设 置")));
            EXPECT_TRUE(printControl->data.contains(Shown(w).first()));
            w.DispatchButton(QStringLiteral("tlbPreview"));
            EXPECT_TRUE(printControl->calls.contains("PreviewDocument"));
        },
        &viewer);
}

TEST_P(BarCodeList, ARefusedListKeepsTheGridAndTheCondition) {
    Run([&](frmInventoryBarCodeList& w) {
        // A search with a condition comes first, so that losing the condition or falling back to
        // the full list would be noticed.
        Search(w, [](frmBarCodeFilter& f) { f.Option1.UserClick(); });
        const QStringList retired = Shown(w);
        // A copy, since the member could change during the refresh.
        const QString condition = w.condition;
        // The list's query needs this table, so the next refresh fails in the database.
        Db().Execute(QStringLiteral("ALTER TABLE RuleAssign RENAME TO RuleAssignGone"));
        w.DispatchButton(QStringLiteral("tlbRefresh"));
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].title, "条码管理");
        EXPECT_FALSE(ui.Boxes()[0].text.trimmed().isEmpty());
        // The new list is taken over only when its query has succeeded; otherwise grid and
        // condition stay together as they were.
        EXPECT_EQ(Shown(w), retired);
        EXPECT_EQ(w.condition, condition);
        // The table gets its name back while the window is still open, before it is closed and the
        // account is left.
        Db().Execute(QStringLiteral("ALTER TABLE RuleAssignGone RENAME TO RuleAssign"));
    });
}

TEST_P(BarCodeList, RetireAndReuseAreRefusedWhenTheRightIsGoneWhileTheButtonShows) {
    const QString retired = Stored(QStringLiteral("bAbandon = 1")).first();
    const QString inUse = Stored(QStringLiteral("bAbandon = 0")).first();
    Run([&](frmInventoryBarCodeList& w) {
        // Each barcode is paired with the button that is enabled for its state. With the other
        // button the action would stop before it reached the check of the right.
        for (const auto& [b, key] :
             {std::pair{inUse, "tlbAbandon"}, std::pair{retired, "tlbReuse"}}) {
            ASSERT_TRUE(w.sgBarCodes.UserMoveTo(RowOf(w, b), kColBarCode));
            w.editRight = false;  // the toolbar still shows the button enabled
            // The action checks the right when it runs and does not rely on the state of the
            // button.
            w.DispatchButton(QString::fromLatin1(key));
            // Given back so that moving the cursor for the second pair enables its button.
            w.editRight = true;
        }
        EXPECT_EQ(ui.BoxTexts(), (QStringList{"您没有废弃条码的权限.", "您没有重用条码的权限."}));
        // A message alone would not do: the stored values must be unchanged as well.
        EXPECT_EQ(StoredField(inUse, "bAbandon"), "0");
        EXPECT_EQ(StoredField(retired, "bAbandon"), "1");
    });
}

TEST_P(BarCodeList, PickModeHasItsCaptionsAndTheCheckColumn) {
    // The window is built and initialised directly, because Run opens the manage mode. The second
    // argument of InitForm selects the pick mode.
    frmInventoryBarCodeList w(component.Context());
    w.InitForm(Login(), true);
    ui.OnShow<frmInventoryBarCodeList>([&](frmInventoryBarCodeList& shown) {
        EXPECT_EQ(shown.Caption, "条形码参照");
        EXPECT_EQ(shown.Label1.Caption, "条 形 码 参 照");
        EXPECT_EQ(shown.sgBarCodes.TextMatrix(0, kPickColumn), "选择");
        EXPECT_EQ(shown.sgBarCodes.TextMatrix(0, shown.Col(kColBarCode)), "条形码");
        // One more than the 31 columns of the manage mode. Other columns may sit at a different
        // position because of it, so they are read through Col.
        EXPECT_EQ(shown.sgBarCodes.Cols(), 32);
        EXPECT_EQ(shown.columnSet->ColumnByIndex(kPickColumn)->colType, ColumnType::PickMark);
        EXPECT_EQ(shown.sgBarCodes.TextMatrix(1, shown.Col(kColState)), "1");
        auto& g = shown.sgBarCodes;
        const QString b = g.TextMatrix(1, shown.Col(kColBarCode));
        // A row written from the record and one written from the stored barcode look the same.
        QStringList fromTable;
        // The row as loading wrote it, saved before the next call writes over it.
        for (int c = 0; c < g.Cols(); ++c) fromTable << g.TextMatrix(1, c);
        ormalind::ServiceRoot root;
        root.Init(DemoLoginDate(), Db());
        // Loads the same barcode as an object and writes it into the same row, this time as
        // unsaved.
        shown.FillRowFromBarCodeSet(1, *root.GetBarCodeSetManager()->Load(b),
                                    RowStateKind::Unsaved);
        QStringList fromSet;
        for (int c = 0; c < g.Cols(); ++c) fromSet << g.TextMatrix(1, c).trimmed();
        // The state is the one intended difference between the two ways of writing, so it is set
        // to the expected 0 before the rows are compared.
        fromTable[shown.Col(kColState)] = "0";
        EXPECT_EQ(fromSet, fromTable);
        EXPECT_EQ(shown.RowState(1), RowStateKind::Unsaved);
        // A marked barcode shows its mark.
        shown.picked.Add(b);
        // Grid row 1 belongs to record 0, as the grid counts its caption row and the recordset
        // does not. Writing from the record also turns the state back to stored.
        shown.FillRowFromRecord(1, 0);
        EXPECT_EQ(g.TextMatrix(1, kPickColumn), "√");
        EXPECT_EQ(shown.RowState(1), RowStateKind::Stored);
        shown.DispatchButton(QStringLiteral("tlbExit"));
    });
    // The script above runs inside this call, and the window ends when the script presses the exit
    // button.
    w.ShowModal();
}

// The number of demo barcodes is fixed by a virtual method of the fixture, so the empty account
// needs a class of its own. The rest of the fixture is shared.
class EmptyBarCodeList : public BarCodeList {
protected:
    int DemoBarcodeCount() const override { return 0; }
};

TEST_P(EmptyBarCodeList, ShowsOnlyTheHeaderRowWithTheRowButtonsDisabled) {
    Run([&](frmInventoryBarCodeList& w) {
        // Only the caption row remains, and a cursor in row 0 means that no barcode is selected.
        EXPECT_EQ(w.sgBarCodes.Rows(), 1);
        EXPECT_EQ(w.sgBarCodes.Row(), 0);
        // What needs a row, printing included, is disabled, while adding, generating, searching
        // and refreshing must still work so that the list can be filled.
        ExpectButtons(w, {{"tlbPrint", false},
                          {"tlbPreview", false},
                          {"tlbOutput", false},
                          {"tlbDelete", false},
                          {"tlbModify", false},
                          {"tlbRule", false},
                          {"tlbAbandon", false},
                          {"tlbReuse", false},
                          {"tlbSave", false},
                          {"tlbReturn", false},
                          {"tlbAdd", true},
                          {"tlbNew", true},
                          {"tlbSearch", true},
                          {"tlbRefresh", true},
                          {"tlbHelp", true},
                          {"tlbExit", true}});
        // The key does not depend on the button, so the action itself has to cope with a cursor in
        // the caption row and returns without a message.
        PressKey(w, keys::F8);  // no data row: nothing to modify
        EXPECT_TRUE(ui.Boxes().empty());
    });
}

// Each fixture needs its own instantiation. The tests of BarCodeList are not repeated for the
// derived class, which runs only the tests declared for it.
TESSARIN_INSTANTIATE_BACKENDS(BarCodeList);
TESSARIN_INSTANTIATE_BACKENDS(EmptyBarCodeList);

}  // namespace tessarin::test
