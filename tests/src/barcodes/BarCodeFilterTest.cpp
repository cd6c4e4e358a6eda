// The barcode filter: the condition text it builds, its pick lists and its life as the one
// instance of the component, on both backends with the demo account's barcodes.
#include <gtest/gtest.h>

#include "barcodes/BarCodeFilterSql.h"
#include "barcodes/frmBarCodeFilter.h"
#include "core/ComponentError.h"
#include "db/DemoAccount.h"
#include "lookups/PickSql.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

namespace tessarin::test {

namespace {

using barcodes::ContainsCondition;
using Item = frmBarCodeFilter::Item;

// Each case pairs the text a builder returns with the text expected, so the quoting and number
// rules are checked without a database or a window.
TEST(BarCodeFilterValues, DatesNumbersAndTextBecomeSafeLiterals) {
    // The three spellings of 5 January 2026 end as one literal with two-digit month and day. Month
    // 13 is no date, so that text passes through as typed, only quoted. Doubled apostrophes keep
    // x' or '1'='1 inside a single string constant, where it cannot become a condition of its own.
    // 1e400 is beyond the range of a double and gives 0, as unreadable text does, while 0.000001
    // must keep its plain form without an exponent.
    const std::pair<QString, QString> cases[] = {
        {barcodes::DateLiteral(QStringLiteral("2026-1-5")), QStringLiteral("'2026-01-05'")},
        {barcodes::DateLiteral(QStringLiteral("2026/01/05")), QStringLiteral("'2026-01-05'")},
        {barcodes::DateLiteral(QStringLiteral("20260105")), QStringLiteral("'2026-01-05'")},
        {barcodes::DateLiteral(QStringLiteral("2026-13-45")), QStringLiteral("'2026-13-45'")},
        {barcodes::DateLiteral(QStringLiteral("x' or '1'='1")),
         QStringLiteral("'x'' or ''1''=''1'")},
        {barcodes::DecimalLiteral(QStringLiteral("abc")), QStringLiteral("0")},
        {barcodes::DecimalLiteral(QStringLiteral("12.50")), QStringLiteral("12.5")},
        {barcodes::DecimalLiteral(QStringLiteral("0.000001")), QStringLiteral("0.000001")},
        {barcodes::DecimalLiteral(QStringLiteral("1e400")), QStringLiteral("0")},
        {barcodes::WholeNumberLiteral(QStringLiteral("12.6")), QStringLiteral("13")},
        {barcodes::WholeNumberLiteral(QStringLiteral("days")), QStringLiteral("0")},
        {ContainsCondition(QStringLiteral("c"), QStringLiteral("5%_!'")),
         QStringLiteral("c LIKE '%5!%!_!!''%' ESCAPE '!'")},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the failure
    // prints both texts.
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

// Fixture for the tests that need a demo account. One filter object lives through a whole test, so
// what one showing leaves in its fields, Filter and bFiltered is what the next showing starts
// from.
class BarCodeFilter : public DemoAccountTest {
protected:
    int DemoBarcodeCount() const override { return 120; }

    // The base set-up runs first. The handler then turns whatever the scripted UI reports as a
    // failure into a failure of the running test, with its text.
    void SetUp() override {
        DemoAccountTest::SetUp();
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }

    // Shows the dialog once (InitForm, modal show, ExitForm) with the script as the user.
    void Show(const std::function<void(frmBarCodeFilter&)>& script) {
        // The script must be registered before ShowModal, because it plays the user while the
        // dialog is open and has to end by closing it. InitForm runs before every showing, also
        // when the dialog is still loaded from the one before.
        ui.OnShow<frmBarCodeFilter>(script);
        filter.InitForm(Login());
        filter.ShowModal();
        filter.ExitForm();
    }

    // The barcodes List gives for a condition.
    QStringList Listed(const QString& condition) {
        // A new service root for each call reads the tables as they are now, including rows a test
        // has just changed with its own SQL. The root stays alive until the recordset has been
        // read to its end.
        ormalind::ServiceRoot root;
        root.Init(DemoLoginDate(), Db());
        auto rs = root.GetBarCodeSetManager()->List(condition);
        QStringList texts;
        // The loop tests Eof before the first read, so a condition that matches nothing gives an
        // empty list.
        for (; !rs->Eof(); rs->MoveNext())
            texts << rs->Field(QStringLiteral("cbarcode")).toString();
        return texts;
    }

    // The order of these three members matters: the component takes the UI and the filter takes
    // the component's context, so they are built in this order and destroyed in reverse.
    ScriptedUi ui;
    TestComponent component{ui};
    frmBarCodeFilter filter{component.Context()};
};

// Four showings of the same dialog follow one another, and each relies on the state the one before
// left behind.
TEST_P(BarCodeFilter, OkBuildsTheConditionInItsOrderAndCancelKeepsItAndTheFields) {
    EXPECT_EQ(filter.Caption, QStringLiteral("条形码过滤"));
    // OK with nothing filled in still counts as filtered. The empty Filter then means no
    // restriction, so only bFiltered shows that the user confirmed.
    Show([](frmBarCodeFilter& f) {
        EXPECT_TRUE(f.Option3.Value());  // 全部 at first
        EXPECT_FALSE(f.bFiltered);
        f.btnOk.UserClick();
    });
    EXPECT_TRUE(filter.bFiltered);
    EXPECT_EQ(filter.Filter, QString());

    // With one condition there is no joining " and ", just the bracketed term.
    Show([](frmBarCodeFilter& f) {
        f.Option1.UserClick();
        f.btnOk.UserClick();
    });
    EXPECT_EQ(filter.Filter, QStringLiteral("(InventoryBarCodeSet.bAbandon=1)"));

    // The option chosen here replaces the Option1 kept from the last showing, so the expected text
    // holds one retire condition and not two.
    Show([](frmBarCodeFilter& f) {
        f.headItems.UserType(Item::kInventory, QStringLiteral(" A01 "));
        f.Option2.UserClick();
        f.btnOk.UserClick();
    });
    // The blanks around A01 are trimmed for the condition. The stock text is sought in code or
    // name, and the brackets keep that "or" from reaching across the following "and". The null
    // test is needed because in SQL a null bAbandon makes "<>1" unknown, which would drop such
    // rows.
    EXPECT_EQ(filter.Filter,
              QStringLiteral("(InventoryBarCodeSet.cInvCode LIKE '%A01%' ESCAPE '!' or "
                             "Inventory.cInvName LIKE '%A01%' ESCAPE '!') and "
                             "((InventoryBarCodeSet.bAbandon is null or "
                             "InventoryBarCodeSet.bAbandon <>1))"));
    // A copy of the accepted condition, to compare with after the cancelled showing.
    const QString kept = filter.Filter;

    // The box still shows the text with its blanks, so the trimming happens while the condition is
    // built and not in the field.
    Show([](frmBarCodeFilter& f) {
        EXPECT_EQ(f.headItems.ItemText(Item::kInventory), QStringLiteral(" A01 "));
        EXPECT_TRUE(f.Option2.Value());
        f.headItems.UserType(Item::kBatch, QStringLiteral("P"));
        f.btnCancel.UserClick();
    });
    // After a cancel, Filter still holds the last accepted condition. A caller therefore has to
    // look at bFiltered before it uses Filter.
    EXPECT_FALSE(filter.bFiltered);
    EXPECT_EQ(filter.Filter, kept);
    // The batch typed before the cancel is still in the box though it never reached Filter: fields
    // and condition are kept apart.
    Show([](frmBarCodeFilter& f) {
        EXPECT_EQ(f.headItems.ItemText(Item::kBatch), QStringLiteral("P"));
        f.btnCancel.UserClick();
    });
}

// Fills the 19 fixed items, the first and last free item and the barcode box, then compares the
// whole condition, so a changed order, bracket or column name shows up.
TEST_P(BarCodeFilter, EveryFieldInTheDialogsOrderMakesOneConditionTheDatabaseRuns) {
    Show([](frmBarCodeFilter& f) {
        // The dates come in different spellings on purpose, 2020-1-1 and 2030/12/31, and must all
        // leave as yyyy-MM-dd. Free items 1 and 10 stand for the ten, whose indexes follow one
        // another from kFreeItem1.
        const std::pair<int, const char*> typed[] = {
            {Item::kRule, "DM"},
            {Item::kCreateDateFrom, "2020-1-1"},
            {Item::kCreateDateTo, "2030/12/31"},
            {Item::kInventory, "0"},
            {Item::kInventoryClass, "0"},
            {Item::kVendor, "V"},
            {Item::kInvStd, "x"},
            {Item::kWarehouse, "W"},
            {Item::kPosition, "P"},
            {Item::kUnit, "u"},
            {Item::kBatch, "P"},
            {Item::kUnitCostFrom, "0.5"},
            {Item::kUnitCostTo, "99999"},
            {Item::kMadeDateFrom, "2000-01-01"},
            {Item::kMadeDateTo, "2099-01-01"},
            {Item::kValidDateFrom, "2000-01-01"},
            {Item::kValidDateTo, "2099-01-01"},
            {Item::kMassDaysFrom, "1"},
            {Item::kMassDaysTo, "9999"},
            {Item::kFreeItem1, "红"},
            {Item::kFreeItem1 + 9, "口"},
        };
        // UserType returns true when the item takes the text. The index in the message tells which
        // entry of the table was refused.
        for (auto [index, text] : typed)
            EXPECT_TRUE(f.headItems.UserType(index, QString::fromUtf8(text))) << index;
        // The barcode has a text box of its own outside headItems, yet its condition comes second,
        // between the rule and the creation dates.
        f.txtBarCode.UserType(QStringLiteral("0"));
        // The option for all barcodes adds no term, so the expected text ends with the free items.
        f.Option3.UserClick();
        f.btnOk.UserClick();
    });
    // Each end of a range makes its own term, with >= for the lower and <= for the upper, so both
    // limits belong to the result. Stock and class are sought in code or name, the vendor in its
    // code only. Dates are quoted, numbers are not.
    const QString expected = QStringLiteral(
        "(InventoryBarCodeSet.cRuleId LIKE '%DM%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cBarCode LIKE '%0%' ESCAPE '!')"
        " and (InventoryBarCodeSet.dCreateDate >= '2020-01-01')"
        " and (InventoryBarCodeSet.dCreateDate <= '2030-12-31')"
        " and (InventoryBarCodeSet.cInvCode LIKE '%0%' ESCAPE '!' or Inventory.cInvName LIKE "
        "'%0%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cInvCCode LIKE '%0%' ESCAPE '!' or "
        "InventoryBarCodeSet.cInvCName LIKE '%0%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cVenCode LIKE '%V%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cInvStd LIKE '%x%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cWhCode LIKE '%W%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cPostion LIKE '%P%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cAssUnit LIKE '%u%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cBatch LIKE '%P%' ESCAPE '!')"
        " and (InventoryBarCodeSet.fUnitCost >= 0.5)"
        " and (InventoryBarCodeSet.fUnitCost <= 99999)"
        " and (InventoryBarCodeSet.dMDate >= '2000-01-01')"
        " and (InventoryBarCodeSet.dMDate <= '2099-01-01')"
        " and (InventoryBarCodeSet.dVDate >= '2000-01-01')"
        " and (InventoryBarCodeSet.dVDate <= '2099-01-01')"
        " and (InventoryBarCodeSet.iMassDate >= 1)"
        " and (InventoryBarCodeSet.iMassDate <= 9999)"
        " and (InventoryBarCodeSet.cFree1 LIKE '%红%' ESCAPE '!')"
        " and (InventoryBarCodeSet.cFree10 LIKE '%口%' ESCAPE '!')");
    EXPECT_EQ(filter.Filter, expected);
    // Equal text does not prove that the columns exist or that the SQL is valid, so the condition
    // is also run. The number of rows it finds does not matter here.
    EXPECT_NO_THROW(Listed(filter.Filter));  // one valid condition on this backend
}

TEST_P(BarCodeFilter, ApostropheAndPercentAreSearchedForLiterally) {
    // An empty condition lists all barcodes. The size is asserted before the indexes below are
    // used, and three rows leave at least one besides the two that are changed.
    const QStringList all = Listed(QString());
    ASSERT_GE(all.size(), 3);
    // The two batches differ only in their last character. Sought as typed, '5% occurs in a'5%
    // alone; were the percent sign a wildcard, a'5x would match too and the list would hold two
    // barcodes.
    Db().Execute(QStringLiteral("UPDATE InventoryBarCodeSet SET cBatch = ? WHERE cBarCode = ?"),
                 {QStringLiteral("a'5%"), all[0]});
    Db().Execute(QStringLiteral("UPDATE InventoryBarCodeSet SET cBatch = ? WHERE cBarCode = ?"),
                 {QStringLiteral("a'5x"), all[1]});
    // No option is clicked, because a newly loaded dialog starts on all barcodes and the retire
    // state must not narrow the result.
    Show([](frmBarCodeFilter& f) {
        f.headItems.UserType(Item::kBatch, QStringLiteral("'5%"));
        f.btnOk.UserClick();
    });
    // The apostrophe is doubled and the percent sign escaped with "!", so exactly the first
    // barcode is left.
    EXPECT_EQ(Listed(filter.Filter), QStringList{all[0]});
}

// Checks the dialog as constructed. It is never initialised or shown, so the free items still
// carry their built-in captions and no account is needed.
TEST(BarCodeFilterDesign, ItemsCaptionsButtonsAndInputKinds) {
    ScriptedUi ui;
    ComponentContext context{ui};
    frmBarCodeFilter f{context};
    // One expected row per fixed item. The index selects the item and also names it in a failure
    // message.
    struct Design {
        int index;
        const char16_t* caption;
        int referbutton;
        int property;
        int maxlength;
    };
    // The upper end of every range has the same caption 到, so an item is known by its index and
    // not by its caption. Both ends of a range share button, property and length.
    const Design designs[] = {
        {Item::kRule, u"条码规则", 1, 0, 0},
        {Item::kCreateDateFrom, u"生成日期", 3, 5, 10},
        {Item::kCreateDateTo, u"到", 3, 5, 10},
        {Item::kInventory, u"存货", 1, 0, 0},
        {Item::kInventoryClass, u"存货分类", 1, 0, 0},
        {Item::kVendor, u"供应商", 1, 0, 0},
        {Item::kInvStd, u"规格型号", 0, 0, 0},
        {Item::kWarehouse, u"仓库", 1, 0, 0},
        {Item::kPosition, u"货位", 1, 0, 0},
        {Item::kUnit, u"计量单位", 1, 0, 0},
        {Item::kBatch, u"批号", 0, 2, 5},
        {Item::kUnitCostFrom, u"单价", 2, 4, 0},
        {Item::kUnitCostTo, u"到", 2, 4, 0},
        {Item::kMadeDateFrom, u"生产日期", 3, 5, 10},
        {Item::kMadeDateTo, u"到", 3, 5, 10},
        {Item::kValidDateFrom, u"失效日期", 3, 5, 10},
        {Item::kValidDateTo, u"到", 3, 5, 10},
        {Item::kMassDaysFrom, u"保质期", 0, 3, 10},
        {Item::kMassDaysTo, u"到", 0, 3, 10},
    };
    // The 19 items of the table and the 10 free items make 29. ASSERT stops the test before an
    // item outside the collection is read.
    ASSERT_EQ(f.headItems.Count(), 29);
    for (const Design& d : designs) {
        const controls::HeaderItem& item = f.headItems.Item(d.index);
        EXPECT_EQ(item.caption, QString::fromUtf16(d.caption)) << d.index;
        EXPECT_EQ(item.referbutton, d.referbutton) << d.index;
        EXPECT_EQ(item.property, d.property) << d.index;
        EXPECT_EQ(item.maxlength, d.maxlength) << d.index;
    }
    EXPECT_EQ(f.headItems.Item(Item::kUnitCostFrom).numpoint, 6);
    EXPECT_EQ(f.headItems.Item(Item::kBatch).separatorchar, " ");
    // k counts from 0 and the captions from 1, so item kFreeItem1 + 0 must read 自由项1. The caption
    // is trimmed because blanks around it are not part of what is checked.
    for (int k = 0; k < frmBarCodeFilter::kFreeItemCount; ++k) {
        const controls::HeaderItem& item = f.headItems.Item(Item::kFreeItem1 + k);
        EXPECT_EQ(item.caption.trimmed(), QStringLiteral("自由项%1").arg(k + 1));
        EXPECT_EQ(item.referbutton, 1);
        EXPECT_EQ(item.maxlength, 10);
    }
    EXPECT_EQ(f.lblBarCode.Caption, "条形码");
    EXPECT_EQ(f.fraAbandon.Caption, "是否封存");
    EXPECT_EQ(QStringList({f.Option1.Caption, f.Option2.Caption, f.Option3.Caption}),
              QStringList({"封存", "不封存", "全部"}));
    EXPECT_EQ(f.btnOk.Caption, "确定");
    EXPECT_EQ(f.btnCancel.Caption, "取消");
    EXPECT_EQ(f.btnClear.Caption, "清除");
}

// Clearing is checked twice: in the fields while the dialog is open, and in the condition the
// following OK builds from them.
TEST_P(BarCodeFilter, ClearEmptiesEveryConditionAndTheNextOkSearchesEverything) {
    // Several kinds of field are filled and accepted first, since an empty result proves nothing
    // when the dialog was empty before.
    Show([](frmBarCodeFilter& f) {
        f.headItems.UserType(Item::kInventory, QStringLiteral("A01"));
        f.headItems.UserType(Item::kBatch, QStringLiteral("P"));
        f.headItems.UserType(Item::kFreeItem1, QStringLiteral("红"));
        f.Option1.UserClick();
        f.btnOk.UserClick();
    });
    ASSERT_NE(filter.Filter, QString());
    Show([](frmBarCodeFilter& f) {
        // The loop runs over Count(), so every header item is checked, also those this test never
        // filled. The barcode box and the options lie outside headItems and are checked on their
        // own.
        f.btnClear.UserClick();
        for (int i = 0; i < f.headItems.Count(); ++i)
            EXPECT_EQ(f.headItems.ItemText(i), QString()) << i;
        EXPECT_EQ(f.txtBarCode.Text, QString());
        EXPECT_TRUE(f.Option3.Value());
        f.btnOk.UserClick();
    });
    // The empty Filter here replaces the earlier condition, and bFiltered true shows that it came
    // from OK and not from a cancel.
    EXPECT_TRUE(filter.bFiltered);
    EXPECT_EQ(filter.Filter, QString());
}

TEST_P(BarCodeFilter, FreeItemsTakeTheCaptionsAndListsOfTheAccountWhenFirstLoaded) {
    // Before the first showing no account data has been read, so the built-in caption is still
    // there.
    EXPECT_EQ(filter.headItems.Item(Item::kFreeItem1).caption.trimmed(), QStringLiteral("自由项1"));
    // The captions now come from UserDefineSet. Each Tag holds the number of the free item as
    // text, counted from 1, which for the first item is also the cID of the row renamed below.
    Show([](frmBarCodeFilter& f) {
        EXPECT_EQ(f.headItems.Item(Item::kFreeItem1).caption, QStringLiteral("颜色"));
        EXPECT_EQ(f.headItems.Item(Item::kFreeItem1 + 9).caption, QStringLiteral("备注类别"));
        EXPECT_EQ(f.headItems.Item(Item::kFreeItem1).Tag, QStringLiteral("1"));
        EXPECT_EQ(f.headItems.Item(Item::kFreeItem1 + 9).Tag, QStringLiteral("10"));
        f.btnCancel.UserClick();
    });
    // The captions are read once: a renamed list shows on the next load only.
    Db().Execute(QStringLiteral("UPDATE UserDefineSet SET cCaption = ? WHERE cID = '1'"),
                 {QStringLiteral("色彩")});
    // The first showing ended with Cancel, which leaves the dialog loaded, so the old caption
    // stays although the table has changed.
    Show([](frmBarCodeFilter& f) {
        EXPECT_EQ(f.headItems.Item(Item::kFreeItem1).caption, QStringLiteral("颜色"));
        f.UserClose();  // the close box unloads it
    });
    // Loading again reads the new caption and starts with the option for all barcodes selected.
    Show([](frmBarCodeFilter& f) {
        EXPECT_EQ(f.headItems.Item(Item::kFreeItem1).caption, QStringLiteral("色彩"));
        EXPECT_TRUE(f.Option3.Value());
        f.btnCancel.UserClick();
    });
}

TEST_P(BarCodeFilter, PickListsShowTheirRowsAndWriteTheChosenFieldBack) {
    struct Pick {
        int index;
        const char* typed;
        const char* field;
        const char* value;  // chosen row's value of field
        const char* captionsStart;
    };
    // Codes of the demo account's reference data, found by query.
    auto first = [&](const char* sql) {
        // Takes the first column of the first row without asking Eof, so each query needs at least
        // one match in the demo data. The queries are ordered, which makes the row definite.
        auto rs = Db().Query(QString::fromUtf8(sql));
        return rs->Value(0).toString();
    };
    const QString invName = first(
        "SELECT cInvName FROM Inventory WHERE bBarCode = 1 "
        "ORDER BY cInvCode");
    const QString classCode = first("SELECT cInvCCode FROM InventoryClass ORDER BY cInvCCode");
    const QString vendor = first("SELECT cVenCode FROM Vendor ORDER BY cVenCode");
    const QString warehouse = first("SELECT cWhCode FROM Warehouse ORDER BY cWhCode");
    const QString position = first("SELECT cPosCode FROM Position ORDER BY cPosCode");
    const QString unit = first("SELECT cComunitCode FROM ComputationUnit ORDER BY cComunitCode");
    // Each entry gives the item, the field by which a row is chosen and the value expected in the
    // box afterwards. The stock item writes back its name, while the class, vendor, warehouse,
    // position and unit write back their codes.
    const std::tuple<int, QString, QString> picks[] = {
        {Item::kRule, QStringLiteral("ruleId"), QStringLiteral("DM02")},
        {Item::kInventory, QStringLiteral("cInvName"), invName},
        {Item::kInventoryClass, QStringLiteral("cInvCCode"), classCode},
        {Item::kVendor, QStringLiteral("cVenCode"), vendor},
        {Item::kWarehouse, QStringLiteral("cWhCode"), warehouse},
        {Item::kPosition, QStringLiteral("cPosCode"), position},
        {Item::kUnit, QStringLiteral("cComunitCode"), unit},
        {Item::kFreeItem1 + 2, QStringLiteral("cValue"), QStringLiteral("不锈钢")},
    };
    Show([&](frmBarCodeFilter& f) {
        for (const auto& [index, field, value] : picks) {
            // The answer is set before the button is pressed, because the press opens the list and
            // returns only when it is closed.
            ui.AnswerPickWhere(field, value);
            EXPECT_TRUE(f.headItems.UserPressButton(index));
            EXPECT_EQ(f.headItems.ItemText(index), value) << index;
        }
        // Closing a list without choosing changes nothing.
        ui.AnswerPickNone();
        // The vendor box still holds the code chosen in the loop, so an unwanted write by the
        // closed list would show.
        f.headItems.UserPressButton(Item::kVendor);
        EXPECT_EQ(f.headItems.ItemText(Item::kVendor), vendor);
        // A free item's list holds only the values of its own list that contain the text.
        ui.AnswerPickNone();
        f.headItems.UserType(Item::kFreeItem1, QStringLiteral("灰"));
        f.headItems.UserPressButton(Item::kFreeItem1);
        f.btnCancel.UserClick();
    });
    // The UI records the lists in the order they were opened: eight from the loop, then the vendor
    // list and the colour list, which gives ten and makes the colour list number 9.
    const auto& lists = ui.PickLists();
    ASSERT_EQ(lists.size(), 10u);
    EXPECT_EQ(lists[0].captions.join(u','), QStringLiteral("规则编号,规则名称,条码类型,条码长度"));
    EXPECT_EQ(lists[1].captions.join(u','),
              lookups::InventoryPickCaptions(lookups::InventoryPickFor::EntryWindow));
    // Entry 7 is the third free item. Blanks are taken out of its captions, so only their wording
    // and order count.
    EXPECT_EQ(lists[7].captions.join(u',').remove(u' '), QStringLiteral("材质,别名,条码"));
    const PickList& colours = lists[9];
    EXPECT_EQ(colours.captions.first(), QStringLiteral("颜色"));
    ASSERT_EQ(colours.rows.size(), 1u);  // of 红色 .. 银灰色 only the one holding 灰
    EXPECT_EQ(colours.rows[0].first(), QStringLiteral("银灰色"));
}

TEST_P(BarCodeFilter, RuleClassVendorAndPositionListsSearchWithTheTextAsTyped) {
    // A blank alone: as typed it finds only the rows whose name holds a blank or whose code
    // starts with one, not every row as a trimmed text would.
    const struct {
        // The columns are kept as text because the expected row count is queried from each table
        // with them further down.
        int index;
        const char* table;
        const char* code;
        const char* name;
    } lists[] = {
        {Item::kRule, "BarCodeRule", "ruleId", "ruleName"},
        {Item::kInventoryClass, "InventoryClass", "cInvCCode", "cInvCName"},
        {Item::kVendor, "Vendor", "cVenCode", "cVenName"},
        {Item::kPosition, "Position", "cPosCode", "cPosName"},
    };
    Show([&](frmBarCodeFilter& f) {
        // The lists open in table order, so the recorded list i belongs to entry i when the counts
        // are compared.
        for (const auto& list : lists) {
            ui.AnswerPickNone();
            f.headItems.UserType(list.index, QStringLiteral(" "));
            EXPECT_TRUE(f.headItems.UserPressButton(list.index));
        }
        f.btnCancel.UserClick();
    });
    ASSERT_EQ(ui.PickLists().size(), std::size(lists));
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        const QString table = QString::fromLatin1(lists[i].table);
        const int all = CountRows(Db(), "SELECT 1 FROM " + table);
        // The same rule in SQL: the code has to start with the blank, the name may hold it
        // anywhere.
        const int blank = CountRows(Db(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIKE ' %' OR "
                                                         "%3 LIKE '% %'")
                                              .arg(table, QString::fromLatin1(lists[i].code),
                                                   QString::fromLatin1(lists[i].name)));
        // Were this equal, a trimmed search and one with the blank would find the same number of
        // rows and the next check could not tell them apart.
        ASSERT_GT(all, blank) << lists[i].table;
        EXPECT_EQ(int(ui.PickLists()[i].rows.size()), blank) << lists[i].table;
    }
}

TEST_P(BarCodeFilter, StockPickErrorIsShownInTheBoxAndKeepsTheText) {
    // The stock list's query fails when its lookup table is gone.
    Db().Execute(QStringLiteral("ALTER TABLE InventoryClass RENAME TO InventoryClassGone"));
    Show([&](frmBarCodeFilter& f) {
        // The press reports true although the query fails: the button was handled, and the error
        // ends in a message box without leaving UserPressButton or touching the text.
        f.headItems.UserType(Item::kInventory, QStringLiteral("0"));
        EXPECT_TRUE(f.headItems.UserPressButton(Item::kInventory));
        EXPECT_EQ(f.headItems.ItemText(Item::kInventory), QStringLiteral("0"));
        f.btnCancel.UserClick();
    });
    // The count is asserted before the box is read, and it also shows that one failure brings one
    // message.
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].title, QStringLiteral("条码管理"));
    EXPECT_EQ(ui.Boxes()[0].buttons, MsgButtons::Ok);
}

TEST_P(BarCodeFilter, NumberBoxesTakeTheDecimalPointWhereValuesHaveItAndRefuseWhatIsNoNumber) {
    Show([&](frmBarCodeFilter& f) {
        // The price item takes a decimal point and keeps 12.6 as typed, while the days item gets a
        // whole number.
        EXPECT_TRUE(f.headItems.UserType(Item::kUnitCostFrom, QStringLiteral("12.6")));
        EXPECT_EQ(f.headItems.Item(Item::kUnitCostFrom).Text, "12.6");
        EXPECT_TRUE(f.headItems.UserType(Item::kMassDaysFrom, QStringLiteral("12")));
        // The days item refuses a fraction as well as letters, with the message for whole numbers.
        // The price item refuses only what is no number at all, such as a second decimal point.
        const struct {
            int index;
            const char* typed;
            const char* refusal;
        } refused[] = {
            {Item::kMassDaysTo, "12.6", "'12.6'不是整数，请输入整数"},
            {Item::kMassDaysTo, "3天", "'3天'不是整数，请输入整数"},
            {Item::kUnitCostTo, "12a", "'12a'不是数字，请输入数字"},
            {Item::kUnitCostTo, "1.2.3", "'1.2.3'不是数字，请输入数字"},
        };
        for (const auto& r : refused) {
            // A refusal arrives as a ComponentError thrown out of UserType. Reaching the line
            // after the call therefore means the text was accepted.
            try {
                f.headItems.UserType(r.index, QString::fromUtf8(r.typed));
                ADD_FAILURE() << r.typed << " was taken";
            } catch (const ComponentError& e) {
                EXPECT_EQ(e.Description(), QString::fromUtf8(r.refusal));
            }
            // Both items of the table were empty before, so an empty text proves that nothing of
            // the refused input stayed, also when the same item is tried a second time.
            EXPECT_EQ(f.headItems.Item(r.index).Text, "") << r.typed << ": nothing changed";
        }
        f.Option3.UserClick();
        f.btnOk.UserClick();
    });
    // The decimal part survives into the condition, where a whole number would have been rounded.
    // The refused upper ends do not keep OK from building the terms of the lower ends.
    EXPECT_TRUE(filter.Filter.contains("InventoryBarCodeSet.fUnitCost >= 12.6"))
        << filter.Filter.toStdString();
    EXPECT_TRUE(filter.Filter.contains("InventoryBarCodeSet.iMassDate >= 12"))
        << filter.Filter.toStdString();
}

// TEST_P cases run only when their fixture is instantiated. The plain TEST cases above run once,
// without a backend.
TESSARIN_INSTANTIATE_BACKENDS(BarCodeFilter);

}  // namespace

}  // namespace tessarin::test
