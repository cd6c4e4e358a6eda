/*
 * Checks that check digits are computed, required, stored and verified consistently. The plain
 * tests call Gs1CheckDigit directly, while the database tests go through the rule and barcode
 * managers: rules are refused on creation if their barcode type cannot encode them, and barcodes
 * are refused on decoding or storing if their last digit is wrong. IsValidGs1 adds up the digits
 * of a whole code by itself, so generated barcodes are not judged by the function that made them.
 */
#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/Composition.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

// Whether a whole GS1 code (its check digit last) is valid: the digits weigh 1, 3, 1, ... from
// the right and their sum is a multiple of ten.
bool IsValidGs1(const QString& code) {
    // For 73513537 the sum from the right is 7 + 9 + 5 + 9 + 1 + 15 + 3 + 21 = 70, so the code is
    // valid.
    int sum = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[code.size() - 1 - i];
        if (!c.isDigit()) return false;
        sum += c.digitValue() * (i % 2 ? 3 : 1);
    }
    // An empty code would have a sum of 0 and pass the modulo test, hence the separate check.
    return !code.isEmpty() && sum % 10 == 0;
}

TEST(OrmalindCheckDigit, KnownCodesOfEverySymbologyGetTheirCheckDigit) {
    for (const char* code : {"4006381333931", "9501101530003", "036000291452", "73513537",
                             "96385074", "15400141288763", "00012345600012"}) {
        // The last digit is cut off, computed again from the rest and compared. The codes have 8,
        // 12, 13 and 14 digits, so the weights must be counted from the right, not from the left.
        const QString full = QString::fromLatin1(code);
        EXPECT_EQ(Gs1CheckDigit(full.chopped(1)), full.back()) << code;
    }
    // A null character is the answer when no check digit can be computed: for an empty text and
    // for one holding a space or a letter.
    EXPECT_TRUE(Gs1CheckDigit(u"").isNull());
    EXPECT_TRUE(Gs1CheckDigit(u"12 4").isNull());
    EXPECT_TRUE(Gs1CheckDigit(u"12A4").isNull());
}

// Changing a digit by 1 to 9 changes the weighted sum by that difference or three times it, which
// is never a multiple of ten. For example, the last 3 of the body read as 4 takes the sum from 89
// to 92 and the check digit from 1 to 8.
TEST(OrmalindCheckDigit, AnyOneDigitChangedAtAnyPositionChangesTheCheckDigit) {
    const QString body = QStringLiteral("400638133393");
    const QChar check = Gs1CheckDigit(body);
    for (qsizetype position = 0; position < body.size(); ++position)
        for (char digit = '0'; digit <= '9'; ++digit) {
            // The digit already there would leave the body unchanged and its check digit equal,
            // which is no misreading.
            if (body[position] == QLatin1Char(digit)) continue;
            QString misread = body;
            misread[position] = QLatin1Char(digit);
            EXPECT_NE(Gs1CheckDigit(misread), check) << misread.toStdString();
        }
}

class OrmalindSymbology : public OrmalindDbTest {};
TESSARIN_INSTANTIATE_BACKENDS(OrmalindSymbology);

TEST_P(OrmalindSymbology, TheCheckDigitTypeComesFromTheServersList) {
    // The list may hold other types in any order, so the test only asks that one entry has both
    // the number 25 and this name.
    bool offered = false;
    for (const auto& type : root_.GetDataSourceTypes()->ListSourceTypes())
        offered |= type->sourceType == 25 && type->sourceName == u"校验位";
    EXPECT_TRUE(offered);
}

