/*
 * Prepares a demo account for the barcode entry tests and reads back what the windows stored and
 * asked. SetUp starts the rule component on the test's database connection, creates the rules,
 * picks stock items by query and then assigns rules to them, an order that matters because each
 * step uses the one before. Tests drive the windows through the scripted UI, then compare stored
 * rows and recorded message boxes with expected texts. TearDown releases things in reverse: rule
 * component, test component, account.
 */
#include "EntryTestSupport.h"

#include "common/host/LoginSession.h"
#include "db/Connection.h"
#include "ormalind/RuleManager.h"

namespace tessarin::test {

namespace {

// Returns the first column of the first row, so the caller's ORDER BY decides which row counts. An
// empty result throws, which stops SetUp at the query that found nothing instead of letting tests
// run with an empty code.
QString FirstOf(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
    auto rs = c.Query(sql, params);
    if (rs->Eof()) throw ComponentError(QStringLiteral("Test"), QStringLiteral("no row: ") + sql);
    return rs->Value(0).toString();
}

// Every button set other than Ok reads as YesNo.
QString ButtonsName(MsgButtons b) {
    return b == MsgButtons::Ok ? QStringLiteral("Ok") : QStringLiteral("YesNo");
}

}  // namespace

void EntryTest::SetUp() {
    DemoAccountTest::SetUp();
    // The skip leaves before component_ and root_ are set up, so TearDown has to cope with both
    // being unset.
    if (HasFatalFailure() || HasFailure()) GTEST_SKIP() << "no database";
    ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    component_ = std::make_unique<TestComponent>(ui);
    // Must come before CreateRules, which gets the rule manager from root_.
    root_.Init(DemoLoginDate(), Db());
    CreateRules();
    // Selects barcoded items of one category that have no end date or one after 2024-06-15; that
    // day itself does not qualify. The ORDER BY ends the text so that LIMIT and OFFSET can be
    // appended, and keeps the picks repeatable.
    const QString inUse = QStringLiteral(
        "SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND cInvCCode = ? AND (dEDate IS "
        "NULL OR dEDate = '' OR dEDate > '2024-06-15') ORDER BY cInvCode");
    item = FirstOf(Db(), inUse, {QStringLiteral("0102")});
    itemName =
        FirstOf(Db(), QStringLiteral("SELECT cInvName FROM Inventory WHERE cInvCode = ?"), {item});
    // Offsets 1 and 2 over the same ordering give the second and third item, so item, shortItem
    // and unassigned are three different codes.
    shortItem =
        FirstOf(Db(), inUse + QStringLiteral(" LIMIT 1 OFFSET 1"), {QStringLiteral("0102")});
    unassigned =
        FirstOf(Db(), inUse + QStringLiteral(" LIMIT 1 OFFSET 2"), {QStringLiteral("0102")});
    discontinued = FirstOf(Db(), QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1 "
                                                "AND dEDate = '2023-06-30' ORDER BY cInvCode"));
    allAssignment = Assign(kRuleAll, item);
    Assign(kRuleShort, shortItem);
    // The discontinued item gets a rule as well, so a test that sees it refused cannot put that
    // down to a missing assignment.
    Assign(kRuleShort, discontinued);
}

void EntryTest::TearDown() {
    // Terminate comes before the base TearDown because root_ was given that fixture's connection.
    // The check covers a SetUp that was skipped before Init.
    if (root_.IsInitialised()) root_.Terminate();
    component_.reset();
    DemoAccountTest::TearDown();
}

void EntryTest::CreateRule(const QString& id, const QString& name,
                           std::initializer_list<ItemSpec> specs) {
    auto& rules = *root_.GetRuleManager();
    auto rule = rules.NewRule();
    rule->ruleId = id;
    rule->ruleName = name;
    rule->barCodeType = QStringLiteral("自定义条码");
    for (const ItemSpec& s : specs) {
        auto ruleItem = rule->NewItem(s.code);
        ruleItem->length = s.length;
        ruleItem->relatedValue = QString::fromUtf16(s.related);
    }
    // Numbering and length are taken from the items, so both steps have to follow the loop that
    // adds them.
    rule->RenumberItems();
    rule->length = rule->itemsLength();
    rules.CreateRule(*rule);
}

