/*
 * Checks that printing, previewing and exporting each load the data and style into the bound print
 * control before starting their own operation. A fixture supplies the grid, the recording control
 * and the printer, but binds nothing, so a test can also run the operations unbound. What reached
 * the control is then read from the recorder.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "RecordingPrintControl.h"
#include "controls/Control.h"
#include "controls/Grid.h"
#include "print/clsPrintItf.h"

using tessarin::clsPrintItf;
using tessarin::testing::RecordingPrintControl;

namespace {

struct PrintOperations : ::testing::Test {
    tessarin::controls::Grid grid{QStringLiteral("sgList")};
    RecordingPrintControl prt;
    clsPrintItf printer;

    PrintOperations() {
        grid.SetCols(3);
        grid.SetRows(2);
        grid.SetColWidth(1, 0);
        printer.PrintDate = QDate(2024, 3, 5);
    }
};

TEST_F(PrintOperations, EachOutputLoadsBothDocumentsThenRunsItsOperation) {
    printer.BindControls(nullptr, &grid, &prt, nullptr);
    struct Case {
        void (clsPrintItf::*operation)();
        const char* last;
    } cases[] = {{&clsPrintItf::Doprint, "PrintDocument"},
                 {&clsPrintItf::Preview, "PreviewDocument"},
                 {&clsPrintItf::ExportToFile, "ExportDocument"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        // The recorder is shared by the cases, so without this the second case would also see the
        // first one's two calls.
        prt.calls.clear();
        (printer.*c.operation)();
        EXPECT_EQ(prt.calls,
                  (QStringList{QStringLiteral("LoadDocument"), QString::fromLatin1(c.last)}));
        EXPECT_EQ(prt.data, printer.Data());
        EXPECT_EQ(prt.style, printer.Style());
        EXPECT_FALSE(prt.dataIsFile);
        EXPECT_FALSE(prt.styleIsFile);
        EXPECT_EQ(prt.loadReserved, QString());
    }
    // Checked after the loop because only the last case, the export, sets these fields.
    EXPECT_EQ(prt.exportKind, 0);
    EXPECT_EQ(prt.typeList, QStringLiteral("10,10"));
    EXPECT_EQ(prt.sizeList, QStringLiteral("100,100"));
    EXPECT_EQ(prt.headerText, QString());
    EXPECT_EQ(prt.exportReserved, QString());
}

TEST_F(PrintOperations, NothingHappensWithoutAPrintControl) {
    printer.Doprint();
    printer.Preview();
    printer.ExportToFile();
    printer.BindControls(nullptr, &grid, &prt, nullptr);
    // Were the first control kept, the two operations below would record calls in prt.
    printer.BindControls(nullptr, &grid, nullptr, nullptr);  // a second binding replaces all
    printer.Doprint();
    printer.ExportToFile();
    EXPECT_TRUE(prt.calls.isEmpty());
}

}  // namespace
