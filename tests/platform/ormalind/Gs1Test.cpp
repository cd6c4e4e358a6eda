#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/Gs1ScanParser.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

// The separator as a string, so that it can be joined to literals with + in the expected texts.
const QString kGs = QString(kGs1Separator);

using Gs1Shape = RuleItemShape;

// GTIN from free item 2, expiry date, batch and serial: the shape of a GS1-128 label.
std::vector<Gs1Shape> GtinExpiryBatchSerial() {
    // Each shape gives item code, length, related value and application identifier. For the date
    // the related value is its format. Batch and serial have variable length in GS1 but a fixed
    // width of 10 and 6 in the stored text.
    return {{14, 14, {}, QStringLiteral("01")},
            {9, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
            {5, 10, {}, QStringLiteral("10")},
            {23, 6, {}, QStringLiteral("21")}};
}

// Builds a rule in memory only. Tests that store it replace the id G1 when they need more than one
// rule.
std::shared_ptr<BarCodeRule> RuleOf(const std::vector<Gs1Shape>& shapes,
                                    const QString& type = QStringLiteral("GS1-128")) {
    auto rule = std::make_shared<BarCodeRule>();
    rule->ruleId = QStringLiteral("G1");
    rule->ruleName = QStringLiteral("GS1规则");
    rule->barCodeType = type;
    rule->AddItems(shapes);
    return rule;
}

// The segments are 14+6+10+6 = 36 characters: GTIN 06901234567892, expiry 251231, batch LOT123
// with four blanks in front to fill its 10, and serial 000042.
const QString kStored = QStringLiteral("06901234567892251231    LOT123000042");

TEST(OrmalindGs1, ElementStringAndHumanReadableFollowTheRule) {
    const auto rule = RuleOf(GtinExpiryBatchSerial());
    const auto elements = Gs1Elements(*rule, kStored);
    // Identifiers 01 and 17 have predefined lengths, so the next identifier follows them directly.
    // Batch 10 is variable and needs the separator before 21. The serial comes last and needs
    // none. The blanks that pad the batch are left out.
    EXPECT_EQ(Gs1ElementString(elements), QStringLiteral("0106901234567892172512311"
                                                         "0LOT123") +
                                              kGs + QStringLiteral("21000042"));
    EXPECT_EQ(Gs1Bracketed(elements),
              QStringLiteral("(01)06901234567892(17)251231(10)LOT123(21)000042"));
    // The bracket characters can be chosen by the caller; the content stays the same.
    EXPECT_EQ(Gs1Bracketed(elements, u'[', u']'),
              QStringLiteral("[01]06901234567892[17]251231[10]LOT123[21]000042"));
    // A fixed-length value outside the predefined lengths still needs its separator.
    const auto timed = RuleOf({{14, 14, {}, QStringLiteral("01")},
                               {12, 10, {}, QStringLiteral("7003")},
                               {5, 4, {}, QStringLiteral("10")}});
    // The stored text splits as 14+10+4: GTIN, the moment 2512311530 and the batch L1 behind two
    // blanks. A reader could not tell where 7003 ends without the separator before 10.
    EXPECT_EQ(Gs1ElementString(Gs1Elements(*timed, QStringLiteral("069012345678922512311530  L1"))),
              QStringLiteral("0106901234567892") + QStringLiteral("70032512311530") + kGs +
                  QStringLiteral("10L1"));
}

TEST(OrmalindGs1, EveryArrivalFormGivesTheSameStoredTextAndSegments) {
    const auto rule = RuleOf(GtinExpiryBatchSerial());
    const QString element =
        QStringLiteral("01069012345678921725123110LOT123") + kGs + QStringLiteral("21000042");
    // With the serial first, the separator has to move behind it, while the batch now comes last
    // and needs none.
    const QString reordered = QStringLiteral("21000042") + kGs +
                              QStringLiteral(
                                  "0106901234567892172512311"
                                  "0LOT123");
    // The forms differ in the prefix a scanner sends, in stray separators and line ends, in
    // brackets and in field order. In the Digital Link the expiry comes from the query part, and
    // linkType is passed over. The GTIN-13 6901234567892 must be filled up with a leading zero to
    // reach 14 digits.
    const std::pair<const char*, QString> forms[] = {
        {"GS1-128 with its identifier", QStringLiteral("]C1") + element},
        {"DataMatrix with its identifier", QStringLiteral("]d2") + element},
        {"QR with its identifier", QStringLiteral("]Q3") + element},
        {"DataBar identifier", QStringLiteral("]e0") + element},
        {"no identifier", element},
        {"trailing separator", element + kGs},
        {"leading separator and line end", kGs + element + QStringLiteral("\r\n")},
        {"bracketed", QStringLiteral("(01)06901234567892(17)251231(10)LOT123(21)000042")},
        {"bracketed in another order",
         QStringLiteral("(21)000042(10)LOT123(01)06901234567892(17)251231")},
        {"Digital Link", QStringLiteral("https://id.gs1.org/01/06901234567892/10/LOT123/21/"
                                        "000042?17=251231")},
        {"Digital Link with GTIN-13 and a path prefix",
         QStringLiteral("HTTPS://shop.example.cn/p/01/6901234567892/10/LOT123/21/000042?"
                        "linkType=all&17=251231")},
        {"variable fields in another order", QStringLiteral("]C1") + reordered},
    };
    // The segments of the known stored text serve as the reference for every form.
    const auto expected = rule->SplitBarCode(kStored);
    for (const auto& [what, scanned] : forms) {
        // A text starting with ] must be recognised as a GS1 scan; for the others this line
        // demands nothing.
        EXPECT_TRUE(IsGs1Scan(scanned) || !scanned.startsWith(u"]")) << what;
        QString stored;
        EXPECT_EQ(RefusalOf([&] { stored = StoredTextOfScan(*rule, scanned); }), u"<none>") << what;
        EXPECT_EQ(stored, kStored) << what;
        // A text of the wrong size has already failed above. Skipping it keeps the loop from
        // splitting it and comparing segments that do not line up.
        if (stored.size() != kStored.size()) continue;
        const auto parts = rule->SplitBarCode(stored);
        for (size_t i = 0; i < parts->Items.size(); ++i)
            EXPECT_EQ(parts->Items[i].value, expected->Items[i].value) << what << " item " << i;
    }
    // A text that is no GS1 scan goes on as typed, also one that starts like an element string
    // but does not read as one; so does any text of another rule.
    EXPECT_EQ(StoredTextOfScan(*rule, kStored), kStored);
    // This text begins with 10 like a batch identifier, but comes back unchanged and without a
    // refusal.
    EXPECT_EQ(StoredTextOfScan(*rule, QStringLiteral("1012 LOT123000042")),
              QStringLiteral("1012 LOT123000042"));
    // For a Code 128 rule even the ]C1 prefix stays, as nothing is taken from the scan.
    EXPECT_EQ(StoredTextOfScan(*RuleOf(GtinExpiryBatchSerial(), QStringLiteral("Code 128")),
                               QStringLiteral("]C1") + element),
              QStringLiteral("]C1") + element);
}

// The check digit uses weights 3 and 1 in turn. Neither shares a factor with 10, so changing one
// digit always changes the sum modulo 10. For 0690123456789 the weighted sum is 128 and the check
// digit 2 fills it up to 130.
TEST(OrmalindGs1, EverySingleDigitChangeOfACheckDigitCodeIsRefused) {
    const auto rule = RuleOf(GtinExpiryBatchSerial());
    const QString gtin = QStringLiteral("06901234567892");
    for (qsizetype position = 0; position < gtin.size(); ++position)
        for (char digit = '0'; digit <= '9'; ++digit) {
            // The right digit is left out, which leaves nine misreadings for each of the 14
            // positions, 126 in all.
            if (gtin[position] == QLatin1Char(digit)) continue;
            QString misread = gtin;
            misread[position] = QLatin1Char(digit);
            const QString refusal = RefusalOf([&] {
                StoredTextOfScan(*rule, QStringLiteral("(01)") + misread +
                                            QStringLiteral("(17)251231(10)LOT123(21)000042"));
            });
            // Only the start of the message is compared, because the digit it goes on to name
            // depends on the misreading.
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("应用标识符(01)的值'") + misread +
                                           QStringLiteral("'的校验位错误")))
                << refusal.toStdString();
        }
    // SSCC and the GTIN of contained items end with check digits too.
    for (const auto& [ai, code] :
         {std::pair{u"00", u"106141411234567897"}, std::pair{u"02", u"10614141000415"}}) {
        const auto* identifier = FindGs1ApplicationIdentifier(QString::fromUtf16(ai));
        ASSERT_NE(identifier, nullptr);
        const QString valid = QString::fromUtf16(code);
        EXPECT_EQ(RefusalOf([&] { CheckGs1Value(*identifier, valid); }), u"<none>");
        for (qsizetype position = 0; position < valid.size(); ++position) {
            QString misread = valid;
            // Adding 7 modulo 10 always gives a different digit, for example 3 becomes 0 and 1
            // becomes 8, so one misreading per position is enough here.
            misread[position] = QChar(u'0' + (valid[position].digitValue() + 7) % 10);
            EXPECT_NE(RefusalOf([&] { CheckGs1Value(*identifier, misread); }), u"<none>")
                << misread.toStdString();
        }
    }
}

