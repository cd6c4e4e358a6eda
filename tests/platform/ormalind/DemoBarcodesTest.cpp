/*
 * Fills an empty account with demo data and checks the result twice over: by counting rows in the
 * tables, and by reading the barcodes back through the services that screens and scanners use.
 * CreateDemoReferenceData runs first in both tests, then CreateDemoBarcodes, and the GS1 test adds
 * CreateDemoGs1Barcodes on top. A ServiceRoot opened afterwards on the same connection supplies
 * the rules for decoding. Each test ends by running its last generator again, which must be
 * refused because its rules already exist.
 */
#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/DemoGs1Barcodes.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"
#include "support/Backends.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

using OrmalindDemo = tessarin::test::BackendTest;
TESSARIN_INSTANTIATE_BACKENDS(OrmalindDemo);

TEST_P(OrmalindDemo, BarcodesAreComposedByTheRulesOfTheirItems) {
    ASSERT_FALSE(HasFatalFailure());
    db::CreateDemoReferenceData(Db());
    constexpr int kCount = 12000;
    std::vector<std::pair<qint64, qint64>> reports;
    // The callback keeps each progress report, so that the last one can be checked to say done
    // equals total, here 12000 of 12000.
    CreateDemoBarcodes(Db(), kCount, [&](qint64 done, qint64 total) {
        reports.push_back({done, total});
    });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(kCount), qint64(kCount)));

    const auto count = [&](const QString& sql) { return tessarin::test::CountRows(Db(), sql); };
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM InventoryBarCodeSet")), kCount);
    EXPECT_GT(count(QStringLiteral("SELECT * FROM InventoryBarCodeSet WHERE bAbandon = 1")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT * FROM BarCodeUsage")), 0);
    // DM05 must stay without assignments and, as a consequence, without barcodes.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM InventoryBarCodeSet WHERE cRuleId = 'DM05'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM RuleAssign WHERE ruleId = 'DM05'")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT * FROM RuleAssign WHERE assignType = 1")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT * FROM RuleAssign WHERE assignType = 2")), 0);
    // Every stock item a barcode may carry has the shelf life a warehouse gives it, so that an
    // expiry date follows from a production date.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Inventory WHERE bBarCode = 1 AND "
                                   "(iMassDate IS NULL OR iMassDate <= 0)")),
              0);
    // A shelf life of zero days would make both dates equal, so no barcode may show that.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM InventoryBarCodeSet WHERE dVDate = dMDate")), 0);

    // Every barcode is governed by the assignment it names and reads back into its values.
    ServiceRoot root;
    root.Init(kWorkDate, Db());
    auto& rules = *root.GetRuleManager();
    auto& barCodes = *root.GetBarCodeSetManager();
    // Rules are looked up by id for every row below. The at() calls throw on an id that ListRules
    // did not give, so a barcode naming an unknown rule fails the test.
    std::map<QString, std::shared_ptr<BarCodeRule>> ruleById;
    for (const auto& r : rules.ListRules()) ruleById[r->ruleId] = r;
    struct Row {
        QString text, stock, assignmentId, ruleId, made;
    };
    std::vector<Row> rows;
    // Reading stops at 400 rows to keep the decoding loop short. The assertion after it demands
    // exactly 400, so a filter that matches too few rows cannot let the loop pass on little or no
    // data.
    for (auto rs = barCodes.List(QStringLiteral("InventoryBarCodeSet.cBarCode LIKE '%1%'"));
         !rs->Eof() && rows.size() < 400; rs->MoveNext())
        rows.push_back({rs->Field(QStringLiteral("cbarcode")).toString(),
                        rs->Field(QStringLiteral("cInvCode")).toString(),
                        rs->Field(QStringLiteral("cAssignId")).toString(),
                        rs->Field(QStringLiteral("cRuleId")).toString(),
                        rs->Field(QStringLiteral("dMDate")).toString()});
    ASSERT_EQ(rows.size(), 400u);
    for (const Row& row : rows) {
        // The assignment is found anew from the stock code alone and must be the one whose id was
        // stored with the barcode.
        const auto assignment = rules.AssignmentOf(row.stock);
        ASSERT_TRUE(assignment) << row.stock.toStdString();
        EXPECT_EQ(assignment->id, row.assignmentId);
        // The stock code is set before decoding, as DecodeBarCode receives the data object to fill
        // along with the text and its rule.
        BarCodeData data;
        data.cInvCode = row.stock;
        barCodes.DecodeBarCode(row.text, *ruleById.at(row.ruleId), data);
        // The production date is compared for DM01 only; for barcodes of other rules this loop
        // checks just that decoding raises no error.
        if (row.ruleId == u"DM01") EXPECT_EQ(data.dMDate, row.made) << row.text.toStdString();
    }
    // The EAN-13 rule: country prefix, date, serial and check digit, and scanners accept its
    // barcodes.
    const auto& ean = *ruleById.at(QStringLiteral("DM03"));
    EXPECT_EQ(ean.barCodeType, QStringLiteral("EAN-13"));
    EXPECT_EQ(ean.ruleText(),
              QStringLiteral("固定值[690](3)+生产日期[yymmdd](6)+流水号(3)+校验位(1)"));
    // The rule's lengths add up to 3+6+3+1 = 13. The check digit is worked out again from the
    // first 12 characters. Counting the rows guards against a loop that ran over nothing.
    int eanBarcodes = 0;
    for (auto rs = barCodes.List(QStringLiteral("InventoryBarCodeSet.cRuleId = 'DM03'"));
         !rs->Eof(); rs->MoveNext(), ++eanBarcodes) {
        const QString text = rs->Field(QStringLiteral("cbarcode")).toString();
        ASSERT_EQ(text.size(), 13);
        EXPECT_EQ(text.back(), Gs1CheckDigit(text.left(12))) << text.toStdString();
    }
    EXPECT_GT(eanBarcodes, 1000);
    EXPECT_EQ(RefusalOf([&] { CreateDemoBarcodes(Db(), 10, {}); }),
              QStringLiteral("演示条码规则已经存在"));
}

