/*
 * Checks the life of a stored barcode: composing it from data and a rule, numbering it, loading,
 * changing, retiring and deleting it. SetUp creates two rules and one assignment for each: the
 * dated rule ends in a serial, the vendor rule has none and is built from codes that must exist.
 * Tests usually fill a BarCodeData with Dated or Vendor, store it through Create, and compare the
 * exact text, padding included. Several tests write through a second connection or roll work back,
 * to check that values remembered between stores do not go stale.
 */
#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

class OrmalindBarCodes : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        CreateRule(QStringLiteral("RD"), DatedSerialItems());
        // vendor (3) + batch (4) + warehouse (2) + position (2) + unit (3) + colour (2)
        CreateRule(QStringLiteral("RV"),
                   {{2, 3, {}}, {5, 4, {}}, {3, 2, {}}, {4, 2, {}}, {6, 3, {}}, {13, 2, {}}});
        dated_ = Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
        // The class assignment covers B001, the stock item that Vendor fills in, while the dated
        // rule is assigned to the single item A001.
        vendor_ = Assign(QStringLiteral("RV"), RuleAssignment::kClass, QStringLiteral("02"));
    }

    // Leaves the serial out, so two calls with the same code and date describe the same group and
    // differ only in the number given when they are stored.
    static BarCodeData Dated(const QString& code, const QString& date) {
        BarCodeData d;
        d.cInvCode = code;
        d.dMDate = date;
        return d;
    }
    // Only the batch varies, and this rule has no serial, so storing the same batch twice gives
    // the same barcode and is refused as a duplicate. Tests that store several times must pass a
    // new batch each time.
    static BarCodeData Vendor(const QString& batch) {
        BarCodeData d;
        d.cInvCode = QStringLiteral("B001");
        d.cVenCode = QStringLiteral("V1");
        d.cBatch = batch;
        d.cWhCode = QStringLiteral("W1");
        d.cPostion = QStringLiteral("P1");
        d.cAssUnit = QStringLiteral("BOX");
        d.cFree[0] = QStringLiteral("红");
        return d;
    }

    std::shared_ptr<RuleAssignment> dated_;
    std::shared_ptr<RuleAssignment> vendor_;
};
TESSARIN_INSTANTIATE_BACKENDS(OrmalindBarCodes);

TEST_P(OrmalindBarCodes, SerialsCountWithinBarcodesWhoseOtherSegmentsAreEqual) {
    const QString day1 = QStringLiteral("2024-06-01");
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day1))->barCode,
              QStringLiteral("A00120240601001"));
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day1))->barCode,
              QStringLiteral("A00120240601002"));
    // A new date makes a new group, so its serial starts again at 001 although the day before
    // already reached 002.
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), QStringLiteral("2024-06-02")))->barCode,
              QStringLiteral("A00120240602001"));
    // A serial the user typed is kept; the next one counts on from the highest.
    const auto rule = Rules().LoadRule(QStringLiteral("RD"));
    auto parts = BarCodes().ComposeParts(Dated(QStringLiteral("A001"), day1), *rule, nullptr);
    // Item 2 is the serial, after stock code and date. The typed 50 is padded to the three places
    // of its segment and stored as 050, and the next store gives 051, not the unused 003.
    parts->Items[2].value = QStringLiteral("50");
    EXPECT_EQ(
        BarCodes().CreateBarCode(Dated(QStringLiteral("A001"), day1), *parts, *dated_)->barCode,
        QStringLiteral("A00120240601050"));
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day1))->barCode,
              QStringLiteral("A00120240601051"));
}