// Each scan breaks one condition and must be refused with the full message, so that the user sees
// which identifier and which value are at fault.
TEST(OrmalindGs1, ScansTheRuleCannotHoldAreRefusedNamingIdentifierAndValue) {
    const auto rule = RuleOf(GtinExpiryBatchSerial());
    const QString tail = QStringLiteral("(10)LOT123(21)000042");
    // Some messages follow from how the text is cut. The unsupported (22) does not start a new
    // field in bracketed text, so it stays in the value of 17, which then has the wrong length. In
    // the ]C1 text with a separator, the GTIN is cut off after 12 digits instead of 14. The three
    // dates fail on month 13, 32 December and 30 February.
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("(01)06901234567892(17)251331") + tail,
         "应用标识符(17)的值'251331'不是正确的日期（yymmdd）"},
        {QStringLiteral("(01)06901234567892(17)251232") + tail,
         "应用标识符(17)的值'251232'不是正确的日期（yymmdd）"},
        {QStringLiteral("(01)06901234567892(17)250230") + tail,
         "应用标识符(17)的值'250230'不是正确的日期（yymmdd）"},
        {QStringLiteral("]C10106901234567892172512318004ABC"), "不支持的应用标识符'8004'"},
        {QStringLiteral("(01)06901234567892(17)251231(22)X") + tail,
         "应用标识符(17)的值'251231(22)X'的长度必须是6"},
        {QStringLiteral("(01)06901234567892(17)251231(11)250101") + tail,
         "条码规则'G1'没有应用标识符(11)，不能读入它的值'250101'"},
        {QStringLiteral("(01)06901234567892(17)251231(10)LOT12345678(21)000042"),
         "应用标识符(10)的值'LOT12345678'超过了第3项'批号'的长度10"},
        {QStringLiteral("(01)06901234567892(17)251231(10)LOT 1(21)000042"),
         "应用标识符(10)的值'LOT 1'含有GS1条码不能表示的字符'U+0020'"},
        {QStringLiteral("(01)06901234567892(10)LOT123(21)000042"),
         "条码中缺少应用标识符(17)（第2项'失效日期'）"},
        {QStringLiteral("(01)06901234567892(17)251231(10)A(10)B(21)000042"),
         "应用标识符(10)在条码中出现了两次"},
        {QStringLiteral("]C101069012345678") + kGs + QStringLiteral("10A"),
         "应用标识符(01)的值'069012345678'的长度必须是14"},
        {QStringLiteral("https://id.gs1.org/01/06901234567892/10/LOT123/21"),
         "GS1数字链接中应用标识符(21)没有值"},
    };
    for (const auto& [scanned, refusal] : cases)
        EXPECT_EQ(RefusalOf([&] { StoredTextOfScan(*rule, scanned); }), QString::fromUtf8(refusal))
            << scanned.toStdString();
}

