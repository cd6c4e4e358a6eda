/*
 * Drives the barcode list while its blocking call runs, then lets a test compare what the grid
 * shows with what the database holds. The service root and the stored count use the session's
 * connection, while the list opens with the session's login.
 */
#include "support/gui/ScanWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "host/StandInLogin.h"

namespace tessarin::test {

// The session is declared ahead of the root, so its connection exists by the time Init needs it.
ScanWindow::ScanWindow(TestBackend backend) : session(backend) {
    root.Init(QDate::fromString(db::demo::kLoginDate, Qt::ISODate), session.Connection());
}

ScanWindow::~ScanWindow() {
    root.Terminate();
}

void ScanWindow::InTheList(
    const std::function<void(gui::FormView&, gui::GridView*, int before)>& script) {
    // Registered before the list opens, because the call that shows it returns only once the
    // script has closed it.
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        // Taken before any scan, so rows appended by the script start at this index.
        const int before = grid->Model().Rows();
        ClickCell(grid, 1, kScanBarCodeCol);  // the grid takes the focus, as a click gives it
        script(list, grid, before);
    });
    component.ShowBarCodeManageWindow(session.Login());
}

ShownRows ScanWindow::RowsOf(const gui::GridView& grid, int from, int count) {
    ShownRows rows;
    // With 10 rows, from 8 and count 5, end is 10 and rows 8 and 9 are read; a from past the end
    // gives empty lists.
    const int end = count < 0 ? grid.Model().Rows() : std::min(grid.Model().Rows(), from + count);
    for (int r = from; r < end; ++r) {
        rows.barCodes << grid.Model().TextMatrix(r, kScanBarCodeCol);
        rows.stockCodes << grid.Model().TextMatrix(r, kScanInvCodeCol);
        rows.states << grid.Model().TextMatrix(r, kScanStateCol);
        rows.notes << grid.Model().RowNote(r);
    }
    return rows;
}

int ScanWindow::CountStored(const QStringList& ruleIds) {
    // Each id is queried in turn, so an id listed twice is counted twice.
    int count = 0;
    for (const QString& id : ruleIds)
        count +=
            session.Connection()
                .Query(QStringLiteral("SELECT COUNT(*) FROM InventoryBarCodeSet WHERE cRuleId = ?"),
                       {id})
                ->Value(0)
                .toInt();
    return count;
}

}  // namespace tessarin::test
