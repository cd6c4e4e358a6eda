// tessarin-admin labels: a label sheet of the stored barcodes that a scanner reads back.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "AdminRun.h"
#include "db/Connection.h"
#include "db/Location.h"
#include "support/SymbolReader.h"

namespace tessarin::test {
namespace {

// Runs the labels command against a demo account of 100 barcodes and compares its exit code,
// messages and PDF with what the database holds. StoredBarcodes reads the expected texts straight
// from the table and DecodedSymbols reads them from the written PDF, so the two sides share
// nothing but the barcode text. Both lists are sorted before they are compared, as the order of
// labels on the sheet is not under test. The last test needs no account and therefore stands
// outside the fixture.
class LabelsCommandTest : public AdminProgramTest {
protected:
    void SetUp() override {
        AdminProgramTest::SetUp();
        // The tests below count on exactly 100 barcodes. A failed ASSERT in SetUp makes GoogleTest
        // skip the test body, so no test runs on a half-made account.
        const AdminRun demo = Admin({"create-demo", "--db", Location(), "--barcodes", "100"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    // The condition goes into the statement as it stands, after WHERE; an empty one gives the
    // whole table.
    QStringList StoredBarcodes(const QString& where = {}) {
        QStringList texts;
        for (auto rs = Db().Query("SELECT cBarCode FROM InventoryBarCodeSet" +
                                  (where.isEmpty() ? QString() : " WHERE " + where));
             !rs->Eof(); rs->MoveNext())
            texts << rs->Field("cBarCode").toString();
        // Sorted here and not by ORDER BY: the decoded texts are sorted by QString comparison too,
        // while a database may order by its own collation.
        texts.sort();
        return texts;
    }
    QTemporaryDir folder;
};
TESSARIN_INSTANTIATE_BACKENDS(LabelsCommandTest);

TEST_P(LabelsCommandTest, EveryLabelScansBackAsItsStoredBarcode) {
    const QString pdf = folder.filePath("labels.pdf");
    const AdminRun run = Admin({"labels", "--db", Location(), "--out", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("已把 100 个条码的标签写入")) << run.out.toStdString();
    // Not on a terminal: one line a step.
    EXPECT_FALSE(run.out.contains('\r'));
    EXPECT_TRUE(run.out.startsWith("已写入标签页 1/")) << run.out.toStdString();
    // The leading line break shows that page 2 has a line of its own, and that 100 barcodes take
    // more than one page.
    EXPECT_TRUE(run.out.contains("\n已写入标签页 2/")) << run.out.toStdString();
    QStringList decoded = DecodedSymbols(pdf);
    decoded.sort();
    const QStringList stored = StoredBarcodes();
    // Without this count, two lists that are equally short, or both empty, would pass the
    // comparison.
    ASSERT_EQ(stored.size(), 100);
    EXPECT_EQ(decoded, stored);
}

TEST_P(LabelsCommandTest, TheConditionChoosesTheBarcodesAndCannotWrite) {
    const QString pdf = folder.filePath("kept.pdf");
    const QString condition = "InventoryBarCodeSet.bAbandon=0";
    const AdminRun run = Admin({"labels", "--db", Location(), "--where", condition, "--out", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList decoded = DecodedSymbols(pdf);
    decoded.sort();
    EXPECT_EQ(decoded, StoredBarcodes("bAbandon=0"));
    // Fewer than 100 shows that the condition took effect; with no retired barcode in the demo, an
    // ignored --where would pass as well.
    EXPECT_LT(decoded.size(), 100);  // the demo has retired barcodes

    const AdminRun attack =
        Admin({"labels", "--db", Location(), "--where", "1=1; DELETE FROM InventoryBarCodeSet",
               "--out", folder.filePath("x.pdf")});
    EXPECT_EQ(attack.exitCode, 1);
    EXPECT_TRUE(attack.err.contains("错误：查询条件")) << attack.err.toStdString();
    // Counted again after the refusal: had the second statement run, the table would be empty
    // here.
    EXPECT_EQ(StoredBarcodes().size(), 100);
}

TEST_P(LabelsCommandTest, NoMatchingBarcodeIsSaidAndWritesNoFile) {
    const QString pdf = folder.filePath("none.pdf");
    const AdminRun run = Admin({"labels", "--db", Location(), "--where",
                                "InventoryBarCodeSet.cBarCode = 'none'", "--out", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.err), "错误：没有符合条件的条码，没有写入标签") << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// An --out that names the account file, or its system file beside it, would put a PDF where
// the account was: it is refused, plain or on a template, and the account stays whole.
TEST_P(LabelsCommandTest, AnOutputOverTheAccountsFilesIsRefused) {
    if (IsPostgreSQL()) GTEST_SKIP() << "a server account has no file";
    // Two targets with two formats each make four runs, every one of them against the same
    // account.
    for (const QString& target : {Location(), db::SystemFileOf(Location())})
        for (const QStringList& format : {QStringList{}, QStringList{"--format", "png"}}) {
            const AdminRun run =
                Admin(QStringList{"labels", "--db", Location(), "--out", target} + format);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(LastLine(run.err),
                      QStringLiteral("错误：标签文件'%1'不能写在账套的数据库文件上").arg(target))
                << run.err.toStdString();
        }
    EXPECT_EQ(StoredBarcodes().size(), 100);
    // Exit status 0 means an intact history, so the account can still be opened and its content
    // still agrees with its check values.
    EXPECT_EQ(Admin({"verify-history", "--db", Location()}).exitCode, 0);
}

TEST(LabelsCommand, NeedsItsOutputFile) {
    const AdminRun run = Admin({"labels", "--db", "x.sqlite"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("错误：缺少参数 --out")) << run.err.toStdString();
}

}  // namespace
}  // namespace tessarin::test