TEST(OrmalindGs1, TimedExpiryNeedsARealMomentAndEveryIdentifierItsFormat) {
    const auto* timed = FindGs1ApplicationIdentifier(u"7003");
    ASSERT_NE(timed, nullptr);
    // 2512312359 is the last minute of 31 December 2025. The value after it has the right length
    // and only digits, but hour 24 and minute 60 do not exist.
    EXPECT_EQ(RefusalOf([&] { CheckGs1Value(*timed, QStringLiteral("2512312359")); }), u"<none>");
    EXPECT_EQ(RefusalOf([&] { CheckGs1Value(*timed, QStringLiteral("2512312460")); }),
              QStringLiteral("应用标识符(7003)的值'2512312460'不是正确的日期时间（yymmddhhmm）"));
    EXPECT_EQ(RefusalOf([&] {
                  CheckGs1Value(*FindGs1ApplicationIdentifier(u"37"), QStringLiteral("12A"));
              }),
              QStringLiteral("应用标识符(37)的值'12A'只能由数字组成"));
    // A GTIN left blank in its fixed-length segment is blank, not a text of blanks.
    EXPECT_EQ(
        RefusalOf([&] { CheckGs1Value(*FindGs1ApplicationIdentifier(u"01"), QString(14, u' ')); }),
        QStringLiteral("应用标识符(01)的值不能为空"));
    // Identifiers that must be known to the lookup. 22 and 8004 are used elsewhere in these tests
    // as unsupported ones.
    for (const char* ai : {"00", "01", "02", "10", "11", "13", "15", "17", "21", "30", "37", "240",
                           "241", "250", "400", "7003", "91", "95", "99"})
        EXPECT_NE(FindGs1ApplicationIdentifier(QString::fromLatin1(ai)), nullptr) << ai;
}