TEST_P(OrmalindBarCodes, StoredBarcodeCarriesItsValuesAndTheStockItemsNames) {
    const auto set = Create(*vendor_, Vendor(QStringLiteral("B7")));
    // Short values are padded on the left to their widths: " V1", "  B7", "W1", "P1", "BOX" and "
    // 红" make the 16 characters.
    EXPECT_EQ(set->barCode, QStringLiteral(" V1  B7W1P1BOX 红"));
    const auto loaded = BarCodes().Load(set->barCode);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ruleId, QStringLiteral("RV"));
    EXPECT_EQ(loaded->assignmentId, vendor_->id);
    EXPECT_EQ(loaded->createDate, QStringLiteral("2024-06-15"));
    EXPECT_FALSE(loaded->abandoned);
    // Vendor sets no names, so the item name, class name and specification seen here were filled
    // in from the stock item's code.
    EXPECT_EQ(loaded->Data->cInvName, QStringLiteral("齿轮箱"));
    EXPECT_EQ(loaded->Data->cInvCName, QStringLiteral("成品"));
    EXPECT_EQ(loaded->Data->cInvStd, QStringLiteral("GX"));
    EXPECT_EQ(loaded->Data->cBatch, QStringLiteral("B7"));
    EXPECT_EQ(loaded->Data->cFree[0], QStringLiteral("红"));
    // The list shows texts trimmed; they find the same barcode.
    EXPECT_EQ(BarCodes().Load(set->barCode.trimmed())->barCode, set->barCode);
    // An unknown barcode gives a null pointer here, whereas Abandon and Delete refuse it with an
    // error.
    EXPECT_EQ(BarCodes().Load(QStringLiteral("nope")), nullptr);
}

TEST_P(OrmalindBarCodes, DuplicatesAndUnknownCodesAreRefusedAndNothingIsStored) {
    Create(*vendor_, Vendor(QStringLiteral("B7")));
    struct Case {
        std::function<void(BarCodeData&)> change;
        QString refusal;
    };
    // Each change is made to a fresh copy of the data already stored. The unchanged copy is
    // therefore the duplicate case, and the others must be refused for their own bad value. In the
    // length message, item 2 is the batch's place in the rule counted from one, and TOOLONG has
    // seven characters for four places.
    const Case cases[] = {
        {[](BarCodeData&) {}, QStringLiteral("条形码' V1  B7W1P1BOX 红'已经存在")},
        {[](BarCodeData& d) { d.cVenCode = QStringLiteral("V9"); },
         QStringLiteral("供应商'V9'不存在")},
        {[](BarCodeData& d) { d.cWhCode = QStringLiteral("W9"); },
         QStringLiteral("仓库'W9'不存在")},
        {[](BarCodeData& d) { d.cPostion = QStringLiteral("P9"); },
         QStringLiteral("货位'P9'不存在")},
        {[](BarCodeData& d) { d.cAssUnit = QStringLiteral("KG"); },
         QStringLiteral("计量单位'KG'不存在")},
        {[](BarCodeData& d) { d.cFree[0] = QStringLiteral("绿"); },
         QStringLiteral("颜色'绿'不存在")},
        {[](BarCodeData& d) { d.cBatch = QStringLiteral("TOOLONG"); },
         QStringLiteral("第2项'批号'的值'TOOLONG'超过了长度4")},
        {[](BarCodeData& d) {
             // Keeps only the stock code, which the vendor rule does not use, so all six segments
             // are blank and the barcode counts as empty.
             d = BarCodeData();
             d.cInvCode = QStringLiteral("B001");
         },
         QStringLiteral("条形码不能为空")},
    };
    for (const Case& c : cases) {
        BarCodeData d = Vendor(QStringLiteral("B7"));
        c.change(d);
        EXPECT_EQ(RefusalOf([&] { Create(*vendor_, d); }), c.refusal);
    }
    // The one row is the barcode stored at the start, so none of the refused attempts left
    // anything behind.
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM InventoryBarCodeSet")),
              1);
}

