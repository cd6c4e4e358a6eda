#pragma once

#include <QString>
#include <memory>

#include "common/Form.h"
#include "controls/PlainControls.h"
#include "locate/clsColumnSet.h"
#include "locate/clsLocator.h"

namespace tessarin {

// The find dialog "定位": what to look for, in which column and in which direction; "开始"
// starts a search through the locator the opener gives, "下一个" steps from hit to hit. The
// dialog knows the grid only through that locator. One dialog serves every opening: "取消"
// hides it, so its choices and texts are there again the next time.
class frmLocator : public Form {
public:
    explicit frmLocator(ComponentContext& context);

    // Keeps the three objects and ends any search under way.
    void InitForm(Form* parentForm, std::shared_ptr<clsLocator> Locator,
                  std::shared_ptr<clsColumnSet> columnSet);
    void ExitForm() {}
    const std::shared_ptr<clsLocator>& Locator() const { return locator_; }

    controls::Label Label1;
    controls::ComboBox cmbOrient;
    controls::Label Label2;
    controls::ComboBox cmbField;
    controls::Label Label3;
    controls::ComboBox cmbValue;
    controls::CommandButton btnStart;
    controls::CommandButton cmdOK;
    controls::CommandButton cmdCancel;

protected:
    void Form_Load() override;

private:
    void StartClick();
    void NextClick();
    void UpdateButtons();
    QString TrimmedValue() const { return cmbValue.Text.trimmed(); }

    std::shared_ptr<clsLocator> locator_;
    std::shared_ptr<clsColumnSet> columnSet;
    Form* parentForm = nullptr;
    bool searchActive = false;
};

}  // namespace tessarin
