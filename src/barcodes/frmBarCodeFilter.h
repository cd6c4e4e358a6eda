#pragma once

#include <QString>
#include <memory>

#include "common/Form.h"
#include "controls/HeaderItems.h"
#include "controls/PlainControls.h"

namespace tessarin {

class LoginSession;
namespace ormalind {
class ServiceRoot;
}

// The barcode filter "条形码过滤": every filled field of 29 header items, the barcode text and
// the retired-state choice become one condition over InventoryBarCodeSet and Inventory,
// joined by "and". The one instance lives as long as the component; OK and Cancel only hide
// it, so it shows the conditions of the last search when it is shown again.
class frmBarCodeFilter : public Form {
public:
    // Header items by index.
    enum Item {
        kInventory = 0,
        kInventoryClass = 1,
        kVendor = 2,
        kInvStd = 3,
        kWarehouse = 4,
        kPosition = 5,
        kUnit = 6,
        kUnitCostFrom = 7,
        kMadeDateFrom = 8,
        kValidDateFrom = 9,
        kBatch = 10,
        kMassDaysFrom = 11,
        kFreeItem1 = 12,  // .. kFreeItem1 + 9
        kRule = 22,
        kMassDaysTo = 23,
        kValidDateTo = 24,
        kMadeDateTo = 25,
        kUnitCostTo = 26,
        kCreateDateFrom = 27,
        kCreateDateTo = 28,
        kItemCount = 29,
    };
    static constexpr int kFreeItemCount = 10;

    explicit frmBarCodeFilter(ComponentContext& context);
    ~frmBarCodeFilter() override;

    // Called before each showing: keeps the login and opens the dialog's server library.
    void InitForm(LoginSession& login);
    // Called after each showing.
    void ExitForm();

    controls::HeaderItems headItems;
    controls::Label lblBarCode;
    controls::TextBox txtBarCode;
    controls::Panel fraAbandon;
    controls::OptionButton Option1;    // 封存
    controls::OptionButton Option2;    // 不封存
    controls::OptionButton Option3;    // 全部
    controls::CommandButton btnClear;  // 清除: empties every condition
    controls::CommandButton btnOk;
    controls::CommandButton btnCancel;

    // Read by the list window after the dialog has been hidden.
    bool bFiltered = false;
    QString Filter;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void LayOut();
    void ClearFields();
    void OkClick();
    void CancelClick();
    void ReferClick(int index, QString& text);
    void PickFreeItem(int index, QString& text);

    LoginSession* login_ = nullptr;
    std::unique_ptr<ormalind::ServiceRoot> serviceRoot_;
};

}  // namespace tessarin
