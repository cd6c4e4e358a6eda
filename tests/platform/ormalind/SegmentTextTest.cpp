/*
 * Checks the translation between barcode data and barcode text without a database. ComposeSegment
 * turns one value into a segment of the item's length, ComposeParts joins the segments of a whole
 * rule, and SplitBarCode and DecodeBarCodeText go the other way. The two directions are held to
 * one layout: decoding refuses text that composing would have written differently, and a refused
 * text leaves the caller's data as it was. Item checks, rule editing, access to values by type
 * code and the ISO date text are covered as well.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RefusalOf.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/Composition.h"
#include "ormalind/DataSourceTypes.h"
#include "ormalind/SegmentText.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind {
namespace {

using test::RefusalOf;

// Every item built here has number 1, which is why the expected refusals of these tests speak of
// 第1项. The name comes from the default type table, so it matches what a rule would store.
RuleItem Item(int code, int length, const QString& related = {}) {
    RuleItem item;
    item.itemNo = 1;
    item.sourceType = code;
    item.sourceName = DataSourceTypes::Defaults()->NameOf(code);
    item.length = length;
    item.relatedValue = related;
    return item;
}

BarCodeData SampleData() {
    BarCodeData d;
    d.cInvCode = QStringLiteral("A001");
    d.cVenCode = QStringLiteral("V1");
    d.cWhCode = QStringLiteral("W01");
    d.cPostion = QStringLiteral("P0101");
    d.cBatch = QStringLiteral("B7");
    d.cAssUnit = QStringLiteral("PCS");
    d.fUnitCost = QStringLiteral("12.345");
    d.dMDate = QStringLiteral("2024-03-05");
    d.dVDate = QStringLiteral("2025-03-05");
    d.iMassDate = 365;
    // Free items have the type codes 13 to 22 in the order of this array: index 0 is read by code
    // 13 and index 9 by code 22.
    d.cFree[0] = QStringLiteral("红");
    d.cFree[9] = QStringLiteral("XL");
    return d;
}

struct ComposeCase {
    const char* what;
    int code;
    int length;
    const char* related;
    const char* current;  // the segment held before
    const char* segment;
};

class OrmalindCompose : public ::testing::TestWithParam<ComposeCase> {};

// The size is checked apart from the text and counts QString characters, so 红 takes one place, not
// its three UTF-8 bytes.
TEST_P(OrmalindCompose, SegmentHasTheItemsLengthAndLayout) {
    const ComposeCase& c = GetParam();
    const RuleItem item = Item(c.code, c.length, QString::fromUtf8(c.related));
    const QString segment = ComposeSegment(item, SampleData(), QString::fromUtf8(c.current));
    EXPECT_EQ(segment, QString::fromUtf8(c.segment)) << c.what;
    EXPECT_EQ(segment.size(), c.length) << c.what;
}

// Texts are padded with blanks on the left and numbers with zeros. The price 12.345 with 2
// decimals is scaled to 1234.5 and rounded to 1235, giving 001235; with 0 decimals it becomes 12,
// giving 012. The 365 days of shelf life give 12 months or 1 year. For the manual, serial and
// undefined types the segment held before wins over the default when it isn't blank.
INSTANTIATE_TEST_SUITE_P(
    EveryType, OrmalindCompose,
    ::testing::Values(ComposeCase{"stock code right-aligned", 1, 6, "", "", "  A001"},
                      ComposeCase{"vendor", 2, 4, "", "", "  V1"},
                      ComposeCase{"warehouse exact", 3, 3, "", "", "W01"},
                      ComposeCase{"position", 4, 6, "", "", " P0101"},
                      ComposeCase{"batch", 5, 3, "", "", " B7"},
                      ComposeCase{"unit", 6, 4, "", "", " PCS"},
                      ComposeCase{"price with 2 implied decimals, rounded half up", 7, 6, "2", "",
                                  "001235"},
                      ComposeCase{"price without decimals", 7, 3, "0", "", "012"},
                      ComposeCase{"production date yyyymmdd", 8, 8, "yyyymmdd", "", "20240305"},
                      ComposeCase{"production date yymmdd", 8, 6, "yymmdd", "", "240305"},
                      ComposeCase{"expiry date yyyymm", 9, 6, "yyyymm", "", "202503"},
                      ComposeCase{"expiry date yymm", 9, 4, "yymm", "", "2503"},
                      ComposeCase{"shelf life in days", 10, 4, "天数", "", "0365"},
                      ComposeCase{"shelf life in months", 10, 2, "月数", "", "12"},
                      ComposeCase{"shelf life in years", 10, 2, "年数", "", "01"},
                      ComposeCase{"constant", 11, 4, "CN", "", "  CN"},
                      ComposeCase{"manual gives its related value", 12, 3, "M", "", "  M"},
                      ComposeCase{"manual keeps what the user typed", 12, 3, "M", "XY", " XY"},
                      ComposeCase{"free item 1", 13, 2, "", "", " 红"},
                      ComposeCase{"free item 10", 22, 2, "", "", "XL"},
                      ComposeCase{"serial starts at zeros", 23, 4, "", "", "0000"},
                      ComposeCase{"serial kept and zero-padded", 23, 4, "", "7", "0007"},
                      ComposeCase{"undefined gives zeros", 24, 3, "", "", "000"},
                      ComposeCase{"undefined keeps what the user typed", 24, 3, "", "AB", " AB"}));

TEST(OrmalindComposeRefusals, ValueLongerThanItsSegmentIsRefusedNotCut) {
    BarCodeData d = SampleData();
    d.cVenCode = QStringLiteral("VENDOR9");
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(2, 4), d, {}); }),
              QStringLiteral("第1项'供应商'的值'VENDOR9'超过了长度4"));
    // The length is measured after scaling: 1234.5 with 2 decimals becomes 123450, six digits for
    // four places.
    d.fUnitCost = QStringLiteral("1234.5");
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(7, 4, QStringLiteral("2")), d, {}); }),
              QStringLiteral("第1项'单价'的值'123450'超过了长度4"));
}

TEST(OrmalindComposeRefusals, BadValuesAreRefusedWithTheValue) {
    // One data object is reused and the bad values pile up in it. The bad price is still there
    // when the date is composed, so each refusal also shows that a segment reads just the field of
    // its own type.
    BarCodeData d = SampleData();
    d.fUnitCost = QStringLiteral("abc");
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(7, 4, QStringLiteral("0")), d, {}); }),
              QStringLiteral("单价'abc'不是正确的数值"));
    d.fUnitCost = QStringLiteral("-3");
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(7, 4, QStringLiteral("0")), d, {}); }),
              QStringLiteral("单价'-3'不能为负数"));
    d.dMDate = QStringLiteral("2024-13-01");
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(8, 8, QStringLiteral("yyyymmdd")), d, {}); }),
              QStringLiteral("第1项'生产日期'的值'2024-13-01'不是正确的日期值"));
    // Two digits of the year cannot carry the century, and decoding reads 24 as 2024, so 1999
    // would not come back. The test asks for some refusal without fixing its wording.
    d.dMDate = QStringLiteral("1999-12-31");
    EXPECT_NE(RefusalOf([&] { ComposeSegment(Item(8, 6, QStringLiteral("yymmdd")), d, {}); }),
              QStringLiteral("<none>"));
    // This many days is about 5.88 million years, a number of seven digits that fits the segment,
    // so the range is what refuses it and not the length.
    d.iMassDate = std::numeric_limits<int>::max();
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(10, 7, QStringLiteral("年数")), d, {}); }),
              QStringLiteral("第1项'保质期'的保质期天数'2147483647'超出了范围"));
    EXPECT_EQ(RefusalOf([&] { ComposeSegment(Item(23, 4), d, QStringLiteral("12a")); }),
              QStringLiteral("第1项'流水号'的值'12a'必须是数字"));
}

// A missing value gives blanks even for the price, which is otherwise padded with zeros; a price
// of zero and no price therefore stay distinct.
TEST(OrmalindComposeRefusals, BlankValuesGiveBlankSegments) {
    const BarCodeData empty;
    EXPECT_EQ(ComposeSegment(Item(2, 3), empty, {}), QStringLiteral("   "));
    EXPECT_EQ(ComposeSegment(Item(8, 8, QStringLiteral("yyyymmdd")), empty, {}), QString(8, u' '));
    EXPECT_EQ(ComposeSegment(Item(7, 3, QStringLiteral("1")), empty, {}), QStringLiteral("   "));
}

struct CheckCase {
    const char* what;
    int code;
    int length;
    const char* related;
    const char* refusal;  // "" when the item is accepted
};

class OrmalindCheckItem : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OrmalindCheckItem, RefusesItemsThatCannotWork) {
    const CheckCase& c = GetParam();
    const RuleItem item = Item(c.code, c.length, QString::fromUtf8(c.related));
    const QString refusal =
        RefusalOf([&] { DataSourceTypes::Defaults()->Item(c.code)->CheckItem(item); });
    EXPECT_EQ(refusal, *c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("<none>"))
        << c.what;
}

// A date format fixes the length of its item, so the two must agree. A constant or manual text
// must fit its length, but may be shorter. The serial stops at 18 digits, the most that fit a
// signed 64-bit integer whatever the digits are.
INSTANTIATE_TEST_SUITE_P(
    Table, OrmalindCheckItem,
    ::testing::Values(
        CheckCase{"vendor", 2, 6, "", ""},
        CheckCase{"length 0", 2, 0, "", "第1项'供应商'的长度必须大于0"},
        CheckCase{"date of its length", 8, 6, "yymmdd", ""},
        CheckCase{"date format of another length", 8, 8, "yymmdd",
                  "第1项'生产日期'的日期格式'yymmdd'需要长度6，而不是8"},
        CheckCase{"unknown date format", 9, 8, "ddmmyyyy",
                  "第1项'失效日期'的日期格式'ddmmyyyy'不正确，应为yyyymmdd、yymmdd、yyyymm或yymm"},
        CheckCase{"price decimals one digit", 7, 5, "3", ""},
        CheckCase{"price decimals two digits", 7, 5, "12",
                  "第1项'单价'的小数位数'12'必须是一位数字"},
        CheckCase{"price decimals blank", 7, 5, "", "第1项'单价'的小数位数''必须是一位数字"},
        CheckCase{"shelf life in months", 10, 2, "月数", ""},
        CheckCase{"shelf life in weeks", 10, 2, "周数",
                  "第1项'保质期'的保质期单位'周数'必须是天数、月数或年数"},
        CheckCase{"constant that fits", 11, 2, "AB", ""},
        CheckCase{"constant too long", 11, 2, "ABC", "第1项'固定值'的相关值'ABC'超过了长度2"},
        CheckCase{"manual text too long", 12, 1, "AB", "第1项'手工录入'的相关值'AB'超过了长度1"},
        CheckCase{"serial too long for a counter", 23, 19, "", "第1项'流水号'的长度不能超过18"}));

// A rule of stock code, production date, shelf life, price, free item and serial.
std::shared_ptr<BarCodeRule> MixedRule() {
    auto rule = std::make_shared<BarCodeRule>();
    rule->ruleId = QStringLiteral("R1");
    // NewItem appends, so Items.back() is the item whose length was just set.
    const auto add = [&](int code, int length, const QString& related = {}) {
        rule->NewItem(code)->length = length;
        rule->Items.back()->relatedValue = related;
    };
    add(1, 6);
    add(8, 6, QStringLiteral("yymmdd"));
    add(9, 4, QStringLiteral("yymm"));
    add(10, 2, QStringLiteral("月数"));
    add(7, 5, QStringLiteral("1"));
    add(13, 3);
    add(23, 3);
    rule->RenumberItems();
    // The lengths 6 + 6 + 4 + 2 + 5 + 3 + 3 give 29, the number the decode tests expect in the
    // length refusal.
    rule->length = rule->itemsLength();
    return rule;
}

TEST(OrmalindRule, NewItemAppendsAfterTheLastWithTheTypeName) {
    BarCodeRule rule;
    // The length has to be set before the next NewItem, which derives its start from it: 1 + 4 =
    // 5.
    rule.NewItem(1)->length = 4;
    const auto item = rule.NewItem(24);
    ASSERT_EQ(rule.Items.size(), 2u);
    EXPECT_EQ(rule.Items.back(), item);
    EXPECT_EQ(item->itemNo, 2);
    EXPECT_EQ(item->start, 5);
    EXPECT_EQ(item->sourceName, QStringLiteral("未定义"));
    item->length = 3;
    EXPECT_EQ(rule.itemsLength(), 7);
    EXPECT_EQ(rule.ruleText(), QStringLiteral("存货编码(4)+未定义(3)"));
}

TEST(OrmalindRule, CloneIsIndependentAndCopyToBringsValuesBack) {
    auto rule = MixedRule();
    auto copy = rule->Clone();
    copy->Items[0]->length = 9;
    copy->ruleName = QStringLiteral("改");
    EXPECT_EQ(rule->Items[0]->length, 6);
    // CopyTo brings over the values of the items, not the pointers. The two rules must still hold
    // separate item objects afterwards, or a later edit of one would change the other.
    copy->CopyTo(*rule);
    EXPECT_EQ(rule->Items[0]->length, 9);
    EXPECT_EQ(rule->ruleName, QStringLiteral("改"));
    EXPECT_NE(rule->Items[0], copy->Items[0]);
}

TEST(OrmalindDecode, SplitAndDecodeGiveBackWhatWasComposed) {
    auto rule = MixedRule();
    BarCodeData data;
    data.cInvCode = QStringLiteral("A001");
    data.dMDate = QStringLiteral("2024-03-05");
    data.dVDate = QStringLiteral("2025-02-10");
    data.iMassDate = 360;
    data.fUnitCost = QStringLiteral("12.5");
    data.cFree[0] = QStringLiteral("红");

    auto parts = ComposeParts(data, *rule, nullptr);
    const QString text = parts->Text();
    // By segment: "  A001", 240305, 2502, 12, 00125, "  红" and 000. The 360 days are written as 12
    // months, the price 12.5 with one decimal as 125, and the serial starts at zeros as no earlier
    // parts are passed.
    EXPECT_EQ(text, QStringLiteral("  A00124030525021200125  红000"));
    ASSERT_EQ(text.size(), rule->length);

    auto split = rule->SplitBarCode(text);
    ASSERT_EQ(split->Items.size(), parts->Items.size());
    for (size_t i = 0; i < parts->Items.size(); ++i)
        EXPECT_EQ(split->Items[i].value, parts->Items[i].value);

    BarCodeData decoded;
    // Decoding returns what the text can hold, not always the original value: the expiry day 10 is
    // lost in yymm. The 12 months come back as 360 days, at 30 days a month, so a shelf life of
    // 365 days would not survive the round trip.
    DecodeBarCodeText(text, *rule, decoded);
    EXPECT_EQ(decoded.cInvCode, QStringLiteral("A001"));
    EXPECT_EQ(decoded.dMDate, QStringLiteral("2024-03-05"));
    // Without a day an expiry date is the last day of its month.
    EXPECT_EQ(decoded.dVDate, QStringLiteral("2025-02-28"));
    EXPECT_EQ(decoded.iMassDate, 360);
    EXPECT_EQ(decoded.fUnitCost, QStringLiteral("12.5"));
    EXPECT_EQ(decoded.cFree[0], QStringLiteral("红"));

    // The trimmed text a list shows is read as the full text.
    BarCodeData fromTrimmed;
    // Trimming drops the two blanks before A001 and leaves 27 of the 29 characters, so the missing
    // ones have to be restored on the left for the items to line up.
    DecodeBarCodeText(text.trimmed(), *rule, fromTrimmed);
    EXPECT_EQ(fromTrimmed.cInvCode, QStringLiteral("A001"));
}

TEST(OrmalindDecode, RefusesWrongLengthOtherStockAndBadDatesWithoutChangingData) {
    auto rule = MixedRule();
    BarCodeData data;
    // The stock code already in the data is the one the text must name; a different code in the
    // barcode is an error and does not replace it.
    data.cInvCode = QStringLiteral("A001");
    data.cBatch = QStringLiteral("kept");
    const QString good = QStringLiteral("  A00124030525021200125  红000");
    EXPECT_EQ(RefusalOf([&] { DecodeBarCodeText(good + u'9', *rule, data); }),
              QStringLiteral("条形码'") + good + u'9' +
                  QStringLiteral("'的长度30与规则'R1'的长度29不符"));
    const QString other = QStringLiteral("  B00224030525021200125  红000");
    EXPECT_EQ(
        RefusalOf([&] { DecodeBarCodeText(other, *rule, data); }),
        QStringLiteral("条形码'") + other + QStringLiteral("'中的存货编码'B002'与存货'A001'不符"));
    // The month is 13. The stock code before it reads correctly, so the checks below show that
    // decoding does not write the items it has already read when a later one fails.
    const QString badDate = QStringLiteral("  A00124130525021200125  红000");
    EXPECT_EQ(RefusalOf([&] { DecodeBarCodeText(badDate, *rule, data); }),
              QStringLiteral("条形码'") + badDate +
                  QStringLiteral("'中的生产日期'241305'不是正确的日期"));
    EXPECT_EQ(data.cBatch, QStringLiteral("kept"));
    EXPECT_TRUE(data.dMDate.isEmpty());
}

struct DecodeCase {
    const char* what;
    int code;
    int length;
    const char* related;
    const char* text;
    const char* refusal;  // after "条形码'<text>'中的"
};

class OrmalindDecodeRefusal : public ::testing::TestWithParam<DecodeCase> {};

// The item under test follows a stock code of 2, so messages with a number say 第2项. The data has
// no stock code here, and A1 is accepted without a comparison.
TEST_P(OrmalindDecodeRefusal, TextThatDoesNotReadBackIsRefusedWithItsItem) {
    const DecodeCase& c = GetParam();
    BarCodeRule rule;
    rule.ruleId = QStringLiteral("R1");
    rule.NewItem(1)->length = 2;
    auto item = rule.NewItem(c.code);
    item->length = c.length;
    item->relatedValue = QString::fromUtf8(c.related);
    const QString text = QStringLiteral("A1") + QString::fromUtf8(c.text);
    BarCodeData data;
    data.cBatch = QStringLiteral("kept");
    EXPECT_EQ(
        RefusalOf([&] { DecodeBarCodeText(text, rule, data); }),
        QStringLiteral("条形码'") + text + QStringLiteral("'中的") + QString::fromUtf8(c.refusal))
        << c.what;
    EXPECT_EQ(data.cBatch, QStringLiteral("kept")) << c.what;
    EXPECT_EQ(data.iMassDate, 0) << c.what;
}

// Three kinds of text are refused. Shelf lives are too large for an int of days: 5883518 years of
// 365 days are 2147484070, above 2147483647. Dates lie in the year 0, which QDate does not have.
// The rest could be understood but is not written as composing would write it, and the message
// gives the expected form. A blank serial belongs here, as composing starts a serial at zeros.
INSTANTIATE_TEST_SUITE_P(
    Table, OrmalindDecodeRefusal,
    ::testing::Values(DecodeCase{"shelf life in years beyond an int of days", 10, 7, "年数",
                                 "5883518", "第2项'保质期''5883518'超出了范围"},
                      DecodeCase{"shelf life of 14 digits", 10, 14, "天数", "99999999999999",
                                 "第2项'保质期''99999999999999'超出了范围"},
                      DecodeCase{"yyyymm of the year 0", 9, 6, "yyyymm", "000009",
                                 "失效日期'000009'不是正确的日期"},
                      DecodeCase{"yyyymmdd of the year 0", 8, 8, "yyyymmdd", "00000101",
                                 "生产日期'00000101'不是正确的日期"},
                      DecodeCase{"shelf life padded with blanks", 10, 3, "天数", " 12",
                                 "第2项'保质期'应写作'012'，而不是' 12'"},
                      DecodeCase{"price padded with blanks", 7, 5, "1", "  125",
                                 "第2项'单价'应写作'00125'，而不是'  125'"},
                      DecodeCase{"code aligned to the left", 2, 4, "", "V1  ",
                                 "第2项'供应商'应写作'  V1'，而不是'V1  '"},
                      DecodeCase{"serial padded with blanks", 23, 3, "", " 12",
                                 "第2项'流水号'应写作'012'，而不是' 12'"},
                      DecodeCase{"blank serial", 23, 3, "", "   ",
                                 "第2项'流水号'应写作'000'，而不是'   '"}));

// Values set by type code must show up in the named fields and the reverse. Code 15 is the third
// free item, 15 - 13 = index 2, and code 10 converts between text and the int iMassDate.
TEST(OrmalindData, NamedFieldsAndValueOfAreOneView) {
    BarCodeData d;
    d.SetValueOf(8, QStringLiteral("2024-01-02"));
    d.SetValueOf(15, QStringLiteral("蓝"));
    d.SetValueOf(10, QStringLiteral("90"));
    d.cVenCode = QStringLiteral("V9");
    EXPECT_EQ(d.dMDate, QStringLiteral("2024-01-02"));
    EXPECT_EQ(d.cFree[2], QStringLiteral("蓝"));
    EXPECT_EQ(d.iMassDate, 90);
    EXPECT_EQ(d.ValueOf(2), QStringLiteral("V9"));
    EXPECT_EQ(d.ValueOf(10), QStringLiteral("90"));
}

TEST(OrmalindDates, AStoredDateIsWrittenAsQtWritesItsIsoText) {
    // Coarse steps of 2999 days cover the years before 1900 and steps of 13 days the rest, which
    // keeps the loop short while reaching every month of the later years. It ends before the year
    // 10000, as Qt's ISO format is for years of four digits.
    for (QDate d(1, 1, 1); d.year() < 10000; d = d.addDays(d.year() < 1900 ? 2999 : 13))
        ASSERT_EQ(IsoDateText(d), d.toString(Qt::ISODate));
    EXPECT_EQ(IsoDateText(QDate(2024, 2, 29)), QStringLiteral("2024-02-29"));
    EXPECT_EQ(IsoDateText(QDate()), QString());
}

}  // namespace
}  // namespace tessarin::ormalind
