// tessarin-admin generate and import, run as a user runs them, on both backends.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "AdminRun.h"
#include "db/Connection.h"

namespace tessarin::test {
namespace {

// Gives each test an account of its own with 20 demo barcodes, made by the program itself, and a
// folder for its files. Expected counts must therefore narrow down to a date, batch or barcode the
// test chose, or allow for the demo rows.
class BarCodeCommandsTest : public AdminProgramTest {
protected:
    // The base class prepares the account first but leaves it without tables; create-demo then
    // brings both tables and data. A failed ASSERT here makes GoogleTest skip the test's body.
    void SetUp() override {
        AdminProgramTest::SetUp();
        const AdminRun demo = Admin({"create-demo", "--db", Location(), "--barcodes", "20"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    // The condition goes into the SQL as it stands, so text values need their quotes. The test
    // reads over its own connection and thus sees what the finished program has committed.
    int Count(const QString& where) {
        return CountRows(Db(), "SELECT 1 FROM InventoryBarCodeSet WHERE " + where);
    }
    QTemporaryDir folder;
};
TESSARIN_INSTANTIATE_BACKENDS(BarCodeCommandsTest);

TEST_P(BarCodeCommandsTest, GenerateStoresTheCountWithConsecutiveSerialsAndTheValuesGiven) {
    // 1500 barcodes take the serial past three digits, so the padding to five is tested with them.
    const AdminRun run = Admin({"generate", "--db", TypedLocation(), "--stock", "010001", "--count",
                                "1500", "--production", "2024-07-01", "--batch", "B9"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(LastLine(run.out), QStringLiteral("已为存货'010001'生成1500个条码（规则'DM01'）"));
    EXPECT_EQ(Count("cInvCode = '010001' AND dMDate = '2024-07-01' AND cBatch = 'B9'"), 1500);
    // Stock code, date and serial joined: 010001, 20240701 and 00001 for the first, 01500 for the
    // last. The batch is stored in its column but is no part of the barcode.
    EXPECT_EQ(Count("cBarCode IN ('0100012024070100001', '0100012024070101500')"), 2);
    EXPECT_FALSE(run.out.contains("Geheim-Wort-3"));

    const AdminRun refused =
        Admin({"generate", "--db", Location(), "--stock", "NOPE", "--count", "3"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("存货'NOPE'不存在")))
        << refused.err.toStdString();
    // The count has no default; leaving it out is an error.
    const AdminRun noCount = Admin({"generate", "--db", Location(), "--stock", "010001"});
    EXPECT_EQ(noCount.exitCode, 1);
    EXPECT_TRUE(noCount.err.contains(QStringLiteral("缺少参数 --count")));
}

// 010001's rule holds its production date; the stock item keeps a shelf life of 1095 days.
TEST_P(BarCodeCommandsTest, GenerateRefusesABlankDateAndReadsADateAsTheEntryWindowDoes) {
    // Neither --production nor --expiry is given, so there is no date to build the barcode from.
    const AdminRun blank =
        Admin({"generate", "--db", Location(), "--stock", "010001", "--count", "2"});
    EXPECT_EQ(blank.exitCode, 1);
    EXPECT_EQ(
        LastLine(blank.err),
        QStringLiteral("错误：规则'DM01'的条码含有生产日期，它不能为空：请用 --production 给出"))
        << blank.err.toStdString();
    // Looks for NULL and the empty text, as a blank date could have been stored as either.
    EXPECT_EQ(Count("cInvCode = '010001' AND (dMDate IS NULL OR dMDate = '')"), 0);

    // Dates are read with or without dashes and stored with them. The last row works backwards:
    // 2027-08-03 less 1095 days is 2024-08-03, which then goes into the barcode. Each row has a
    // production day of its own, so each serial begins at 00001.
    const struct {
        const char* option;
        const char* date;
        const char* barCode;
        const char* made;
        const char* expires;
    } dates[] = {
        {"--production", "20240801", "0100012024080100001", "2024-08-01", "2027-08-01"},
        {"--production", "2024-08-02", "0100012024080200001", "2024-08-02", "2027-08-02"},
        {"--expiry", "20270803", "0100012024080300001", "2024-08-03", "2027-08-03"},
    };
    for (const auto& d : dates) {
        const AdminRun run = Admin({"generate", "--db", Location(), "--stock", "010001", "--count",
                                    "1", d.option, d.date});
        ASSERT_EQ(run.exitCode, 0) << d.date << run.err.toStdString();
        EXPECT_EQ(Count(QStringLiteral("cBarCode = '%1' AND dMDate = '%2' AND dVDate = '%3'")
                            .arg(d.barCode, d.made, d.expires)),
                  1)
            << d.date;
    }
}

// 010001's rule has a serial number of five digits: a run that uses them up says how many
// barcodes it stored before.
TEST_P(BarCodeCommandsTest, GenerateThatRunsOutOfSerialsSaysHowManyItStored) {
    // Five digits end at 99999. The first run takes 60000 serials of this day, which leaves 39999
    // for a second run that asks for 60000 again.
    const QStringList args = {"generate", "--db",  Location(),     "--stock",   "010001",
                              "--count",  "60000", "--production", "2024-03-03"};
    ASSERT_EQ(Admin(args).exitCode, 0);
    const AdminRun second = Admin(args);
    EXPECT_EQ(second.exitCode, 1);
    // Counted from the table and not assumed to be 39999: the test asks only that some were stored
    // and that the message gives their true number.
    const int stored = Count("dMDate = '2024-03-03'") - 60000;
    EXPECT_GT(stored, 0);
    EXPECT_EQ(LastLine(second.err),
              QStringLiteral("在此之前已为存货'010001'生成并保存%1个条码").arg(stored))
        << second.err.toStdString();
}

TEST_P(BarCodeCommandsTest, ImportChecksFirstAndStoresTheGoodRowsOrNothing) {
    // Stores 0100012024070100001 beforehand, the barcode that the file's third row repeats.
    ASSERT_EQ(Admin({"generate", "--db", Location(), "--stock", "010001", "--count", "1",
                     "--production", "2024-07-01", "--batch", "B9"})
                  .exitCode,
              0);
    const QString csv = folder.filePath(QStringLiteral("条码.csv"));
    {
        // The block closes the file, which writes out its buffer before the program reads it.
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One row of each kind: a new barcode, one whose stock item NOPE does not exist, and one
        // already stored. The bytes are GBK, which the program reports as GB18030, the larger
        // encoding that contains it.
        f.write(QStringEncoder("GBK").encode(
            QStringLiteral("条形码,存货编码,批号\r\n0100012024070201234,010001,B8\r\nX,NOPE,\r\n"
                           "0100012024070100001,010001,B9\r\n")));
    }
    // Without --report the report lands beside the file read, under its name with an ending added.
    const QString report = folder.filePath(QStringLiteral("条码-错误报告.xlsx"));
    const QString found =
        QStringLiteral(
            "文件编码：GB18030。共3行：可以导入1个条码，已经存在1个，有错误1行。错误报告：") +
        report;
    // A check writes the report but stores nothing, otherwise the real import below would find its
    // new barcode already there.
    const AdminRun check = Admin({"import", "--db", Location(), csv, "--check"});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_EQ(LastLine(check.out), found);
    EXPECT_TRUE(QFileInfo(report).isFile());
    // One bad row is enough to hold back the good one, so no B8 barcode may appear.
    const AdminRun none = Admin({"import", "--db", Location(), "--all-or-nothing", csv});
    EXPECT_EQ(LastLine(none.out), QStringLiteral("有错误的行，没有导入任何条码。"));
    EXPECT_EQ(none.exitCode, 1) << "nothing imported is no success";
    EXPECT_EQ(Count("cBatch = 'B8'"), 0);
    // Without --all-or-nothing the good row is stored and the bad one left out, and the run still
    // counts as a success.
    const AdminRun good = Admin({"import", "--db", Location(), csv});
    ASSERT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(LastLine(good.out), QStringLiteral("已导入1个条码，已经存在1个，有错误未导入1行。"));
    EXPECT_EQ(Count("cBarCode = '0100012024070201234' AND cBatch = 'B8'"), 1);

    const AdminRun missing = Admin({"import", "--db", Location(), folder.filePath("无.csv")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("不存在")));

    // A report over the file read or over the account is refused, and both stay as they were.
    QFile read(csv);
    // Keeps the file's bytes, to show later that no refused report was written over them.
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray before = read.readAll();
    read.close();
    QStringList over = {csv};
    // On SQLite the account is itself a file a report could overwrite; on PostgreSQL the location
    // is a URL and no such file exists.
    if (!IsPostgreSQL()) over << Location();
    for (const QString& target : over) {
        const AdminRun refused = Admin({"import", "--db", Location(), csv, "--report", target});
        EXPECT_EQ(refused.exitCode, 1) << target.toStdString();
        // Only the start is compared, as it is the same for both targets.
        EXPECT_TRUE(LastLine(refused.err)
                        .startsWith(QStringLiteral("错误：错误报告'%1'不能写在").arg(target)))
            << refused.err.toStdString();
    }
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), before);
    EXPECT_GT(Count("1 = 1"), 0);  // the account still opens and holds its barcodes

    // A report that cannot be written says why in Chinese, before any work.
    const QString nowhere = folder.filePath(QStringLiteral("没有的文件夹"));
    // Even with --check, which stores nothing, the report's folder must exist; the program does
    // not create it.
    const AdminRun unwritable =
        Admin({"import", "--db", Location(), csv, "--check", "--report", nowhere + "/报告.xlsx"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(LastLine(unwritable.err),
              QStringLiteral("错误：不能写入文件“%1/报告.xlsx”：文件夹“%1”不存在").arg(nowhere))
        << unwritable.err.toStdString();
}

}  // namespace
}  // namespace tessarin::test
