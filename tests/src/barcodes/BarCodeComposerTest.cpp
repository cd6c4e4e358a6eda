/*
 * Takes a BarCodeComposer through the life of a barcode: an item is chosen, its rule is found,
 * values are set, segments are recomposed, and the result is saved, changed or cancelled.
 * SetInventory comes first because it finds the rule and assignment; NewBarCodeData or
 * LoadExisting then provides the data and parts that the setters work on. Refused values raise a
 * ComponentError, which RaisedBy turns into text, while questions and notices go to the scripted
 * ui. The fixture owns the host services the composer points to, and the closing test checks the
 * padding of the full text without a database.
 */
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "barcodes/BarCodeComposer.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/RuleManager.h"

namespace tessarin::test {

namespace {

using barcodes::BarCodeComposer;
namespace code = ormalind::SourceCode;

QString RaisedBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const ComponentError& e) {
        return e.Description();
    }
    // A marker instead of an empty text, so that "nothing raised" cannot be mistaken for an error
    // with a blank description.
    return QStringLiteral("<nothing raised>");
}

}  // namespace

class Composition : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // After a skip the composer stays unattached, yet TearDown still calls Release on it.
        if (IsSkipped() || HasFailure()) return;
        vendors_ = Login().NewVendorCo();
        warehouses_ = Login().NewWarehouseCo();
        positions_ = Login().NewPositionCo();
        // The composer receives plain pointers; the vendor, warehouse and position services stay
        // owned by this fixture and must live as long as it uses them.
        composer.Attach({Root().GetRuleManager().get(), Root().GetBarCodeSetManager().get(),
                         Root().GetDataSourceTypes(), vendors_.get(), warehouses_.get(),
                         positions_.get(), &Db(), &ui});
        composer.caption = QStringLiteral("生成条形码");
        // Counts the notifications, so a test can tell that a call changed nothing.
        composer.RuleChanged = [this] { ++ruleShown; };
    }
    void TearDown() override {
        // The three services are declared after the composer and so are destroyed before it.
        // Releasing here lets go of them while they still exist.
        composer.Release();
        EntryTest::TearDown();
    }

    // A new barcode of the item of kRuleAll.
    void StartNew() {
        // The item comes before the new barcode, since its rule decides which segments there are.
        // With true, unsaved changes of another item lead to a question first.
        composer.SetInventory(LoadItem(item), true);
        composer.NewBarCodeData();
        ASSERT_TRUE(composer.parts);
    }
    // The values no barcode of kRuleAll is stored without: price, production date, shelf life.
    void FillRequired() {
        // The shelf life goes in before the production date, so that setting the date works out
        // the expiry from it: 2024-06-01 plus 10 days is 2024-06-11.
        composer.SetValue(code::UnitPrice, QStringLiteral("12.5"));
        composer.SetValue(code::ShelfLife, QStringLiteral("10"));
        composer.SetValue(code::MadeDate, QStringLiteral("2024-06-01"));
    }
    QString Segment(int index) const { return composer.parts->Items.at(index).value; }
    QString Full() const {
        return BarCodeComposer::FullBarCodeText(*composer.parts, *composer.rule);
    }

    BarCodeComposer composer;
    int ruleShown = 0;

private:
    std::unique_ptr<VendorCo> vendors_;
    std::unique_ptr<WarehouseCo> warehouses_;
    std::unique_ptr<PositionCo> positions_;
};