// A store keeps what it read of stock items, codes and rules for the next one; whatever was
// written since, here or by another connection, and whatever was rolled back, is read again.
TEST_P(OrmalindBarCodes, AStoreSeesWhatWasWrittenAndRolledBackSinceTheLastStore) {
    const QString renamed =
        QStringLiteral("UPDATE Inventory SET cInvName = ? WHERE cInvCode = 'B001'");
    const QString dropVendor = QStringLiteral("DELETE FROM Vendor WHERE cVenCode = 'V1'");
    // Returns the item name that the store itself picked up. Each call needs its own batch, or the
    // store would be refused as a duplicate before showing which name it read.
    const auto nameOf = [&](const QString& batch) {
        return Create(*vendor_, Vendor(batch))->Data->cInvName;
    };
    // The first stores on a connection read everything; the next goes on from what they read.
    EXPECT_EQ(nameOf(QStringLiteral("B0")), QStringLiteral("齿轮箱"));
    // This second store lets remembered values come into play. Without it, the later steps could
    // pass merely because everything was still being read for the first time.
    EXPECT_EQ(nameOf(QStringLiteral("B1")), QStringLiteral("齿轮箱"));

    auto other = OpenSecondConnection();
    other->Execute(renamed, {QStringLiteral("变速箱")});
    EXPECT_EQ(nameOf(QStringLiteral("B2")), QStringLiteral("变速箱"));
    // This write goes through the store's own connection but past the barcode manager, so it must
    // be noticed just like a write from the other connection.
    Db().Execute(renamed, {QStringLiteral("减速箱")});
    EXPECT_EQ(nameOf(QStringLiteral("B3")), QStringLiteral("减速箱"));

    // A store inside work that is then rolled back read the work's own writes.
    try {
        // The exception is what ends the work: it leaves Transaction, which rolls back, and is
        // caught outside. Batch B4 disappears with it, and so must the uncommitted name that its
        // store read.
        Db().Transaction([&] {
            Db().Execute(renamed, {QStringLiteral("未提交")});
            EXPECT_EQ(nameOf(QStringLiteral("B4")), QStringLiteral("未提交"));
            throw ComponentError(QStringLiteral("Test"), QStringLiteral("回滚"));
        });
    } catch (const ComponentError&) {
    }
    // The name must be the last committed one. Getting the uncommitted name here would mean that a
    // value read inside the rolled-back work had outlived it.
    EXPECT_EQ(nameOf(QStringLiteral("B5")), QStringLiteral("减速箱"));

    // Deleting the vendor checks remembered existence, not just remembered names: V1 was accepted
    // in the earlier stores and must now be refused.
    other->Execute(dropVendor);
    EXPECT_EQ(RefusalOf([&] { nameOf(QStringLiteral("B6")); }), QStringLiteral("供应商'V1'不存在"));
}

// A store whose serial was counted on what the last stores read, before it learnt that another
// connection wrote since, runs again: its serial follows on without a gap.
TEST_P(OrmalindBarCodes, AStoreRunAgainAfterAnotherConnectionWroteKeepsItsSerialInOrder) {
    const QString day = QStringLiteral("2024-06-01");
    Create(*dated_, Dated(QStringLiteral("A001"), day));
    Create(*dated_, Dated(QStringLiteral("A001"), day));
    // The write touches only the item's name and no barcode, so the right serial is still 003. It
    // serves to make what the first two stores read out of date.
    OpenSecondConnection()->Execute(
        QStringLiteral("UPDATE Inventory SET cInvName = ? WHERE cInvCode = 'A001'"),
        {QStringLiteral("新名称")});
    const auto third = Create(*dated_, Dated(QStringLiteral("A001"), day));
    // A first run that used up a number before starting again would show as 004 here. The new name
    // shows that the item was read again as well.
    EXPECT_EQ(third->barCode, QStringLiteral("A00120240601003"));
    EXPECT_EQ(third->Data->cInvName, QStringLiteral("新名称"));
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM InventoryBarCodeSet")),
              3);
}