// Adds GS1 rules to the database fixture. StoredRule builds a rule under the given id, creates it
// through the rule manager and returns the copy loaded back, so tests see what was stored and not
// the object they built.
class OrmalindGs1Rules : public OrmalindDbTest {
protected:
    std::shared_ptr<BarCodeRule> StoredRule(const QString& id, const std::vector<Gs1Shape>& shapes,
                                            const QString& type = QStringLiteral("GS1-128")) {
        auto rule = RuleOf(shapes, type);
        rule->ruleId = id;
        // The source types are set before CreateRule is called with the rule.
        rule->SetSourceTypes(root_.GetDataSourceTypes());
        Rules().CreateRule(*rule);
        return Rules().LoadRule(id);
    }
};
TESSARIN_INSTANTIATE_BACKENDS(OrmalindGs1Rules);

TEST_P(OrmalindGs1Rules, RulesWhoseItemsCannotGiveTheirIdentifiersAreRefused) {
    const QString yymmdd = QStringLiteral("yymmdd");
    const Gs1Shape gtin{14, 14, {}, QStringLiteral("01")};
    // One refused rule: a label for failure output, the items and the exact message expected.
    struct Case {
        const char* what;
        std::vector<Gs1Shape> items;
        const char* refusal;
    };
    // In the last case the longest barcode is counted with identifiers and separator: 2+14 for the
    // GTIN, 2+20 for the batch, 1 separator and 2+16 for the serial make 57, above the 48 that
    // GS1-128 takes. The GTIN constant ending in 3 fails because its check digit is 2. Item
    // numbers in the messages count from 1.
    const Case cases[] = {
        {"an item without identifier",
         {gtin, {5, 6, {}, {}}},
         "第2项'批号'没有应用标识符：GS1条码的每一项都要选择应用标识符"},
        {"an unknown identifier", {gtin, {5, 6, {}, "22"}}, "第2项'批号'的应用标识符'22'不受支持"},
        {"a date identifier on a batch",
         {gtin, {5, 6, {}, "17"}},
         "第2项'批号'不能用于应用标识符(17)：应用标识符(17)"
         "需要日期格式为yymmdd的生产日期或失效日期"},
        {"a date identifier on yyyymmdd",
         {gtin, {9, 8, "yyyymmdd", "17"}},
         "第2项'失效日期'不能用于应用标识符(17)：应用标识符(17)"
         "需要日期格式为yymmdd的生产日期或失效日期"},
        {"a GTIN of 13",
         {{14, 13, {}, "01"}},
         "第1项'自由项2'不能用于应用标识符(01)：应用标识符(01)需要长度14，而不是13"},
        {"a GTIN from a serial",
         {{23, 14, {}, "01"}},
         "第1项'流水号'不能用于应用标识符(01)：应用标识符(01)以校验位结尾，流水号不能提供"},
        {"a GTIN constant with a wrong check digit",
         {{11, 14, "06901234567893", "01"}},
         "应用标识符(01)的值'06901234567893'的校验位错误，应为2"},
        {"a batch longer than 20",
         {gtin, {5, 21, {}, "10"}},
         "第2项'批号'不能用于应用标识符(10)：应用标识符(10)最多20个字符，而项的长度是21"},
        {"a count from a warehouse",
         {{14, 14, {}, "02"}, {3, 4, {}, "37"}},
         "第2项'仓库'不能用于应用标识符(37)：应用标识符(37)只能由数字组成"},
        {"the same identifier twice",
         {gtin, {5, 4, {}, "10"}, {12, 4, {}, "10"}},
         "应用标识符(10)用了两次：第2项'批号'和第3项'手工录入'"},
        {"a serial without GTIN",
         {{23, 6, {}, "21"}},
         "应用标识符(21)需要同时有应用标识符(01)或(02)"},
        {"a batch without GTIN",
         {{5, 6, {}, "10"}},
         "应用标识符(10)需要同时有应用标识符(01)或(02)"},
        {"a count without contained GTIN",
         {gtin, {7, 4, "0", "37"}},
         "应用标识符(37)需要同时有应用标识符(02)"},
        {"a GS1-128 too long for its symbol",
         {gtin, {5, 20, {}, "10"}, {23, 16, {}, "21"}},
         "GS1-128条码最多容纳48个字符，这个规则的条码最长有57个字符，请改用GS1 DataMatrix或GS1 QR"},
    };
    // All cases use the same rule id, which works because a refused rule is never stored.
    for (const Case& c : cases) {
        std::vector<Gs1Shape> items = c.items;
        auto rule = RuleOf(items);
        rule->SetSourceTypes(root_.GetDataSourceTypes());
        EXPECT_EQ(RefusalOf([&] { Rules().CreateRule(*rule); }), QString::fromUtf8(c.refusal))
            << c.what;
    }
    // A refusal must leave nothing behind, not even the rule without its items.
    EXPECT_EQ(Rules().ListRules().size(), 0u);
}

