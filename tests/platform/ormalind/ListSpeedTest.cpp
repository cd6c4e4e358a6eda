/*
 * Checks BarCodeTable, which reads a whole query result at once, against the recordset that the
 * same connection gives for the same SQL. MixedRows supplies values of very different sizes, and
 * every text is compared cell by cell on each backend. Further tests cover access outside the
 * rows, an empty result and statements that must be refused. Read takes the connection, the SQL
 * and the list of tables the SQL may read.
 */
#include <gtest/gtest.h>

#include "RefusalOf.h"
#include "db/Connection.h"
#include "ormalind/BarCodeTable.h"
#include "support/Backends.h"

namespace tessarin::ormalind::test {
namespace {

// The tables of the barcode list, which its conditions may read.
const QStringList kListTables = {"InventoryBarCodeSet", "Inventory", "RuleAssign"};

using BarCodeTableRead = tessarin::test::BackendTest;
TESSARIN_INSTANTIATE_BACKENDS(BarCodeTableRead);

// Rows with a null, an empty text, numbers, Chinese text, a field of several hundred bytes and
// a row longer than 64 KiB between ordinary rows.
QString MixedRows() {
    // The character takes three bytes in UTF-8, so this field has 900 bytes but 300 characters.
    const QString wide = QString(300, u'条');
    const QString huge = QString(70000, u'a');
    // ORDER BY fixes the row order, which the row-by-row comparison depends on. The doubled quote
    // in O''B stands for a single one in the value.
    return QStringLiteral(
               "SELECT n, code, note, blank, price, body FROM ("
               "SELECT 1 AS n, 'A001' AS code, NULL AS note, '' AS blank, 1.5 AS price, '%1' AS "
               "body UNION ALL SELECT 2, '条码', 'O''B', '', 20.0, '%2' UNION ALL SELECT 3, "
               "'B001', 'x', '', NULL, 'b') t ORDER BY n")
        .arg(wide, huge);
}

TEST_P(BarCodeTableRead, HoldsTheTextsTheRecordsetGives) {
    // The table list is empty because the query builds its rows from constants and reads no table.
    const BarCodeTable table = BarCodeTable::Read(Db(), MixedRows(), {});
    ASSERT_EQ(table.RowCount(), 3);
    ASSERT_EQ(table.FieldCount(), 6);
    int row = 0;
    for (auto rs = Db().Query(MixedRows()); !rs->Eof(); rs->MoveNext(), ++row) {
        ASSERT_LT(row, table.RowCount());
        for (int i = 0; i < rs->FieldCount(); ++i) {
            // Names are compared in lower case, so a difference in letter case between the two
            // readers does not matter.
            EXPECT_EQ(table.FieldName(i).toLower(), rs->FieldName(i).toLower());
            EXPECT_EQ(table.Text(row, i), rs->Value(i).toString())
                << row << ' ' << rs->FieldName(i).toStdString();
        }
    }
    // Together with the check inside the loop this shows that neither side has more rows than the
    // other.
    EXPECT_EQ(row, 3);
    // The lookup ignores case: BODY finds the column selected as body.
    const int body = table.IndexOf(QStringLiteral("BODY"));
    EXPECT_EQ(table.Text(0, body), QString(300, u'条'));
    EXPECT_EQ(table.Text(1, body).size(), 70000);
    EXPECT_EQ(table.Text(1, table.IndexOf(QStringLiteral("note"))), QStringLiteral("O'B"));
    EXPECT_EQ(table.Text(2, body), QStringLiteral("b"));
    EXPECT_TRUE(table.Text(0, table.IndexOf(QStringLiteral("note"))).isEmpty());
}

TEST_P(BarCodeTableRead, GivesEmptyTextOutsideTheRowsAndKeepsNamesOfAnEmptyResult) {
    const BarCodeTable table = BarCodeTable::Read(Db(), MixedRows(), {});
    // Rows run from 0 to 2 and fields from 0 to 5, so 3 and 6 are the first indexes past the end.
    // An unknown name gives -1.
    EXPECT_EQ(table.Text(3, 0), QString());
    EXPECT_EQ(table.Text(-1, 0), QString());
    EXPECT_EQ(table.Text(0, 6), QString());
    EXPECT_EQ(table.IndexOf(QStringLiteral("missing")), -1);
    // The condition is never true, so only the column names can come through.
    const BarCodeTable empty = BarCodeTable::Read(
        Db(), QStringLiteral("SELECT cBarCode, cInvCode FROM InventoryBarCodeSet WHERE 1 = 0"),
        kListTables);
    EXPECT_EQ(empty.RowCount(), 0);
    EXPECT_EQ(empty.FieldCount(), 2);
    EXPECT_EQ(empty.IndexOf(QStringLiteral("cinvcode")), 1);
}

TEST_P(BarCodeTableRead, RefusesAnythingButOneReadOnlyStatement) {
    // The second text begins with a valid SELECT, so looking at the first word alone would not be
    // enough.
    const QString attempts[] = {
        QStringLiteral("DELETE FROM InventoryBarCodeSet"),
        QStringLiteral("SELECT 1; DELETE FROM InventoryBarCodeSet"),
        QStringLiteral("UPDATE InventoryBarCodeSet SET bAbandon = 1"),
    };
    for (const QString& sql : attempts)
        EXPECT_EQ(RefusalOf([&] { BarCodeTable::Read(Db(), sql, kListTables); }),
                  QStringLiteral("只能执行一条只读查询语句"))
            << sql.toStdString();
}

}  // namespace
}  // namespace tessarin::ormalind::test
