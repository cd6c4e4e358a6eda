/*
 * Feeds CSV files and workbooks to BarCodeImport and checks what it counts, reports and stores.
 * The fixture gives A001 and B001 a barcode rule each and leaves C001 without one; the tests write
 * a file, run CheckFile, which stores nothing, or ImportFile, which does, and compare the table
 * through Stored. The test workbooks are written and the reports read back by openpyxl in a
 * separate Python process, so the import is not measured against its own reader and writer. The
 * cases move from encodings and number cells to bad rows, repeated and cancelled imports, and
 * files refused whole.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringEncoder>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "ormalind/BarCodeImport.h"
#include "ormalind/CheckDigit.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

// The distribution's Python with openpyxl, a reader and writer of workbooks that is not ours.
QString Python(const QString& script, const QStringList& args = {}) {
    // The arguments follow the script, so it finds them from sys.argv[1] on. The negative wait has
    // no time limit. A failing script is recorded as a test failure, but its output is still
    // returned.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(-1);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The rows of a workbook's first sheet, cells joined by "|", empty cells as "".
QStringList SheetRows(const QString& xlsx) {
    // The first entry is the sheet's header row, so a report with one bad row has two entries.
    return Python(QStringLiteral("import sys, openpyxl\n"
                                 "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "for row in sheet.iter_rows(values_only=True):\n"
                                 "    print('|'.join('' if v is None else str(v) for v in row))\n"),
                  {xlsx})
        .split(u'\n', Qt::SkipEmptyParts);
}

// For 069000000001 the weighted sum is 6 times 3, 9 times 1 and 1 times 3, together 30, a multiple
// of ten, so the check digit is 0 and the barcode 0690000000010.
QString Ean13(const QString& twelve) {
    return twelve + Gs1CheckDigit(twelve);
}

class BarCodeImportTest : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        if (HasFatalFailure()) return;
        // C001 gets no rule here, which one test reports as a fault and another makes up for with
        // a rule of its own.
        Db().Execute(QStringLiteral(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, cInvCCode, cGroupCode, cComunitCode,"
            " bBarCode, iMassDate) VALUES (9, 'C001', '无规则', '02', 'G1', 'PCS', 1, 0)"));
        // EAN-13 barcodes of A001 begin with a zero; B001's hold its code, a batch and a serial.
        auto ean = MakeRule(QStringLiteral("RE"),
                            {{11, 3, QStringLiteral("069")}, {23, 9, {}}, {25, 1, {}}},
                            QStringLiteral("EAN-13"));
        // Its parts are 3, 9 and 1 characters long, 13 together, the length of an EAN-13; the nine
        // in the middle count up as the serial.
        Rules().CreateRule(*ean);
        Assign(QStringLiteral("RE"), RuleAssignment::kItem, QStringLiteral("A001"));
        // Lengths 4, 4 and 3: B001LOT1001 splits into B001, LOT1 and 001.
        CreateRule(QStringLiteral("RB"), {{1, 4, {}}, {5, 4, {}}, {23, 3, {}}});
        Assign(QStringLiteral("RB"), RuleAssignment::kItem, QStringLiteral("B001"));
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = Folder() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Rows come sorted by barcode and cells joined by a bar; a blank column leaves nothing between
    // two bars.
    QStringList Stored(
        const QString& columns = QStringLiteral("cBarCode, cInvCode, cBatch, cFree1")) {
        QStringList rows;
        for (auto rs = Db().Query(QStringLiteral("SELECT ") + columns +
                                  QStringLiteral(" FROM InventoryBarCodeSet ORDER BY cBarCode"));
             !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Value(i).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Check and import each open the file anew with an object of their own, so an import cannot
    // rest on what a check left in memory. The report goes to the same path each time.
    ImportSummary CheckFile(const QString& path) {
        BarCodeImport import(root_, path);
        return import.Check(Folder() + QStringLiteral("/报告.xlsx"));
    }
    ImportSummary ImportFile(const QString& path, const ImportProgress& progress = {}) {
        BarCodeImport import(root_, path);
        return import.Import(progress);
    }
};
TESSARIN_INSTANTIATE_BACKENDS(BarCodeImportTest);

TEST_P(BarCodeImportTest, CsvInUtf8WithAndWithoutMarkAndInGbkIsToldApartAndKeepsLeadingZeros) {
    const QString first = Ean13(QStringLiteral("069000000001"));
    const QString second = Ean13(QStringLiteral("069000000002"));
    // One barcode stands in quotes and one does not; both must keep the zero they begin with.
    const QString text = QStringLiteral("条形码,存货编码,颜色\r\n%1,A001,红\r\n\"%2\",A001,蓝\r\n")
                             .arg(first, second);
    // The bytes encoded as GBK are expected to be told as GB18030, the larger set that contains
    // it.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString encoding;
    } cases[] = {
        {"utf8-mark.csv", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QStringLiteral("UTF-8")},
        {"utf8.csv", text.toUtf8(), QStringLiteral("UTF-8")},
        {"gbk.csv", QStringEncoder("GBK").encode(text), QStringLiteral("GB18030")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second encoding would find its barcodes present instead of good.
        Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet"));
        const QString path = WriteFile(QString::fromLatin1(c.name), c.bytes);
        const ImportSummary checked = CheckFile(path);
        EXPECT_EQ(checked.encoding, c.encoding);
        EXPECT_EQ(checked.rows, 2);
        EXPECT_EQ(checked.good, 2);
        EXPECT_EQ(checked.bad, 0);
        EXPECT_TRUE(checked.reportPath.isEmpty());
        EXPECT_TRUE(Stored().isEmpty()) << "a check stores nothing";
        EXPECT_EQ(ImportFile(path).good, 2);
        EXPECT_EQ(Stored(), (QStringList{first + QStringLiteral("|A001||红"),
                                         second + QStringLiteral("|A001||蓝")}));
    }
}

TEST_P(BarCodeImportTest, XlsxBarcodesInNumberCellsAreTheirExactDigitsAndRefusedWhenNotExact) {
    // 0690000000072 becomes the number 690000000072, one digit short of the rule's 13.
    const QString inNumber = Ean13(QStringLiteral("069000000007"));  // its leading zero is lost
    const QString path = Folder() + QStringLiteral("/book.xlsx");
    // Besides the short number, the sheet holds a date as a date cell and one as text, a missing
    // batch, and a 20-digit number that a double cannot hold exactly.
    Python(QStringLiteral(
               "import sys, datetime, openpyxl\n"
               "wb = openpyxl.Workbook(); ws = wb.active\n"
               "ws.append(['序号', '条形码', '存货编码', '批号', '生产日期'])\n"
               "ws.append([1, 'B001LOT1001', 'B001', 'LOT1', datetime.datetime(2024, 5, 6)])\n"
               "ws.append([2, int(sys.argv[2]), 'A001', None, '2024-05-07'])\n"
               "ws.append([3, 'B001LOT1002', 'B001', None, None])\n"
               "ws.append([4, 12345678901234567890, 'A001', None, None])\n"
               "wb.save(sys.argv[1])\n"),
           {path, inNumber});
    const ImportSummary checked = CheckFile(path);
    EXPECT_EQ(checked.encoding, QStringLiteral("XLSX"));
    EXPECT_EQ(checked.good, 3);
    EXPECT_EQ(checked.bad, 1);
    const QStringList report = SheetRows(checked.reportPath);
    ASSERT_EQ(report.size(), 2);
    // The sheet's row number, 5, comes first, then the row's own cells, of which 4 is its 序号.
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("5|4|1.234567890123457e+19|A001|")))
        << report[1].toStdString();
    EXPECT_TRUE(report[1].contains(QStringLiteral("不能确定它准确的每一位数字")))
        << report[1].toStdString();
    // B001LOT1002 has no batch cell, and its stored LOT1 comes out of the barcode.
    EXPECT_EQ(ImportFile(path).good, 3);
    // A number cell keeps no leading zeros: the rule's length puts them back.
    EXPECT_EQ(Stored(QStringLiteral("cBarCode, cBatch, dMDate")),
              (QStringList{inNumber + QStringLiteral("||2024-05-07"),
                           QStringLiteral("B001LOT1001|LOT1|2024-05-06"),
                           QStringLiteral("B001LOT1002|LOT1|")}));
}

// An 18-digit barcode typed into a number cell keeps only its first 15 digits: the zeros that
// follow them are not the barcode's, so the row is refused instead of stored with them.
TEST_P(BarCodeImportTest, ANumberCellOfMoreThanFifteenDigitsIsRefusedEvenWhenItEndsInZeros) {
    // C001 has no rule from SetUp; 3 and 15 characters make the 18 digits of this one.
    CreateRule(QStringLiteral("RN"), {{11, 3, QStringLiteral("690")}, {23, 15, {}}});
    Assign(QStringLiteral("RN"), RuleAssignment::kItem, QStringLiteral("C001"));
    const QString path = Folder() + QStringLiteral("/long.xlsx");
    // The second row gives 18 digits as text and is good, so the refusal of the first is owed to
    // its cell and not to the rule.
    Python(QStringLiteral("import sys, openpyxl\n"
                          "wb = openpyxl.Workbook(); ws = wb.active\n"
                          "ws.append(['条形码', '存货编码'])\n"
                          "ws.append([6.90123456789012e17, 'C001'])\n"
                          "ws.append(['690123456789012345', 'C001'])\n"
                          "wb.save(sys.argv[1])\n"),
           {path});
    const ImportSummary checked = CheckFile(path);
    EXPECT_EQ(checked.good, 1);
    EXPECT_EQ(checked.bad, 1);
    const QStringList report = SheetRows(checked.reportPath);
    ASSERT_EQ(report.size(), 2);
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("2|6.90123456789012e+17|C001|")))
        << report[1].toStdString();
    EXPECT_TRUE(report[1].contains(QStringLiteral("不能确定它准确的每一位数字")))
        << report[1].toStdString();
    EXPECT_EQ(ImportFile(path).good, 1);
    EXPECT_EQ(Stored(QStringLiteral("cBarCode")),
              QStringList{QStringLiteral("690123456789012345")});
}

// The same barcode twice, once as text and once in a number cell that lost its leading zero,
// in either order, is one barcode: one row is reported as a repeat of the other, one stored.
TEST_P(BarCodeImportTest, ABarcodeRepeatedAsTextAndAsANumberCellIsOneRepeatedBarcode) {
    const QString ean = Ean13(QStringLiteral("069000000003"));
    // With the number first, its 12 digits must be filled up before the text can match them.
    const std::pair<const char*, const char*> orders[] = {{"text", "number"}, {"number", "text"}};
    for (const auto& [first, second] : orders) {
        SCOPED_TRACE(first);
        Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet"));
        const QString path = Folder() + QStringLiteral("/twice-%1.xlsx").arg(first);
        // The words after the barcode choose the kind of each row's cell, text or int, in their
        // order.
        Python(QStringLiteral("import sys, openpyxl\n"
                              "wb = openpyxl.Workbook(); ws = wb.active\n"
                              "ws.append(['条形码', '存货编码'])\n"
                              "for kind in sys.argv[3:]:\n"
                              "    ws.append([sys.argv[2] if kind == 'text' else int(sys.argv[2]),"
                              " 'A001'])\n"
                              "wb.save(sys.argv[1])\n"),
               {path, ean, QString::fromLatin1(first), QString::fromLatin1(second)});
        const ImportSummary checked = CheckFile(path);
        EXPECT_EQ(checked.good, 1);
        EXPECT_EQ(checked.bad, 1);
        const QStringList report = SheetRows(checked.reportPath);
        ASSERT_EQ(report.size(), 2);
        EXPECT_TRUE(report[1].contains(QStringLiteral("重复"))) << report[1].toStdString();
        EXPECT_EQ(ImportFile(path).good, 1);
        // The stored barcode has its leading zero whichever row came first.
        EXPECT_EQ(Stored(QStringLiteral("cBarCode")), QStringList{ean});
    }
}

// A row without shelf life or expiry takes the stock item's shelf life (A001: 365 days) and
// the expiry it gives, as entry does; a shelf life the row gives stays.
TEST_P(BarCodeImportTest, WhatARowLeavesBlankFollowsFromTheStockItemAsOnEntry) {
    const QString first = Ean13(QStringLiteral("069000000011"));
    const QString second = Ean13(QStringLiteral("069000000012"));
    const QString path = WriteFile(
        QStringLiteral("dates.csv"),
        QStringLiteral(
            "条形码,存货编码,生产日期,保质期天数\n%1,A001,2024-05-07,\n%2,A001,2024-05-07,30\n")
            .arg(first, second)
            .toUtf8());
    EXPECT_EQ(ImportFile(path).good, 2);
    // From 2024-05-07, 365 days lead to 2025-05-07, as no 29 February lies between, and 30 days to
    // 2024-06-06.
    EXPECT_EQ(Stored(QStringLiteral("cBarCode, iMassDate, dVDate")),
              (QStringList{first + QStringLiteral("|365|2025-05-07"),
                           second + QStringLiteral("|30|2024-06-06")}));
}

TEST_P(BarCodeImportTest, EveryKindOfBadRowIsReportedWithItsNumberValuesAndReasonAndLeftOut) {
    // The header is row 1, so the first barcode is row 2, as the marks beside the rows count.
    const QString header = QStringLiteral("条形码,存货编码,批号,供应商编码,生产日期\n");
    // Stored before: one the file gives again with the same values, one with other values.
    ImportFile(WriteFile(
        QStringLiteral("before.csv"),
        (header + QStringLiteral("B001LOT1006,B001,,V1,\nB001LOT1007,B001,,V1,\n")).toUtf8()));
    const QString goodEan = Ean13(QStringLiteral("069000000001"));
    // Raises the right check digit by one, 9 turning to 0: for this barcode 0 becomes 1.
    const QString wrongCheck =
        goodEan.left(12) + QChar(u'0' + (goodEan.back().digitValue() + 1) % 10);
    // B001LOT10011 has 12 characters where the rule takes 11; B001LOT1004 holds LOT1, against the
    // LOT2 in its batch cell.
    const QString rows = QStringLiteral(
                             "B001LOT1001,B001,LOT1,,\n"        // 2 good
                             ",B001,,,\n"                       // 3
                             "6.9E+12,A001,,,\n"                // 4
                             "B001LOT1001,B001,,,\n"            // 5
                             "X1,NOPE,,,\n"                     // 6
                             "A0020001,A002,,,\n"               // 7
                             "C001X,C001,,,\n"                  // 8
                             "B001LOT10011,B001,,,\n"           // 9
                             "%1,A001,,,\n"                     // 10
                             "B001LOT1003,B001,,V9,\n"          // 11
                             "B001LOT1004,B001,LOT2,,\n"        // 12
                             "B001LOT1005,B001,,,2024-13-45\n"  // 13
                             "B001LOT1006,B001,,V'2,\n"         // 14
                             "B001LOT1007,B001,,V1,\n")         // 15 present
                             .arg(wrongCheck);
    const QString path = WriteFile(QStringLiteral("bad.csv"), (header + rows).toUtf8());
    const ImportSummary checked = CheckFile(path);
    // The 14 rows fall into 1 good, 1 present and 12 bad. The present row is neither stored again
    // nor reported.
    EXPECT_EQ(checked.rows, 14);
    EXPECT_EQ(checked.good, 1);
    EXPECT_EQ(checked.present, 1);
    EXPECT_EQ(checked.bad, 12);
    const QStringList report = SheetRows(checked.reportPath);
    ASSERT_EQ(report.size(), 13);
    EXPECT_EQ(report[0], QStringLiteral("行号|条形码|存货编码|批号|供应商编码|生产日期|原因"));
    // Each pair is how the report line begins, row number and original cells, and a piece of its
    // reason.
    const std::pair<QString, QString> expected[] = {
        {QStringLiteral("3||B001|||"), QStringLiteral("条形码不能为空")},
        {QStringLiteral("4|6.9E+12|A001|||"), QStringLiteral("科学计数法")},
        {QStringLiteral("5|B001LOT1001|B001|||"), QStringLiteral("与第2行重复")},
        {QStringLiteral("6|X1|NOPE|||"), QStringLiteral("存货'NOPE'不存在")},
        {QStringLiteral("7|A0020001|A002|||"), QStringLiteral("已经停用")},
        {QStringLiteral("8|C001X|C001|||"), QStringLiteral("没有设置相关的条码编码规则")},
        {QStringLiteral("9|B001LOT10011|B001|||"), QStringLiteral("长度")},
        {QStringLiteral("10|%1|A001|||").arg(wrongCheck), QStringLiteral("校验")},
        {QStringLiteral("11|B001LOT1003|B001||V9|"), QStringLiteral("'V9'不存在")},
        {QStringLiteral("12|B001LOT1004|B001|LOT2||"),
         QStringLiteral("批号'LOT2'与条形码中的'LOT1'不一致")},
        {QStringLiteral("13|B001LOT1005|B001|||2024-13-45"), QStringLiteral("不是正确的日期值")},
        {QStringLiteral("14|B001LOT1006|B001||V'2|"),
         QStringLiteral("已经存在，供应商编码与文件中的不同")},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const QString& line = report[qsizetype(i) + 1];
        EXPECT_TRUE(line.startsWith(expected[i].first + u'|')) << line.toStdString();
        EXPECT_TRUE(line.contains(expected[i].second)) << line.toStdString();
    }
    // The import reaches the same counts by itself and stores the good row in spite of the bad
    // ones.
    const ImportSummary imported = ImportFile(path);
    EXPECT_EQ(imported.good, 1);
    EXPECT_EQ(imported.bad, 12);
    // B001LOT1006 keeps V1: the row with another vendor changed nothing.
    EXPECT_EQ(Stored(QStringLiteral("cBarCode, cVenCode")),
              (QStringList{QStringLiteral("B001LOT1001|"), QStringLiteral("B001LOT1006|V1"),
                           QStringLiteral("B001LOT1007|V1")}));
}

TEST_P(BarCodeImportTest, ImportingTheSameFileAgainAddsNothingAndACancelKeepsTheStoredChunks) {
    // The columns stand in the other order here, so they have to be found by their names.
    QString text = QStringLiteral("存货编码,条形码\n");
    constexpr int kRows = 1200;
    // Pads the number to nine digits: 1 gives 069000000001 before the check digit.
    for (int i = 1; i <= kRows; ++i)
        text += QStringLiteral("A001,%1\n")
                    .arg(Ean13(QStringLiteral("069%1").arg(i, 9, 10, QChar(u'0'))));
    const QString path = WriteFile(QStringLiteral("many.csv"), text.toUtf8());
    int told = 0;
    // Returning false asks for the stop; told shows that no further report comes after it.
    const ImportSummary stopped = ImportFile(path, [&](qint64 rows) {
        ++told;
        return false;  // the user cancels at the first report of progress
    });
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(stopped.cancelled);
    const int kept =
        tessarin::test::CountRows(Db(), QStringLiteral("SELECT 1 FROM InventoryBarCodeSet"));
    // What was counted good is stored although the import was stopped; the bounds below make sure
    // that this was neither nothing nor the whole file.
    EXPECT_EQ(kept, stopped.good);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kRows);

    const ImportSummary rest = ImportFile(path);
    EXPECT_FALSE(rest.cancelled);
    // The rows kept from the stopped run are found present, so the import can take up where it
    // ended.
    EXPECT_EQ(rest.present, kept);
    EXPECT_EQ(rest.good, kRows - kept);
    const ImportSummary again = ImportFile(path);
    EXPECT_EQ(again.good, 0);
    EXPECT_EQ(again.present, kRows);
    EXPECT_EQ(again.bad, 0);
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT 1 FROM InventoryBarCodeSet")),
              kRows);
    // The serials taken by the import are not given again by the next generated barcode.
    BarCodeData data;
    data.cInvCode = QStringLiteral("A001");
    const auto created = Create(*Rules().AssignmentOf(QStringLiteral("A001")), data);
    // The import ended with serial 1200, so the next is 1201 and the barcode 0690000012013.
    EXPECT_EQ(created->barCode, Ean13(QStringLiteral("069%1").arg(kRows + 1, 9, 10, QChar(u'0'))));
}

TEST_P(BarCodeImportTest, BarcodesWithQuotesBackslashesAndCommasAreFoundAgainWhenImportedTwice) {
    // Doubled quotes stand for one: the barcodes are B001"\,1001 and B001{},'001, 11 characters
    // each, with the batches "\,1 and {},' in the middle.
    const QString path =
        WriteFile(QStringLiteral("marks.csv"),
                  QByteArray("条形码,存货编码\n\"B001\"\"\\,1001\",B001\n\"B001{},'001\",B001\n"));
    EXPECT_EQ(ImportFile(path).good, 2);
    // The marks have to come through the lookup of stored barcodes unchanged: one that did not
    // match would not be counted as present.
    const ImportSummary again = ImportFile(path);
    EXPECT_EQ(again.present, 2);
    EXPECT_EQ(again.good, 0);
    EXPECT_EQ(
        Stored(QStringLiteral("cBarCode, cBatch")),
        (QStringList{QStringLiteral("B001\"\\,1001|\"\\,1"), QStringLiteral("B001{},'001|{},'")}));
}

TEST_P(BarCodeImportTest, AFileWithoutTheBarcodeOrStockColumnIsRefusedWhole) {
    // The header says 条码 where 条形码 is wanted, and the near name is not accepted.
    const QString path =
        WriteFile(QStringLiteral("nocolumn.csv"), QByteArray("条码,存货编码\nB001LOT1001,B001\n"));
    EXPECT_TRUE(RefusalOf([&] { CheckFile(path); }).contains(QStringLiteral("没有“条形码”列")));
    // This workbook was never written, so reading it fails.
    EXPECT_TRUE(RefusalOf([&] {
                    CheckFile(Folder() + QStringLiteral("/none.xlsx"));
                }).contains(QStringLiteral("不能读取工作簿")));
}

// A file without a single filled row names no row that lacks the columns: it says it is empty.
TEST_P(BarCodeImportTest, AnEmptyFileIsRefusedAsEmpty) {
    const QString empty = QStringLiteral("文件“%1”中没有任何内容：第一行应是条码列表的栏目名称");
    // A row of empty cells and a blank line: neither counts as filled.
    const QString csv = WriteFile(QStringLiteral("empty.csv"), QByteArray(",,\n\n"));
    EXPECT_EQ(RefusalOf([&] { CheckFile(csv); }), empty.arg(csv));
    const QString xlsx = Folder() + QStringLiteral("/empty.xlsx");
    // A workbook fresh from openpyxl has one sheet without filled cells.
    Python(QStringLiteral("import sys, openpyxl\nopenpyxl.Workbook().save(sys.argv[1])\n"), {xlsx});
    EXPECT_EQ(RefusalOf([&] { CheckFile(xlsx); }), empty.arg(xlsx));
}

}  // namespace
}  // namespace tessarin::ormalind::test