TEST_P(Composition, FindsTheRuleOfAStockItemOrRefusesIt) {
    struct Case {
        QString code;
        QString message;
    } cases[] = {
        {discontinued, QStringLiteral("该存货已经停用，不能用于生成条码.")},
        {unassigned, QStringLiteral("该存货没有设置相关的条码编码规则")},
    };
    for (const Case& c : cases) {
        // Every case starts from an item with a rule and parts, so the checks below show that
        // these are dropped and were not merely absent.
        StartNew();
        EXPECT_EQ(RaisedBy([&] { composer.SetInventory(LoadItem(c.code), false); }), c.message);
        ASSERT_TRUE(composer.item);
        EXPECT_EQ(composer.item->code, c.code) << "the item stays current";
        EXPECT_FALSE(composer.rule);
        EXPECT_FALSE(composer.assignment);
        EXPECT_FALSE(composer.parts);
        EXPECT_FALSE(composer.changed);
    }
    // Passing no item clears the current one without raising an error or showing a box.
    composer.SetInventory(std::nullopt, false);
    EXPECT_FALSE(composer.item);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_P(Composition, OffersToSaveUnsavedChangesOnlyWhenAnotherItemIsTaken) {
    StartNew();
    composer.SetPlainValue(code::Batch, QStringLiteral("B1"));
    // The count is kept to show that choosing the same item again does not even announce a rule.
    const int shown = ruleShown;
    composer.SetInventory(LoadItem(item), true);  // the same item: nothing happens
    EXPECT_EQ(ruleShown, shown);
    EXPECT_TRUE(composer.changed);
    EXPECT_TRUE(ui.Boxes().empty());

    // No gives up the changes: nothing is stored and the other item's rule takes over.
    ui.Answer(MsgAnswer::No);
    composer.SetInventory(LoadItem(shortItem), true);
    EXPECT_EQ(BarCodeCount(), 0);
    EXPECT_EQ(composer.rule->ruleId, kRuleShort);

    composer.SetInventory(LoadItem(item), true);
    composer.NewBarCodeData();
    // The values the rule requires must be there, or the save after Yes could not succeed.
    FillRequired();
    composer.SetPlainValue(code::Batch, QStringLiteral("B2"));
    ui.Answer(MsgAnswer::Yes);
    composer.SetInventory(std::nullopt, true);
    EXPECT_EQ(BarCodeCount(), 1);
    // Exactly two questions, one answered No and one Yes. Going from the short item back to the
    // first asked nothing, as there were no changes by then.
    EXPECT_EQ(Boxes(),
              QStringList(2, Box(QStringLiteral("条码信息已经修改，是否需要保存原有条码信息?"),
                                 QStringLiteral("生成条形码"), true)));
    // A save that does not happen keeps the item and its changes.
    composer.SetInventory(LoadItem(item), false);
    composer.NewBarCodeData();
    composer.SaveRequested = [] {};  // the window's save stopped by a refused cell edit
    ui.Answer(MsgAnswer::Yes);
    // The hook saved nothing, so the changes are still open after Yes and the composer stays with
    // the old item.
    composer.SetInventory(LoadItem(shortItem), true);
    EXPECT_EQ(composer.item->code, item);
    EXPECT_TRUE(composer.changed);
    // Removed again so that the empty hook does not affect the steps that follow.
    composer.SaveRequested = nullptr;
    ui.ClearBoxes();
    // Without the prompt flag nothing is asked.
    composer.SetInventory(LoadItem(item), false);
    composer.NewBarCodeData();
    composer.SetInventory(LoadItem(shortItem), false);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_P(Composition, AcceptsEveryValueAndComposesItsSegment) {
    StartNew();
    EXPECT_EQ(composer.mode, EditMode::New);
    EXPECT_TRUE(composer.changed);
    EXPECT_EQ(composer.data->cInvCode, item);
    EXPECT_EQ(composer.data->cInvName, itemName);
    EXPECT_EQ(composer.data->cInvCCode, "0102");
    EXPECT_EQ(composer.data->iMassDate, 720);
    // stock code, constant, manual, serial and undefined before any value
    EXPECT_EQ(Segment(0), item);
    // Segments already have their full width here: M gets a blank in front to fill two places, and
    // the serial shows 0000 because its number is only given on saving.
    EXPECT_EQ(Segment(11), "X");
    EXPECT_EQ(Segment(12), " M");
    EXPECT_EQ(Segment(13), "0000");
    EXPECT_EQ(Segment(14), "00");

    // Blanks around the code are cut off; the data holds 0003.
    composer.SetVendor(QStringLiteral(" 0003 "));
    composer.SetWarehouse(QStringLiteral("01"));
    composer.SetPosition(QStringLiteral("01A02"));
    composer.SetUnit(QStringLiteral("0104"));
    composer.SetPlainValue(code::Batch, QStringLiteral("B7"));
    composer.SetPlainValue(code::UnitPrice, QStringLiteral("12.5"));
    // The return value is the date in its stored form, with two-digit month and day, whatever
    // separators were typed.
    EXPECT_EQ(composer.SetDate(code::MadeDate, QStringLiteral("2024/6/1")), "2024-06-01");
    composer.SetUserDefineValue(code::FirstFree, QStringLiteral("红色"));
    // A reference, not a copy, so the checks further down see the values set after this line.
    const auto& d = *composer.data;
    EXPECT_EQ(d.cVenCode, "0003");
    EXPECT_EQ(d.cWhCode, "01");
    EXPECT_EQ(d.cPostion, "01A02");
    EXPECT_EQ(d.cAssUnit, "0104");
    EXPECT_EQ(d.dMDate, "2024-06-01");
    EXPECT_EQ(d.dVDate, "2026-05-22") << "production date plus 720 days";
    EXPECT_EQ(d.cFree[0], "红色");
    EXPECT_TRUE(ui.Boxes().empty());
    // 260522 is the expiry date 2026-05-22, 0720 the shelf life in four digits, and 000000 the
    // serial 0000 followed by the undefined segment 00.
    EXPECT_EQ(Full(), BarCodeOfRuleAll(QStringLiteral("260522"), QStringLiteral("0720"),
                                       QStringLiteral("000000")));

    // A shelf life with both dates follows from the production date.
    composer.SetShelfLife(QStringLiteral("10"));
    EXPECT_EQ(d.dMDate, "2024-06-01");
    EXPECT_EQ(d.dVDate, "2024-06-11");
    EXPECT_EQ(Segment(9), "0010");
    // An expiry date moves the production date back; the same date written another way
    // still counts as a change.
    EXPECT_EQ(composer.SetDate(code::ExpiryDate, QStringLiteral("20240701")), "2024-07-01");
    // With the shelf life now 10, the production date is 2024-07-01 less 10 days.
    EXPECT_EQ(d.dMDate, "2024-06-21");
    EXPECT_EQ(composer.SetDate(code::MadeDate, QStringLiteral("2024.6.21")), "2024-06-21");
    EXPECT_EQ(d.dVDate, "2024-07-01");
}

TEST_P(Composition, WithoutAShelfLifeBothDatesAreTheSameDay) {
    StartNew();
    // The item brings a shelf life of 720 days, so zero is written straight into the data.
    composer.data->iMassDate = 0;
    // 2024 is a leap year, so this day exists; it is stored with a two-digit month.
    composer.SetDate(code::MadeDate, QStringLiteral("2024-2-29"));
    EXPECT_EQ(composer.data->dVDate, "2024-02-29");
    composer.SetDate(code::ExpiryDate, QStringLiteral("2024-03-01"));
    EXPECT_EQ(composer.data->dMDate, "2024-03-01");
}

TEST_P(Composition, DerivesTheWarehouseAndPositionFromEachOther) {
    StartNew();
    // A position without a warehouse set: the warehouse follows silently.
    composer.SetPosition(QStringLiteral("02A01"));
    EXPECT_EQ(composer.data->cWhCode, "02");
    EXPECT_TRUE(ui.Boxes().empty());
    // A position of another warehouse: the user is told, the barcode moves.
    composer.SetPosition(QStringLiteral("03B01"));
    EXPECT_EQ(composer.data->cWhCode, "03");
    // The segment has to follow the warehouse in the data, although only the position was set.
    EXPECT_EQ(Segment(2), "03");
    EXPECT_EQ(Boxes(), QStringList{Box(QStringLiteral(
                           "由于货位变化，条码包含的仓库变为货位'03B01'所在仓库'03'."))});
    // A warehouse without positions blanks the position.
    composer.SetWarehouse(QStringLiteral("04"));
    EXPECT_EQ(composer.data->cPostion, "");
    // The emptied position keeps its place as five blanks, the width of a code such as 03B01, so
    // the segments after it do not shift.
    EXPECT_EQ(Segment(3), "     ");
}

TEST_P(Composition, RefusesBadValuesWithTheirMessageAndKeepsEverything) {
    StartNew();
    // Gives the data both dates, so that a refused date or shelf life that still altered one of
    // them would show.
    composer.SetDate(code::MadeDate, QStringLiteral("2024-06-01"));
    // A copy, because the composer goes on working on its own data object.
    const ormalind::BarCodeData before = *composer.data;
    const QString segmentsBefore = composer.parts->Text();
    const QString thirty(30, u'9');
    // The unit 0201 exists but belongs to another unit group, so it gets a message of its own. The
    // shelf life 1e9 is refused as not being a plain number, while 1000000000 is accepted as a
    // number and fails only because the resulting date is out of range. BATCH-7 has seven
    // characters for a segment of six. Texts with apostrophes are looked up as they stand and come
    // back unchanged in the message.
    struct Case {
        int type;
        QString text;
        QString message;
    } cases[] = {
        {code::Vendor, thirty, "供应商'" + thirty + "'不存在"},
        {code::Vendor, "' OR '1'='1", "供应商'' OR '1'='1'不存在"},
        {code::Warehouse, "99", "仓库'99'不存在"},
        {code::Position, "ZZ", "货位'ZZ'不存在"},
        {code::Unit, "9999", "计量单位'9999'不存在"},
        {code::Unit, "' OR '1'='1", "计量单位'' OR '1'='1'不存在"},
        {code::Unit, "0201", "计量单位'0201'不属于存货'" + item + "'的计量单位组"},
        {code::MadeDate, " ", "生产日期不能为空"},
        {code::ExpiryDate, "", "失效日期不能为空"},
        {code::MadeDate, "2026-02-30", "2026-02-30不是正确的日期值"},
        {code::ExpiryDate, "明天", "明天不是正确的日期值"},
        {code::ShelfLife, "", "保质期不能为空."},
        {code::ShelfLife, "-5", "保质期天数必须大于0."},
        {code::ShelfLife, "abc", "保质期天数必须大于0."},
        {code::ShelfLife, "1e9", "保质期天数必须大于0."},
        {code::ShelfLife, "1000000000", "保质期天数1000000000使日期超出了范围."},
        {code::UnitPrice, "12a", "单价'12a'不是正确的数值"},
        {code::Batch, "BATCH-7", "第6项'批号'的值'BATCH-7'超过了长度6"},
        {code::FirstFree, "紫色", "颜色'紫色'不存在"},
        {code::FirstFree, "' OR '1'='1", "颜色'' OR '1'='1'不存在"},
    };
    // The cases share one composer, so each refusal must leave the value, the expiry date and the
    // segments as they were, or the following cases would start from a different state.
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedBy([&] { composer.SetValue(c.type, c.text); }), c.message)
            << c.type << " " << c.text.toStdString();
        EXPECT_EQ(composer.data->ValueOf(c.type), before.ValueOf(c.type)) << c.type;
        EXPECT_EQ(composer.data->dVDate, before.dVDate);
        EXPECT_EQ(composer.parts->Text(), segmentsBefore);
    }
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(BarCodeCount(), 0);
}

