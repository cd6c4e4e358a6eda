#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "barcodes/BarCodeComposer.h"
#include "controls/Grid.h"
#include "controls/HeaderItems.h"
#include "controls/PlainControls.h"
#include "frame/EditMode.h"
#include "frame/FramedForm.h"

namespace tessarin {

// The barcode entry window's own toolbar buttons.
enum class BarCodeEntryButton { Add, Save, Cancel, Batch };

// The barcode entry window ("生成条形码"): one barcode of one stock item generated (mode 1)
// or changed (mode 2). The stock item's code and name above, the rule's name and content and
// a one-row grid below: one input column per rule item that takes a value, then one column
// per segment as the server composed it.
//
// The opener calls InitForm, shows the window modally, and calls ExitForm after it closed. In
// mode 2 every save updates the BarCodeSet the opener handed over.
class frmInventoryBarCode : public FramedWindow<BarCodeEntryButton> {
public:
    explicit frmInventoryBarCode(ComponentContext& context);
    ~frmInventoryBarCode() override;

    // New: barCodeSet may be none; Modify needs it ("barCodeSet cannot be nothing").
    // Errors reach the caller.
    void InitForm(LoginSession& login, EditMode mode,
                  std::shared_ptr<ormalind::BarCodeSet> barCodeSet = {});
    void InitControl() {}
    // The grid's data row from the values and segments, and back.
    void LoadData();
    void UpdateData();

    // The current mode: New (generate) or Modify; a save always leaves Modify.
    EditMode mode() const { return composer.mode; }
    // The stored barcode being changed: the opener's in mode 2, else the last one created.
    const std::shared_ptr<ormalind::BarCodeSet>& barCodeSet() const { return composer.barCodeSet; }

    // Index 0 the stock code (with a pick button), index 1 its name (display only).
    controls::HeaderItems headItems{QStringLiteral("headItems")};
    // Label1 "条码规则" (the frame's) and Label3 "规则内容" caption the rule's name and content.
    controls::Label Label2{QStringLiteral("Label2")};
    controls::Label Label3{QStringLiteral("Label3")};
    controls::Label Label4{QStringLiteral("Label4")};
    controls::Grid sgBarCode{QStringLiteral("sgBarCode")};
    // Under the grid: the whole barcode the values make, or what the last save stored.
    controls::Label lblStatus{QStringLiteral("lblStatus")};
    // Not shown: what the print document reads.
    controls::Grid sgPrint{QStringLiteral("sgPrint")};
    std::array<controls::TextBox, 2> Text1;
    std::array<controls::Label, 2> Label5;

    // The barcode being edited: stock item, rule, values, segments, changed flag.
    barcodes::BarCodeComposer composer;
    std::int16_t inputCount = 0;
    bool hasWarehouseInput = false;

    void BuildColumns();
    void ResetGrid();
    void SetCellReadOnly();
    void ShowWholeBarCode();
    // Makes the first cell that takes typing, a value or an editable segment, the current one,
    // unless a cell of the barcode is current already.
    void MoveToFirstInput();
    void UpdateToolbar();
    void NewBarCode();
    void FillPrintGrid();
    void SaveBarCode();
    void CancelEdit();
    // "批量生成": many barcodes of the values shown, each with the next serial number.
    void GenerateMany();
    // The stock item with the code, or none when it does not exist or the user may not see it.
    std::optional<InventoryRecord> LoadInventory(const QString& code);
    void PickInventory();

protected:
    void LoadWindow() override;
    void BindPrint() override;
    void PreparePrint() override;
    void ReleaseCollections() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Resize() override;

private:
    void LayoutDesign();
    void LayoutLowerPanel();
    void WireEvents();

    // Shows the rule (or none): labels, columns, toolbar.
    void SetRule();
    void ShowInventory();
    // Takes the stock item whose code the box holds, and starts its first barcode.
    void ValidateStockCode();
    void StartBarCodeOf(std::optional<InventoryRecord> next);
    void ShowWindowError(const std::exception& e);

    // Grid events.
    void OnValidateEdit(QString& text, int& cancel, int row, int col);
    void OnCellButtonClick(QString& text, int row, int col);
    void OnGridKeyDown(int& keyCode, int shift);

    std::unique_ptr<InventoryCo> inventoryCo_;
    std::unique_ptr<WarehouseCo> warehouseCo_;
    std::unique_ptr<VendorCo> vendorCo_;
    std::unique_ptr<PositionCo> positionCo_;
};

}  // namespace tessarin