TEST_P(OrmalindSymbology, RulesTheirTypeCannotEncodeAreRefusedNamingItemAndReason) {
    const QString yymmdd = QStringLiteral("yymmdd");
    struct Case {
        const char* what;
        const char* type;
        std::vector<ItemShape> items;
        const char* refusal;
    };
    // Each rule breaks one requirement and keeps the others, so that the message expected is the
    // only one due. The first, for instance, has the right length, 3 + 6 + 4 = 13, and lacks only
    // the check digit; the next two have one and miss the length, with 2 + 6 + 3 + 1 = 12 and 4 +
    // 6 + 3 + 1 = 14. Keep the lengths adding up when changing a case.
    const Case cases[] = {
        {"EAN-13 without a check digit",
         "EAN-13",
         {{11, 3, "690"}, {8, 6, yymmdd}, {23, 4, {}}},
         "EAN-13条码的最后一项必须是校验位"},
        {"EAN-13 of 12 characters",
         "EAN-13",
         {{11, 2, "69"}, {8, 6, yymmdd}, {23, 3, {}}, {25, 1, {}}},
         "条码类型'EAN-13'的长度必须是13"},
        {"EAN-13 of 14 characters",
         "EAN-13",
         {{11, 4, "6901"}, {8, 6, yymmdd}, {23, 3, {}}, {25, 1, {}}},
         "条码类型'EAN-13'的长度必须是13"},
        {"EAN-13 with a letter constant",
         "EAN-13",
         {{11, 2, "AB"}, {8, 6, yymmdd}, {23, 4, {}}, {25, 1, {}}},
         "第1项'固定值'不能用于EAN-13条码：EAN-13条码只能由数字组成"},
        {"EAN-8 with a vendor",
         "EAN-8",
         {{2, 3, {}}, {23, 4, {}}, {25, 1, {}}},
         "第1项'供应商'不能用于EAN-8条码：EAN-8条码只能由数字组成"},
        {"UPC-A with its check digit in the middle",
         "UPC-A",
         {{11, 5, "03600"}, {25, 1, {}}, {23, 6, {}}},
         "第2项'校验位'不能用于UPC-A条码：UPC-A条码只有最后一项是校验位"},
        {"ITF-14 with a check digit of two",
         "ITF-14",
         {{11, 1, "1"}, {23, 11, {}}, {25, 2, {}}},
         "第3项'校验位'的长度必须是1"},
        {"Code 39 with a small letter",
         "Code 39",
         {{11, 2, "ab"}, {23, 4, {}}},
         "第1项'固定值'的相关值'ab'含有Code 39条码不能表示的字符'a'"},
        {"Code 128 with a Chinese constant",
         "Code 128",
         {{11, 2, "中文"}, {23, 4, {}}},
         "第1项'固定值'的相关值'中文'含有Code 128条码不能表示的字符'中'"},
        {"check digit after a code",
         "Code 128",
         {{2, 3, {}}, {25, 1, {}}},
         "第2项'校验位'前面的第1项'供应商'不是数字，不能计算校验位"},
    };
    // All cases use the same rule id, which works because none of them is stored; the load after
    // the loop confirms it.
    for (const Case& c : cases) {
        const auto rule = MakeRule(QStringLiteral("RX"), c.items, QString::fromUtf8(c.type));
        EXPECT_EQ(RefusalOf([&] { Rules().CreateRule(*rule); }), QString::fromUtf8(c.refusal))
            << c.what;
    }
    EXPECT_FALSE(Rules().LoadRule(QStringLiteral("RX")));
}