TEST_P(OrmalindDemo, Gs1BarcodesOfTheDemoAreValidElementStringsThatScanBack) {
    ASSERT_FALSE(HasFatalFailure());
    db::CreateDemoReferenceData(Db());
    // An empty progress callback is accepted. The count of 40 is needed again in the total at the
    // end.
    CreateDemoBarcodes(Db(), 40, {});
    CreateDemoGs1Barcodes(Db());
    ServiceRoot root;
    root.Init(QDate(2024, 6, 15), Db());
    int read = 0;
    for (const char* id : {"DM06", "DM07"}) {
        const auto rule = root.GetRuleManager()->LoadRule(QString::fromLatin1(id));
        ASSERT_NE(rule, nullptr);
        // The barcodes are read with plain SQL, so the stored text reaches the GS1 functions
        // exactly as it is in the table.
        for (auto rs = Db().Query(
                 QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet WHERE cRuleId = ?"),
                 {rule->ruleId});
             !rs->Eof(); rs->MoveNext(), ++read) {
            const QString stored = rs->Value(0).toString();
            const auto elements = Gs1Elements(*rule, stored);
            EXPECT_EQ(RefusalOf([&] { CheckGs1Elements(elements); }), u"<none>") << id;
            // The round trip goes from stored text to elements, to the element string a DataMatrix
            // reader would send with ]d2 in front, and back to the same stored text, padding
            // included.
            EXPECT_EQ(StoredTextOfScan(*rule, QStringLiteral("]d2") + Gs1ElementString(elements)),
                      stored);
        }
    }
    // DM06 and DM07 together have 24 barcodes; with the 40 made before them the table holds 64.
    EXPECT_EQ(read, 24);
    EXPECT_EQ(tessarin::test::CountRows(Db(), "SELECT * FROM InventoryBarCodeSet"), 64);
    root.Terminate();
    EXPECT_EQ(RefusalOf([&] { CreateDemoGs1Barcodes(Db()); }), u"GS1演示条码规则已经存在");
}

}  // namespace
}  // namespace tessarin::ormalind::test
