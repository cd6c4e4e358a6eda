// The barcode list's 输出 menu: the list to a file, labels of the listed or the marked rows,
// and the label templates.
#include "barcodes/frmInventoryBarCodeList.h"
#include "common/host/LoginSession.h"
#include "ormalind/BarCodeListPages.h"

namespace tessarin {

ToolbarEntry frmInventoryBarCodeList::OutputWithLabels() {
    ToolbarEntry output = OutputButton();
    output.menu = {
        {"mnuExport", u"输出到文件…", [this] { Dispatch(FrameButton::Output); }},
        {"mnuLabels", u"打印标签…", [this] { PrintLabels(); }},
        {"mnuLabelTemplates", u"标签模板…", [this] { ShowLabelTemplates(); }},
    };
    return output;
}

namespace {

// The list's places of the barcodes marked in pick mode, in list order: the list is read
// through once, a page at a time, until every mark is found.
std::vector<int> MarkedPlaces(const ormalind::TextRows& rows,
                              const barcodes::PickedBarCodes& picked) {
    std::vector<int> places;
    const int barCode = rows.IndexOf(QStringLiteral("cbarcode"));
    for (int place = 0; place < rows.RowCount() && int(places.size()) < picked.Count(); ++place)
        if (picked.IsPicked(rows.Text(place, barCode))) places.push_back(place);
    return places;
}

}  // namespace

void frmInventoryBarCodeList::PrintLabels() {
    if (!recordset) return;
    // Every row of the list may be printed: it is counted to its end first, the grid showing
    // every row counted.
    VisitListRows([](int, const controls::GridCells::RowTexts&) { return false; });
    ListLabels list;
    list.rows = recordset;
    if (bRef) list.marked = MarkedPlaces(*recordset, picked);
    list.current = CurrentDataRow() - sgBarCodes.FixedRows();
    list.printControl = prt.get();
    list.serviceRoot = serviceRoot.get();
    otherWindows.PrintLabels(*login, list);
}

void frmInventoryBarCodeList::ShowLabelTemplates() {
    ListLabels list;
    list.rows = recordset;
    list.current = recordset ? CurrentDataRow() - sgBarCodes.FixedRows() : -1;
    list.printControl = prt.get();
    list.serviceRoot = serviceRoot.get();
    otherWindows.ShowLabelTemplates(*login, list);
}

}  // namespace tessarin