TEST_P(Composition, ShowsAFailingRecompositionAndKeepsTheSegments) {
    StartNew();
    const QString before = composer.parts->Text();
    // Written past SetValue and its checks, so the bad price is first met when the segments are
    // composed. RefreshParts then shows the error in a box instead of raising it.
    composer.data->fUnitCost = QStringLiteral("x");
    composer.RefreshParts();
    EXPECT_EQ(Boxes(), QStringList{Box(QStringLiteral("单价'x'不是正确的数值"))});
    EXPECT_EQ(composer.parts->Text(), before);
}

TEST_P(Composition, CreatesThenChangesTheBarcodeAndTheSerialFollows) {
    StartNew();
    FillRequired();
    composer.SetPlainValue(code::Batch, QStringLiteral("B1"));
    // The value is typed into the part itself; without it the segment would read 00, as in a new
    // barcode.
    composer.parts->Items[14].value = QStringLiteral("7");  // the undefined segment, typed
    composer.Save();
    EXPECT_EQ(composer.mode, EditMode::Modify);
    EXPECT_FALSE(composer.changed);
    ASSERT_TRUE(composer.barCodeSet);
    const QString first = composer.barCodeSet->barCode;
    // The last eight characters are the manual segment in two places, the serial in four and the
    // undefined segment in two, where 7 is filled up to " 7".
    EXPECT_EQ(first.right(8), " M0001 7");
    EXPECT_EQ(Segment(13), "0001") << "the stored serial is shown";
    EXPECT_EQ(StoredBarCodes(item), QStringList{first});
    EXPECT_EQ(StoredField(first, QStringLiteral("cBatch")), "B1");

    // A second save changes the barcode just created.
    composer.SetPlainValue(code::Batch, QStringLiteral("B2"));
    composer.Save();
    const QString changed = composer.barCodeSet->barCode;
    // The batch is six places wide, hence the four blanks. Nothing else may differ, so the serial
    // stays 0001 when a stored barcode is changed.
    EXPECT_EQ(changed, QString(first).replace(QStringLiteral("    B1"), QStringLiteral("    B2")));
    // A single entry shows that the old barcode was replaced, not joined by a second one.
    EXPECT_EQ(StoredBarCodes(item), QStringList{changed});

    // The next barcode with the same other segments takes the next serial.
    composer.NewBarCodeData();
    FillRequired();
    composer.SetPlainValue(code::Batch, QStringLiteral("B2"));
    // Typed with its blank, this equals the padded value of the stored barcode, so the two would
    // be identical but for the serial, which therefore moves on to 0002.
    composer.parts->Items[14].value = QStringLiteral(" 7");
    composer.Save();
    EXPECT_EQ(composer.barCodeSet->barCode.right(8), " M0002 7");
    EXPECT_EQ(BarCodeCount(), 2);
}