TEST_P(OrmalindGs1Rules, IdentifiersAreStoredForGs1RulesOnlyAndOtherRulesReadNone) {
    const auto rule =
        StoredRule(QStringLiteral("G1"), GtinExpiryBatchSerial(), QStringLiteral("GS1 DataMatrix"));
    ASSERT_TRUE(rule);
    QStringList ais;
    for (const auto& item : rule->Items) ais << item->applicationId;
    // The order is that of the items in the rule, not of the identifier numbers.
    EXPECT_EQ(ais.join(u','), u"01,17,10,21");
    EXPECT_EQ(rule->ruleText(),
              u"(01)自由项2(14)+(17)失效日期[yymmdd](6)+(10)批号(10)+(21)流水号(6)");
    // The shapes still carry identifiers here; the Code 128 type alone decides that they are not
    // kept.
    auto plain = RuleOf(GtinExpiryBatchSerial(), QStringLiteral("Code 128"));
    plain->ruleId = QStringLiteral("C1");
    Rules().CreateRule(*plain);
    const auto reread = Rules().LoadRule(QStringLiteral("C1"));
    for (const auto& item : reread->Items) EXPECT_TRUE(item->applicationId.isEmpty());
    // The four nulls are the four items of C1. The items of G1 hold their identifiers and do not
    // count, so a null among them would raise the number.
    EXPECT_EQ(tessarin::test::CountRows(
                  Db(), "SELECT 1 FROM BarCodeRuleItem WHERE applicationId IS NULL"),
              4);
}

