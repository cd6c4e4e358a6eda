#pragma once

// What a test that scans into the barcode list's real window starts from: the desktop's Ui, a
// demo account on one backend with its barcode server, the list opened with its grid focused,
// and the rows read back as the list shows them.

#include <QString>
#include <QStringList>
#include <functional>

#include "common/Ui.h"
#include "gui/QtUi.h"
#include "ormalind/ServiceRoot.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::gui {
class GridView;
}

namespace tessarin::test {

// The barcode list's columns that scanning fills.
inline constexpr int kScanBarCodeCol = 1;
inline constexpr int kScanInvCodeCol = 2;
inline constexpr int kScanStateCol = 28;

// What the list shows of its rows from one row on.
struct ShownRows {
    QStringList barCodes, stockCodes, states, notes;
};

class ScanWindow {
public:
    explicit ScanWindow(TestBackend backend = TestBackend::SQLite);
    ~ScanWindow();

    // Opens the barcode list through the entry class, clicks its first barcode cell as a user
    // does and runs the script inside it with the count of rows it opened with; the script
    // closes the list.
    void InTheList(const std::function<void(gui::FormView&, gui::GridView*, int before)>& script);
    // At most `count` rows from `from` on; all of them when count is -1.
    static ShownRows RowsOf(const gui::GridView& grid, int from, int count = -1);
    // How many barcodes of the rules are stored.
    int CountStored(const QStringList& ruleIds);

    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    ormalind::ServiceRoot root;
};

}  // namespace tessarin::test
