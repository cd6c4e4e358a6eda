// The barcode list exported through its 输出 button in real windows, and the workbook imported
// into a fresh account of each backend.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Recordset.h"
#include "db/Schema.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "ormalind/BarCodeImport.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/ServiceRoot.h"
#include "support/Backends.h"
#include "support/QtPrinters.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

// Every field of every barcode the list shows, one text per barcode.
QStringList ListRows(db::Connection& connection) {
    // The root gets the demo login date instead of today's, so both accounts are listed under the
    // same date whenever the test runs.
    ormalind::ServiceRoot root;
    root.Init(QDate::fromString(db::demo::kLoginDate, Qt::ISODate), connection);
    QStringList rows;
    for (auto rs = root.GetBarCodeSetManager()->List(); !rs->Eof(); rs->MoveNext()) {
        QStringList fields;
        // Joining the fields turns a difference in any column into a difference of the row's text.
        // The rows keep the order of List(), so the comparison at the end covers the order too.
        for (int i = 0; i < rs->FieldCount(); ++i) fields << rs->Value(i).toString();
        rows << fields.join(u'|');
    }
    return rows;
}

class ListExportImport : public ::testing::TestWithParam<TestBackend> {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    // Made without GetParam(): the backend parameter goes only to the fresh account that takes the
    // import.
    DemoSession session;
};
TESSARIN_INSTANTIATE_BACKENDS(ListExportImport);

TEST_P(ListExportImport, TheExportedListImportsIntoAFreshAccountAsTheSameRows) {
    QDir().mkpath(session.OutputFolder());
    const QString workbook = session.OutputFolder() + QStringLiteral("/条码清单.xlsx");
    // Set before the list is opened. It closes the window itself after the export, so the workbook
    // can be checked once ShowBarCodeManageWindow has returned.
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        ExportThroughOutputButton(&list, workbook);
        QTest::keyClick(&list, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    ASSERT_TRUE(QFileInfo(workbook).isFile()) << "the list was not exported";
    const QStringList exported = ListRows(session.Connection());
    ASSERT_EQ(exported.size(), DemoSession::kBarcodes);

    // The fresh account: the same reference data, rules and assignments, no barcode.
    ScratchDatabase fresh(GetParam());
    auto account = db::Connection::Open(fresh.Location(), db::OpenMode::CreateIfMissing);
    // The order counts: the schema first, then the reference data that goes into its tables, then
    // the barcode step, whose 0 leaves the list empty.
    db::Migrate(*account);
    db::CreateDemoReferenceData(*account);
    ormalind::CreateDemoBarcodes(*account, 0, {});
    {
        ormalind::ServiceRoot root;
        root.Init(QDate::fromString(db::demo::kLoginDate, Qt::ISODate), *account);
        ormalind::BarCodeImport import(root, workbook);
        const auto checked = import.Check(session.OutputFolder() + QStringLiteral("/报告.xlsx"));
        // gtest evaluates the streamed text only on failure, so Python runs only then and prints
        // up to six rows of the report's first sheet.
        EXPECT_EQ(checked.bad, 0)
            << checked.Text(false).toStdString() << '\n'
            << CommandOutput(
                   QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, openpyxl\n"
                                   "for row in openpyxl.load_workbook(sys.argv[1])"
                                   ".worksheets[0].iter_rows(max_row=6, values_only=True):"
                                   " print(row)\n"),
                    checked.reportPath})
                   .toStdString();
        EXPECT_EQ(checked.good, DemoSession::kBarcodes);
        // Import() runs on the workbook already checked; both steps must count as many good rows
        // as the list exported.
        EXPECT_EQ(import.Import().good, DemoSession::kBarcodes);
    }
    EXPECT_EQ(ListRows(*account), exported);
}

}  // namespace
}  // namespace tessarin::test