TEST_P(OrmalindGs1Rules, StoredBarcodesAreCheckedAndTheirScansReadBack) {
    // Both codes are entered as values of user-defined item 2, including the one ending in 3 whose
    // check digit is wrong. The later refusal therefore concerns a value that the account does
    // have.
    Db().Execute(
        QStringLiteral("INSERT INTO UserDefine (cID, cValue) VALUES ('2', '06901234567892'),"
                       " ('2', '06901234567893')"));
    const auto rule = StoredRule(QStringLiteral("G1"), GtinExpiryBatchSerial());
    const auto assignment = Assign(QStringLiteral("G1"), 1, QStringLiteral("A001"));
    BarCodeData data;
    data.cInvCode = QStringLiteral("A001");
    // The array counts from 0, so free item 2 is at index 1.
    data.cFree[1] = QStringLiteral("06901234567892");
    data.dVDate = QStringLiteral("2025-12-31");
    data.cBatch = QStringLiteral("LOT123");
    const auto stored = Create(*assignment, data);
    // The date loses its dashes and century, the batch is padded on the left to 10, and the serial
    // starts at 000001.
    EXPECT_EQ(stored->barCode, u"06901234567892251231    LOT123000001");
    const QString scanned =
        QStringLiteral("]C1") + Gs1ElementString(Gs1Elements(*rule, stored->barCode));
    // The scan must give back the stored text character for character, as that is the text kept in
    // the table.
    EXPECT_EQ(StoredTextOfScan(*rule, scanned), stored->barCode);
    BarCodeData read;
    read.cInvCode = QStringLiteral("A001");
    BarCodes().DecodeBarCode(StoredTextOfScan(*rule, scanned), *rule, read);
    // Decoding turns the six-digit date back into the form the data was entered in, and strips the
    // padding from the batch.
    EXPECT_EQ(read.dVDate, u"2025-12-31");
    EXPECT_EQ(read.cBatch, u"LOT123");

    // Each change is tried alone: first the check digit with a good batch, then the good GTIN
    // again with a batch in Chinese characters, so that each refusal has one cause.
    data.cFree[1] = QStringLiteral("06901234567893");
    EXPECT_EQ(RefusalOf([&] { Create(*assignment, data); }),
              u"应用标识符(01)的值'06901234567893'的校验位错误，应为2");
    data.cFree[1] = QStringLiteral("06901234567892");
    data.cBatch = QStringLiteral("批号一");
    EXPECT_EQ(RefusalOf([&] { Create(*assignment, data); }),
              u"第3项'批号'的值'批号一'含有GS1-128条码不能表示的字符'批'");
    // Only the first barcode is in the table; neither refused attempt left a row.
    EXPECT_EQ(tessarin::test::CountRows(Db(), "SELECT 1 FROM InventoryBarCodeSet"), 1);
}

TEST_P(OrmalindGs1Rules, AnAccountFromBeforeIdentifiersMigratesWithItsRulesAndBarcodesAsTheyWere) {
    // This rule and its barcode are made first, so the migration below has existing data to carry
    // over. The text is 4+8+3 = 15 characters wide.
    auto rule = MakeRule(QStringLiteral("R1"), DatedSerialItems(), QStringLiteral("Code 128"));
    Rules().CreateRule(*rule);
    const auto assignment = Assign(QStringLiteral("R1"), 1, QStringLiteral("A001"));
    BarCodeData data;
    data.cInvCode = QStringLiteral("A001");
    data.dMDate = QStringLiteral("2024-06-01");
    const QString stored = Create(*assignment, data)->barCode;
    // The services are shut down before their tables are altered and started again only after
    // Migrate, so the rule checked below comes from a fresh session.
    root_.Terminate();
    // The account as it was: no identifier column, no GS1 types.
    Db().Execute(QStringLiteral("ALTER TABLE BarCodeRuleItem DROP COLUMN applicationId"));
    Db().Execute(QStringLiteral("DELETE FROM BarCodeType WHERE cTypeName LIKE 'GS1%'"));
    // Removing the record of this step makes it count as not yet applied, so that Migrate has it
    // to carry out again.
    Db().Execute(
        QStringLiteral("DELETE FROM SchemaVersion WHERE cName = 'gs1_application_identifiers'"));
    db::Migrate(Db());
    root_.Init(kWorkDate, Db());
    const auto migrated = Rules().LoadRule(QStringLiteral("R1"));
    ASSERT_NE(migrated, nullptr);
    // The rule in memory dates from before the migration and so shows what the text was.
    EXPECT_EQ(migrated->ruleText(), rule->ruleText());
    for (const auto& item : migrated->Items) EXPECT_TRUE(item->applicationId.isEmpty());
    BarCodeData read;
    read.cInvCode = QStringLiteral("A001");
    // A barcode created under the old schema is decoded with the migrated rule, which shows that
    // old labels remain readable.
    BarCodes().DecodeBarCode(stored, *migrated, read);
    EXPECT_EQ(read.dMDate, u"2024-06-01");
    QStringList types;
    for (const auto& type : Rules().GetBarCodeTypes()) types << type.TypeName;
    // These types were deleted above, so finding them proves that the migration put them back.
    EXPECT_TRUE(types.contains(u"GS1-128") && types.contains(u"GS1 DataMatrix") &&
                types.contains(u"GS1 QR"));
}

}  // namespace
}  // namespace tessarin::ormalind::test
