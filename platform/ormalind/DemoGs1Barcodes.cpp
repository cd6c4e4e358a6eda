/*
 * Adds four medical stock items, two GS1 rules and six barcodes per item to a demo account. Static
 * tables describe the rules and the stock; each stock entry names the rule it is assigned to.
 * Everything is written in one transaction and in order of dependence: stock, rules, then for each
 * item its assignment and barcodes. The barcodes are made one at a time, with the GTIN typed into
 * the first segment.
 */
#include "ormalind/DemoGs1Barcodes.h"

#include <QDate>

#include "db/Connection.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/RuleManager.h"

namespace tessarin::ormalind {

namespace {

const QDate kDemoToday(2024, 6, 15);
constexpr int kBarcodesPerItem = 6;

struct Gs1Rule {
    const char* id;
    const char* name;
    const char* type;
    // For each item: source type, length, related value and the GS1 application identifier written
    // in front of it.
    std::vector<RuleItemShape> items;
};

// The GTIN is typed into its segment for each barcode (a manual item), so one rule serves
// every product.
const Gs1Rule& Gs1128Rule() {
    // By the GS1 standard 01 marks the GTIN, 17 the expiry date, 10 the batch and 21 the serial
    // number. The manual item has to stay first, because the GTIN is put into the first segment.
    static const Gs1Rule rule{
        "DM06",
        "GS1-128追溯码",
        "GS1-128",
        {{SourceCode::Manual, 14, {}, QStringLiteral("01")},
         {SourceCode::ExpiryDate, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
         {SourceCode::Batch, 8, {}, QStringLiteral("10")},
         {SourceCode::Serial, 6, {}, QStringLiteral("21")}}};
    return rule;
}

const Gs1Rule& DataMatrixRule() {
    static const Gs1Rule rule{
        "DM07",
        "医疗器械UDI码",
        "GS1 DataMatrix",
        {{SourceCode::Manual, 14, {}, QStringLiteral("01")},
         {SourceCode::MadeDate, 6, QStringLiteral("yymmdd"), QStringLiteral("11")},
         {SourceCode::ExpiryDate, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
         {SourceCode::Batch, 10, {}, QStringLiteral("10")},
         {SourceCode::Serial, 8, {}, QStringLiteral("21")}}};
    return rule;
}

struct Gs1Stock {
    const char* code;
    const char* name;
    const char* std;
    const char* ruleId;
    // Five digits, so that with the eight digits before it the body has the 13 that a GTIN-14
    // needs ahead of its check digit.
    const char* itemReference;  // after the company prefix 6901234
    int shelfLife;
};

const Gs1Stock kStock[] = {
    {"039001", "一次性使用输液器", "0.7mm", "DM06", "56001", 1095},
    {"039002", "医用外科口罩", "17.5×9.5cm", "DM06", "56002", 730},
    {"039003", "一次性使用无菌注射器", "5ml", "DM07", "56003", 1825},
    {"039004", "血糖试纸", "50片/盒", "DM07", "56004", 540},
};

// "0" for the packaging level, the company prefix, the item reference and the check digit.
QString GtinOf(const Gs1Stock& stock) {
    const QString body = QStringLiteral("06901234") + QString::fromLatin1(stock.itemReference);
    return body + Gs1CheckDigit(body);
}

void InsertStock(db::Connection& c) {
    c.Execute(
        QStringLiteral("INSERT INTO InventoryClass (cInvCCode, cInvCName, iInvCGrade,"
                       " bInvCEnd) VALUES ('0390', '医疗器械', 2, 1)"));
    // New rows continue after the highest iid; on an empty table the maximum is null, reads as 0,
    // and the first row gets 1.
    int iid = c.Query(QStringLiteral("SELECT max(iid) FROM Inventory"))->Value(0).toInt();
    for (const Gs1Stock& s : kStock)
        c.Execute(QStringLiteral("INSERT INTO Inventory (iid, cInvCode, cInvAddCode, cInvName,"
                                 " cInvStd, cInvCCode, iInvRCost, cGroupCode, cComunitCode,"
                                 " cAssComUnitCode, bBarCode, iMassDate) VALUES (?, ?, ?, ?, ?,"
                                 " '0390', 12.5, '01', '0101', '0104', 1, ?)"),
                  {++iid, QString::fromLatin1(s.code), QString::fromLatin1(s.code).prepend(u'F'),
                   QString::fromUtf8(s.name), QString::fromUtf8(s.std), s.shelfLife});
}

void CreateRules(RuleManager& rules) {
    for (const Gs1Rule* demo : {&Gs1128Rule(), &DataMatrixRule()}) {
        auto rule = rules.NewRule();
        rule->ruleId = QString::fromLatin1(demo->id);
        rule->ruleName = QString::fromUtf8(demo->name);
        rule->barCodeType = QString::fromLatin1(demo->type);
        rule->remark = QStringLiteral("演示规则：GS1应用标识符");
        rule->AddItems(demo->items);
        rules.CreateRule(*rule);
    }
}

}  // namespace

void CreateDemoGs1Barcodes(db::Connection& connection) {
    // DM06 stands for the whole set, since both rules and the stock are created together.
    if (HasRow(connection, QStringLiteral("SELECT 1 FROM BarCodeRule WHERE ruleId = 'DM06'"), {}))
        Refuse(QStringLiteral("GS1演示条码规则已经存在"));
    auto context = std::make_shared<ServiceContext>(connection, DataSourceTypes::Load(connection),
                                                    kDemoToday, DemoActor(kDemoToday));
    RuleManager rules(context);
    BarCodeSetManager barcodes(context);
    connection.Transaction([&] {
        InsertStock(connection);
        CreateRules(rules);
        for (const Gs1Stock& s : kStock) {
            ItemRuleAssignment assignment;
            assignment.ruleId = QString::fromLatin1(s.ruleId);
            assignment.code = QString::fromLatin1(s.code);
            rules.InsertAssignment(assignment);
            // Possible at this point because the rules were stored earlier in the same
            // transaction.
            const auto rule = rules.LoadRule(assignment.ruleId);
            for (int n = 0; n < kBarcodesPerItem; ++n) {
                // Steps of 40 days give an item's barcodes different dates: n = 0 is 2024-06-10, n
                // = 1 is 2024-05-01.
                const QDate made = kDemoToday.addDays(-40 * n - 5);
                BarCodeData data;
                data.cInvCode = QString::fromLatin1(s.code);
                data.cInvName = QString::fromUtf8(s.name);
                data.cInvStd = QString::fromUtf8(s.std);
                data.cInvCCode = QStringLiteral("0390");
                data.cInvCName = QStringLiteral("医疗器械");
                data.iMassDate = s.shelfLife;
                data.dMDate = made.toString(Qt::ISODate);
                data.dVDate = made.addDays(s.shelfLife).toString(Qt::ISODate);
                // Eight characters, exactly the batch segment of DM06: n = 0 gives L2406101 and n
                // = 1 gives L2405012.
                data.cBatch = QStringLiteral("L") + made.toString(QStringLiteral("yyMMdd")) +
                              QString::number(n % 3 + 1);
                auto parts = rule->NewParts();
                // The first segment is the manual one in both rules; its 14 characters take the
                // GTIN unpadded.
                parts->Items.front().value = GtinOf(s);
                barcodes.CreateBarCode(data, *parts, assignment);
            }
        }
    });
}

}  // namespace tessarin::ormalind