// The next serial of a group that a connection expects is checked by the group's counter: when
// another connection took it meanwhile, the store takes the one after, without a gap.
TEST_P(OrmalindBarCodes, AStoreExpectingASerialThatAnotherConnectionTookTakesTheNext) {
    const QString day = QStringLiteral("2024-06-01");
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day))->barCode,
              QStringLiteral("A00120240601001"));
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day))->barCode,
              QStringLiteral("A00120240601002"));
    auto other = OpenSecondConnection();
    // A second service root on the other connection acts as another client with its own manager.
    // It is declared after the connection it was initialised with, so it is also destroyed before
    // it.
    ServiceRoot otherRoot;
    otherRoot.Init(kWorkDate, *other);
    const auto rule = otherRoot.GetRuleManager()->LoadRule(QStringLiteral("RD"));
    const BarCodeData data = Dated(QStringLiteral("A001"), day);
    // The parts are composed by the first root's manager, but the serial is given when the other
    // root stores them. That takes 003, the number the first connection would expect next.
    EXPECT_EQ(otherRoot.GetBarCodeSetManager()
                  ->CreateBarCode(data, *BarCodes().ComposeParts(data, *rule), *dated_)
                  ->barCode,
              QStringLiteral("A00120240601003"));
    otherRoot.Terminate();
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day))->barCode,
              QStringLiteral("A00120240601004"));
    // One more store checks that the first connection goes on from the corrected 004 and does not
    // fall back to its older expectation.
    EXPECT_EQ(Create(*dated_, Dated(QStringLiteral("A001"), day))->barCode,
              QStringLiteral("A00120240601005"));
}

TEST_P(OrmalindBarCodes, ModifyRetireReuseAndDeleteRespectUse) {
    const auto set = Create(*vendor_, Vendor(QStringLiteral("B7")));
    const auto rule = Rules().LoadRule(QStringLiteral("RV"));
    BarCodeData changed = *set->Data;
    changed.cBatch = QStringLiteral("C8");
    const auto parts = BarCodes().ComposeParts(changed, *rule, nullptr);
    // The old barcode is given trimmed and must still be found. Changing batch B7 to C8 changes
    // the barcode itself, so afterwards the old text loads nothing and the new one carries the
    // data.
    const auto modified =
        BarCodes().ModifyBarCode(set->barCode.trimmed(), changed, *parts, *vendor_);
    EXPECT_EQ(modified->barCode, QStringLiteral(" V1  C8W1P1BOX 红"));
    EXPECT_EQ(BarCodes().Load(set->barCode), nullptr);
    EXPECT_EQ(BarCodes().Load(modified->barCode)->Data->cBatch, QStringLiteral("C8"));

    BarCodes().Abandon(modified->barCode.trimmed());
    EXPECT_TRUE(BarCodes().Load(modified->barCode)->abandoned);
    BarCodes().Reuse(modified->barCode);
    EXPECT_FALSE(BarCodes().Load(modified->barCode)->abandoned);

    // From here on the barcode counts as used, which blocks both deleting and modifying. The mark
    // is set with the padded text and asked for with the trimmed one, and both must mean the same
    // barcode.
    MarkUsed(modified->barCode);
    EXPECT_TRUE(BarCodes().IsUsed(modified->barCode.trimmed()));
    EXPECT_EQ(RefusalOf([&] { BarCodes().Delete(modified->barCode); }),
              QStringLiteral("条形码'V1  C8W1P1BOX 红'已经被使用，不能删除"));
    // The data and parts are those already stored, so nothing would change, yet use alone is
    // enough for a refusal. The message shows the barcode without its leading blank.
    EXPECT_EQ(
        RefusalOf([&] { BarCodes().ModifyBarCode(modified->barCode, changed, *parts, *vendor_); }),
        QStringLiteral("条形码'V1  C8W1P1BOX 红'已经被使用，不能修改."));
    EXPECT_EQ(RefusalOf([&] { BarCodes().Abandon(QStringLiteral("nope")); }),
              QStringLiteral("条形码'nope'不存在"));
    EXPECT_TRUE(BarCodes().Load(modified->barCode));
}