TEST_P(OrmalindSymbology, StoredBarcodesOfEveryGs1TypeCarryValidCheckDigits) {
    const QString yymmdd = QStringLiteral("yymmdd");
    // The item lengths add up to what each type demands: 13, 8, 12 and 14, with the check digit as
    // the last item.
    const struct {
        const char* type;
        std::vector<ItemShape> items;
    } types[] = {
        {"EAN-13", {{11, 3, "690"}, {8, 6, yymmdd}, {23, 3, {}}, {25, 1, {}}}},
        {"EAN-8", {{11, 2, "96"}, {23, 5, {}}, {25, 1, {}}}},
        {"UPC-A", {{11, 6, "036000"}, {23, 5, {}}, {25, 1, {}}}},
        {"ITF-14", {{11, 1, "1"}, {8, 8, QStringLiteral("yyyymmdd")}, {23, 4, {}}, {25, 1, {}}}},
    };
    int n = 0;
    for (const auto& t : types) {
        const QString id = QStringLiteral("G%1").arg(++n);
        Rules().CreateRule(*MakeRule(id, t.items, QString::fromUtf8(t.type)));
        const auto assignment =
            Assign(id, RuleAssignment::kClass, n % 2 ? QStringLiteral("01") : QStringLiteral("02"));
        BarCodeData data;
        data.cInvCode = n % 2 ? QStringLiteral("A001") : QStringLiteral("B001");
        data.dMDate = QStringLiteral("2024-06-01");
        QStringList texts;
        // The data stays the same, so the twelve texts differ in their serial and the check digit
        // that follows from it.
        for (int i = 0; i < 12; ++i) texts << Create(*assignment, data)->barCode;
        for (const QString& text : texts) {
            EXPECT_TRUE(IsValidGs1(text)) << t.type << " " << text.toStdString();
            EXPECT_EQ(text.size(), Rules().LoadRule(id)->length) << t.type;
        }
        // Rounds 1 and 3 assign class 01 and rounds 2 and 4 class 02, so an assignment is removed
        // before its class is used for another rule.
        Db().Execute(QStringLiteral("DELETE FROM RuleAssign WHERE assignId = ?"), {assignment->id});
    }
}

TEST_P(OrmalindSymbology, ABarcodeWithOneDigitChangedIsRefusedAndNotStored) {
    Rules().CreateRule(
        *MakeRule(QStringLiteral("E13"),
                  {{11, 3, "690"}, {8, 6, QStringLiteral("yymmdd")}, {23, 3, {}}, {25, 1, {}}},
                  QStringLiteral("EAN-13")));
    const auto assignment =
        Assign(QStringLiteral("E13"), RuleAssignment::kItem, QStringLiteral("A001"));
    const auto rule = Rules().LoadRule(QStringLiteral("E13"));
    BarCodeData data;
    data.cInvCode = QStringLiteral("A001");
    data.dMDate = QStringLiteral("2024-06-01");
    // The full text is 6902406010017: the weighted sum of the first twelve digits is 53, which
    // leaves 7 as check digit.
    const QString good = Create(*assignment, data)->barCode;
    EXPECT_EQ(good.left(12), QStringLiteral("690240601001"));

    QString misread = good;
    // Index 11 is the last digit of the serial and index 12 the check digit. The serial changes
    // but the 7 at the end stays, although the sum is now 71 and calls for 9.
    misread[11] = QChar(u'7');  // serial 007 read instead of 001
    BarCodeData decoded;
    decoded.cInvCode = QStringLiteral("A001");
    EXPECT_EQ(RefusalOf([&] { BarCodes().DecodeBarCode(misread, *rule, decoded); }),
              QStringLiteral("条形码'") + misread + QStringLiteral("'的校验位'") + good.back() +
                  QStringLiteral("'不正确，应为'") + Gs1CheckDigit(misread.left(12)) + u'\'');
    // Storing from split parts must verify the check digit as decoding does, and give the same
    // message.
    EXPECT_EQ(RefusalOf([&] {
                  BarCodes().CreateFromParts(*rule->SplitBarCode(misread), data, *assignment);
              }),
              QStringLiteral("条形码'") + misread + QStringLiteral("'的校验位'") + good.back() +
                  QStringLiteral("'不正确，应为'") + Gs1CheckDigit(misread.left(12)) + u'\'');
    // The right one decodes, and the serial typed with its own check digit is stored.
    QString typed = misread;
    // With the 9 that belongs to serial 007 the text becomes 6902406010079 and is accepted.
    typed[12] = Gs1CheckDigit(misread.left(12));
    BarCodes().CreateFromParts(*rule->SplitBarCode(typed), data, *assignment);
    EXPECT_TRUE(BarCodes().Load(typed));
    // The typed serial 007 moves the count on, so the next generated one is 008, not 002.
    EXPECT_EQ(Create(*assignment, data)->barCode.left(12), QStringLiteral("690240601008"));
    // The three rows are serials 001, 007 and 008; the refused attempts left none.
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM InventoryBarCodeSet")),
              3);
}

}  // namespace
}  // namespace tessarin::ormalind::test