TEST_P(Composition, ChangesAStoredBarcodeThroughACloneAndCopiesItBack) {
    StartNew();
    FillRequired();
    composer.SetPlainValue(code::Batch, QStringLiteral("B1"));
    composer.Save();
    auto stored = Root().GetBarCodeSetManager()->Load(composer.barCodeSet->barCode);
    ASSERT_TRUE(stored);

    BarCodeComposer editor;
    // No vendor, warehouse or position is set in this test, so those services can be null.
    editor.Attach({Root().GetRuleManager().get(), Root().GetBarCodeSetManager().get(),
                   Root().GetDataSourceTypes(), nullptr, nullptr, nullptr, &Db(), &ui});
    // Mode and stored barcode are given before the item is chosen. LoadExisting comes last because
    // it compares the stored assignment and rule with those found for the item.
    editor.mode = EditMode::Modify;
    editor.barCodeSet = stored;
    editor.SetInventory(LoadItem(item), false);
    editor.LoadExisting(stored);
    EXPECT_FALSE(editor.changed);
    EXPECT_EQ(editor.parts->Text(), stored->barCode);
    editor.SetPlainValue(code::Batch, QStringLiteral("B9"));
    EXPECT_EQ(stored->Data->cBatch, "B1") << "the caller's object waits for the save";
    // When a stored barcode is being changed, cancelling goes back to its stored values and keeps
    // the item, unlike cancelling a new one.
    editor.CancelEdit();
    EXPECT_EQ(editor.data->cBatch, "B1");
    EXPECT_FALSE(editor.changed);

    editor.SetPlainValue(code::Batch, QStringLiteral("B9"));
    editor.Save();
    // The save writes into the object the caller passed in, so its holder sees the new batch and
    // barcode without loading again.
    EXPECT_EQ(stored->Data->cBatch, "B9");
    EXPECT_TRUE(stored->barCode.contains(QStringLiteral("    B9")));
    EXPECT_EQ(StoredBarCodes(item), QStringList{stored->barCode});

    // The stored barcode can no longer be changed once its item has another assignment or
    // its assignment another rule.
    Root().GetRuleManager()->DeleteAssignment(allAssignment);
    Assign(kRuleAll, item);
    // Choosing the current item again does nothing, so it is cleared first; only then is the new
    // assignment looked up.
    editor.SetInventory(std::nullopt, false);
    editor.SetInventory(LoadItem(item), false);
    EXPECT_EQ(RaisedBy([&] { editor.LoadExisting(stored); }),
              QStringLiteral("存货条码规则分配已经改变,不能修改条码."));
    // The assignment is made to match, which lets the call get as far as the rule check.
    stored->assignmentId = editor.assignment->id;
    stored->ruleId = kRuleShort;
    EXPECT_EQ(RaisedBy([&] { editor.LoadExisting(stored); }),
              QStringLiteral("存货条码规则已经改变,不能修改条码."));
    editor.Release();
}

TEST_P(Composition, CancellingANewBarcodeDropsTheItem) {
    StartNew();
    composer.CancelEdit();
    // A new barcode has no stored state to return to, so the item and its parts go as well.
    EXPECT_FALSE(composer.item);
    EXPECT_FALSE(composer.parts);
    EXPECT_FALSE(composer.changed);
}

TEST(FullBarCodeText, PutsBlanksInFrontAndNeverCuts) {
    ormalind::BarCodeRule rule;
    // Widths 4, 2 and 3 turn 12 into "  12", leave ABCD whole although it is longer than 2, and
    // make three blanks of the null text, eleven characters together.
    for (int length : {4, 2, 3}) rule.NewItem(code::Undefined)->length = length;
    ormalind::BarCodeParts parts;
    parts.Items = {{QStringLiteral("12")}, {QStringLiteral("ABCD")}, {QString()}};
    EXPECT_EQ(BarCodeComposer::FullBarCodeText(parts, rule), "  12ABCD   ");
}

TESSARIN_INSTANTIATE_BACKENDS(Composition);

}  // namespace tessarin::test