TEST_P(OrmalindBarCodes, ModifyMovingToAnotherDateTakesTheNextSerialThere) {
    // Takes serial 001 on the second of June, so the barcode moved there, itself 001 on the first,
    // cannot keep its number.
    Create(*dated_, Dated(QStringLiteral("A001"), QStringLiteral("2024-06-02")));
    const auto first = Create(*dated_, Dated(QStringLiteral("A001"), QStringLiteral("2024-06-01")));
    const auto rule = Rules().LoadRule(QStringLiteral("RD"));
    BarCodeData moved = *first->Data;
    moved.dMDate = QStringLiteral("2024-06-02");
    // The old barcode's parts go in as the third argument, where new barcodes pass null. The split
    // result is a temporary that lives to the end of this statement, long enough for the raw
    // pointer to be read during the call.
    const auto parts =
        BarCodes().ComposeParts(moved, *rule, rule->SplitBarCode(first->barCode).get());
    EXPECT_EQ(BarCodes().ModifyBarCode(first->barCode, moved, *parts, *dated_)->barCode,
              QStringLiteral("A00120240602002"));
}

TEST_P(OrmalindBarCodes, TypedBarcodeIsDecodedAndStoredFromItsParts) {
    const auto rule = Rules().LoadRule(QStringLiteral("RV"));
    BarCodeData data;
    data.cInvCode = QStringLiteral("B001");
    // Follows the vendor rule's widths: "V'2", "  Q9", "W1", "P1", "PCS" and " 蓝". Decoding must
    // strip the padding, so the batch comes out as Q9, and must keep the apostrophe in the vendor
    // code.
    const QString typed = QStringLiteral("V'2  Q9W1P1PCS 蓝");
    BarCodes().DecodeBarCode(typed, *rule, data);
    EXPECT_EQ(data.cVenCode, QStringLiteral("V'2"));
    EXPECT_EQ(data.cBatch, QStringLiteral("Q9"));
    EXPECT_EQ(data.cFree[0], QStringLiteral("蓝"));
    BarCodes().CreateFromParts(*rule->SplitBarCode(typed), data, *vendor_);
    const auto stored = BarCodes().Load(typed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Data->cAssUnit, QStringLiteral("PCS"));
    EXPECT_EQ(stored->Data->cInvName, QStringLiteral("齿轮箱"));

    BarCodeData wrong;
    wrong.cInvCode = QStringLiteral("B001");
    EXPECT_EQ(RefusalOf([&] {
                  // The letter and 17 digits make 18 characters against the rule's 16, so the text
                  // is refused for its length as a whole instead of being cut into segments.
                  BarCodes().DecodeBarCode(QStringLiteral("V12345678901234567"), *rule, wrong);
              }),
              QStringLiteral("条形码'V12345678901234567'的长度18与规则'RV'的长度16不符"));
    EXPECT_EQ(RefusalOf([&] {
                  // Here the vendor is padded on the right, "V9 " in three places, and is still
                  // reported as V9. The data never names V9, so the code being checked comes from
                  // the parts.
                  BarCodes().CreateFromParts(
                      *rule->SplitBarCode(QStringLiteral("V9   Q9W1P1PCS 蓝")), wrong, *vendor_);
              }),
              QStringLiteral("供应商'V9'不存在"));
}

TEST_P(OrmalindBarCodes, TypedTextsWithApostrophesAndSqlAreLookedUpLiterally) {
    const auto stored = Create(*vendor_, Vendor(QStringLiteral("B7")));
    // The lone percent sign would match every barcode if the text were used as a LIKE pattern, and
    // the others would change a statement they were pasted into. As plain values, none of them
    // equals a stored barcode.
    const QString typed[] = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("x'; DELETE FROM InventoryBarCodeSet; --"),
        QStringLiteral("%"),
    };
    for (const QString& text : typed) {
        EXPECT_EQ(BarCodes().Load(text), nullptr) << text.toStdString();
        EXPECT_FALSE(BarCodes().IsUsed(text)) << text.toStdString();
        EXPECT_EQ(RefusalOf([&] { BarCodes().Delete(text); }),
                  QStringLiteral("条形码'") + text.trimmed() + QStringLiteral("'不存在"));
    }
    // The lookups and refused deletes must leave the one real barcode in place, which also shows
    // that the DELETE inside a typed text was not run.
    EXPECT_TRUE(BarCodes().Load(stored->barCode));
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM InventoryBarCodeSet")),
              1);
}

}  // namespace
}  // namespace tessarin::ormalind::test
