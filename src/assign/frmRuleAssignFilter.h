#pragma once

#include <QString>

#include "common/Form.h"
#include "controls/HeaderItems.h"
#include "controls/PlainControls.h"

namespace tessarin {

class LoginSession;

// The assignment filter: a rule code, a stock item code and a stock class code, typed or
// picked, become one condition over RuleAssign. The dialog hides itself on either button, so
// the texts typed earlier are there again when it is shown next.
class frmRuleAssignFilter : public Form {
public:
    static constexpr int kRuleItem = 0;
    static constexpr int kInventoryItem = 1;
    static constexpr int kClassItem = 2;

    explicit frmRuleAssignFilter(ComponentContext& context);

    void InitForm(LoginSession& login);
    void ExitForm() {}

    controls::HeaderItems headItems;
    controls::CommandButton btnOk;
    controls::CommandButton btnCancel;

    // Read by the window after the dialog has closed.
    bool bFiltered = false;
    QString Filter;

protected:
    void Form_Load() override;

private:
    void OkClick();
    void CancelClick();
    void ReferClick(int index, QString& text);

    LoginSession* login_ = nullptr;
};

}  // namespace tessarin
