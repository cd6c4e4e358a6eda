// A barcode list loaded into a grid from the compact list table, as the barcode list shows it.
#include <gtest/gtest.h>

#include "common/ListTableRows.h"
#include "controls/Grid.h"
#include "db/DemoAccount.h"
#include "db/Schema.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/ServiceRoot.h"
#include "support/Backends.h"
#include "support/QtPrinters.h"

namespace tessarin::test {
namespace {

using controls::kNoField;

// Each test starts with 40 demo barcodes and a service root opened on the same database.
class ListTableRowsTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The order matters: the reference data and the barcodes are in place before the root is
        // initialised on the connection.
        db::CreateDemoReferenceData(Db());
        ormalind::CreateDemoBarcodes(Db(), 40, {});
        root.Init(QDate(2024, 6, 15), Db());
    }

    ormalind::ServiceRoot root;
};
TESSARIN_INSTANTIATE_BACKENDS(ListTableRowsTest);

// Columns: row number, barcode, stock code, 是/否 of bAbandon, a constant, and one left empty.
TEST_P(ListTableRowsTest, GridShowsTheListTrimmedWithDerivedColumns) {
    // Each call on rows answers a column index, and the map puts them in grid order. The field
    // name "cbarcode" is given in lower case, so the lookup must ignore case.
    auto rows = std::make_shared<ListTableRows>(root.GetBarCodeSetManager()->ListTable());
    const std::vector<int> map = {
        rows->AddRowNumber(),
        rows->Field(QStringLiteral("cbarcode")),
        rows->Field(QStringLiteral("cInvCode")),
        rows->AddMapped(rows->Field(QStringLiteral("bAbandon")),
                        [](const QString& v) {
                            return v == QStringLiteral("1") ? QStringLiteral("是")
                                                            : QStringLiteral("否");
                        }),
        rows->AddConstant(QStringLiteral("1")),
        rows->Field(QStringLiteral("noSuchField")),
    };
    // An unknown field name raises nothing; it answers kNoField, and the grid shows that column
    // empty.
    EXPECT_EQ(map.back(), kNoField);
    controls::Grid grid;
    grid.SetCols(6);
    // Only the header exists before loading, so the rows counted below come from LoadRows.
    grid.SetRows(1);
    grid.LoadRows(rows, map);

    // A second reading in the same order gives the expected values for the grid.
    auto rs = root.GetBarCodeSetManager()->List();
    int row = 1;
    int retired = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++row) {
        ASSERT_LT(row, grid.Rows());
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row));
        EXPECT_EQ(grid.TextMatrix(row, 1), rs->Value(0).toString().trimmed());
        EXPECT_EQ(grid.TextMatrix(row, 2), rs->Value(1).toString().trimmed());
        // The index from the list table is used on this recordset too, so both must have their
        // fields in the same order.
        const bool abandoned = rs->Value(rows->Field(QStringLiteral("bAbandon"))).toInt() == 1;
        retired += abandoned;
        EXPECT_EQ(grid.TextMatrix(row, 3), abandoned ? QStringLiteral("是") : QStringLiteral("否"));
        EXPECT_EQ(grid.TextMatrix(row, 4), QStringLiteral("1"));
        EXPECT_EQ(grid.TextMatrix(row, 5), QString());
    }
    EXPECT_EQ(row, grid.Rows());
    // 40 barcodes, with row starting at 1 for the header.
    EXPECT_EQ(row, 41);
    // Makes sure that 是 was really compared at least once.
    EXPECT_GT(retired, 0);
}

}  // namespace
}  // namespace tessarin::test