void EntryTest::CreateGs1Rule() {
    auto& rules = *root_.GetRuleManager();
    auto rule = rules.NewRule();
    rule->ruleId = kRuleGs1;
    rule->ruleName = QStringLiteral("GS1追溯码");
    rule->barCodeType = QStringLiteral("GS1-128");
    // The last value of each entry is the GS1 application identifier: 01 for the 14-digit GTIN, 17
    // for expiry, 10 for batch and 21 for serial. The GTIN ends in a valid check digit: the
    // weighted sum of its first 13 digits is 128, and 2 more makes 130.
    rule->AddItems({{11, 14, QStringLiteral("06901234567892"), QStringLiteral("01")},
                    {9, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
                    {5, 10, {}, QStringLiteral("10")},
                    {23, 6, {}, QStringLiteral("21")}});
    rules.CreateRule(*rule);
}

void EntryTest::CreateRules() {
    // The item lengths add up to 64, and their order here is the order of the fields in the
    // barcode. BarCodeOfRuleAll spells out that same layout by hand, so a change to a length or
    // position must be made there too.
    CreateRule(kRuleAll, QStringLiteral("全部输入"),
               {{1, 6, u""},
                {2, 4, u""},
                {3, 2, u""},
                {4, 5, u""},
                {6, 4, u""},
                {5, 6, u""},
                {7, 7, u"2"},
                {8, 8, u"yyyymmdd"},
                {9, 6, u"yymmdd"},
                {10, 4, u"天数"},
                {13, 3, u""},
                {11, 1, u"X"},
                {12, 2, u"M"},
                {23, 4, u""},
                {24, 2, u""}});
    // The apostrophe in the name would end a quoted SQL literal early, so this rule also exercises
    // how names reach the database.
    CreateRule(kRuleShort, QStringLiteral("O'Brien短规则"), {{1, 6, u""}, {23, 3, u""}});
}

QString EntryTest::Assign(const QString& ruleId, const QString& code) {
    auto a = ormalind::NewAssignment(ormalind::RuleAssignment::kItem);
    a->ruleId = ruleId;
    a->code = code;
    root_.GetRuleManager()->InsertAssignment(*a);
    return a->id;
}

InventoryRecord EntryTest::LoadItem(const QString& code) {
    auto co = Login().NewInventoryCo();
    QString message;
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failure
    // the test goes on with whatever the record holds.
    EXPECT_TRUE(co->Init(Login().AccountInfo(), message)) << message.toStdString();
    InventoryRecord record;
    EXPECT_TRUE(co->Load(code, record, message)) << message.toStdString();
    return record;
}

QString EntryTest::BarCodeOfRuleAll(const QString& expiry, const QString& shelfLife,
                                    const QString& serialAndUndefined) const {
    // The fixed part is 36 characters: 0003, 01, 01A02, 0104, B7 padded on the left to 6, 0001250
    // and 20240601. With the 6-character item, 6 for expiry, 4 for shelf life, the 6 of the
    // colour, X and M fields, and 6 for serial and undefined, the total is 64. Callers must pass
    // parts of exactly those lengths, or later fields shift.
    return item + QStringLiteral("00030101A020104    B7000125020240601") + expiry + shelfLife +
           QStringLiteral(" 红色X M") + serialAndUndefined;
}

int EntryTest::BarCodeCount() {
    // Counts over all items, so 0 means that no barcode at all was stored.
    return CountRows(Db(), QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet"));
}

QStringList EntryTest::StoredBarCodes(const QString& code) {
    QStringList texts;
    // Sorted by text, not by time of storing, so expected lists must be written in that order.
    auto rs = Db().Query(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet WHERE cInvCode "
                                        "= ? ORDER BY cBarCode"),
                         {code});
    for (; !rs->Eof(); rs->MoveNext()) texts << rs->Value(0).toString();
    return texts;
}

QString EntryTest::StoredField(const QString& barCode, const QString& column) {
    auto rs = Db().Query(QStringLiteral("SELECT * FROM InventoryBarCodeSet WHERE cBarCode = ?"),
                         {barCode});
    // The marker separates a barcode that is not stored from one whose column is empty.
    return rs->Eof() ? QStringLiteral("<none>") : rs->Field(column).toString();
}

QStringList EntryTest::Boxes() const {
    QStringList boxes;
    for (const auto& b : ui.Boxes())
        boxes << b.text + QStringLiteral(" [") + ButtonsName(b.buttons) + QStringLiteral("] ") +
                     b.title;
    return boxes;
}

QString EntryTest::Box(const QString& text, const QString& title, bool question) {
    // Must build the same format as Boxes(), for example "text [YesNo] title", since tests compare
    // the two as plain strings.
    return text + (question ? QStringLiteral(" [YesNo] ") : QStringLiteral(" [Ok] ")) + title;
}

}  // namespace tessarin::test
