#include "barcodes/ShownColumns.h"

#include "barcodes/frmTitle.h"
#include "common/ComponentContext.h"

namespace tessarin {

namespace {
constexpr int kNarrowestShownWidth = 50;  // a column shown again is at least this wide
constexpr int kRestoredWidth = 500;       // ... or else this wide
}  // namespace

void ChooseShownColumns(ComponentContext& context, clsColumnSet& columnSet, controls::Grid& grid) {
    frmTitle& dialog = context.TheDialog<frmTitle>();
    dialog.lstTitle.Clear();
    for (const auto& column : columnSet.Columns()) {
        if (!column->IsSearchable()) continue;
        dialog.lstTitle.AddItem(column->caption, column->Index);
        dialog.lstTitle.SetSelected(dialog.lstTitle.ListCount() - 1, column->visible);
    }
    dialog.Caption = QStringLiteral("选择栏目");
    // The dialog goes whether it was accepted or not, so the next use starts afresh.
    struct UnloadAfterUse {
        frmTitle& form;
        ~UnloadAfterUse() { form.Unload(); }
    } unloadAfterUse{dialog};
    dialog.ShowModal();
    if (!dialog.Changed()) return;
    for (int entry = 0; entry < dialog.lstTitle.ListCount(); ++entry) {
        const auto column = columnSet.ColumnByIndex(dialog.lstTitle.ItemData(entry));
        if (!column) continue;
        const bool selected = dialog.lstTitle.Selected(entry);
        if (column->visible && !selected) {
            grid.SetColWidth(column->Index, 0);
            column->visible = false;
        } else if (!column->visible && selected) {
            column->visible = true;
            if (column->width < kNarrowestShownWidth) column->width = kRestoredWidth;
            grid.SetColWidth(column->Index, column->width);
        }
    }
}

}  // namespace tessarin
