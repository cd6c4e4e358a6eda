#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "frame/FramedForm.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleManager.h"
#include "rules/RuleItemGrid.h"

namespace tessarin {

// The rule editor's own toolbar buttons.
enum class RuleEditorButton { Add, AddItem, DeleteItem, Save, Cancel };

// The rule editor: one barcode rule's header (id, name, barcode type, total length, remark)
// and its items in the grid sgRuleItems. It edits a working copy and writes it to the barcode
// server only on save, in the mode it was opened in (new, modify, view). The caller calls ExitForm
// after the modal show has returned; resultRule stays readable afterwards.
class frmRuleItemSetting : public FramedWindow<RuleEditorButton>, private rules::RuleItemEditor {
public:
    explicit frmRuleItemSetting(ComponentContext& context);
    ~frmRuleItemSetting() override;

    // New: no rule; Modify and View: the rule is required ("参数rule 不能为空").
    void InitForm(LoginSession& login, EditMode op,
                  std::shared_ptr<ormalind::BarCodeRule> rule = {});

    EditMode mode = EditMode::New;
    // Modes 2 and 3: the caller's rule, which receives the saved values; mode 1: none until the
    // first save, then a copy of the saved rule.
    std::shared_ptr<ormalind::BarCodeRule> resultRule;
    std::shared_ptr<ormalind::BarCodeRule> editRule;
    bool dirty = false;
    std::vector<ormalind::BarCodeType> barCodeTypes;

    // Header fields and their captions (Label1 of the frame is the caption of txtId).
    controls::Label Label2{QStringLiteral("Label2")};
    controls::Label Label3{QStringLiteral("Label3")};
    controls::Label Label4{QStringLiteral("Label4")};
    controls::Label Label5{QStringLiteral("Label5")};
    std::array<controls::Label, 4> Label6;  // the "*" marks of the required fields
    controls::TextBox txtId{QStringLiteral("txtId")};
    controls::TextBox txtName{QStringLiteral("txtName")};
    controls::ComboBox cbType{QStringLiteral("cbType")};
    controls::TextBox txtLength{QStringLiteral("txtLength")};
    controls::TextBox txtDesc{QStringLiteral("txtDesc")};
    controls::Grid sgRuleItems{QStringLiteral("sgRuleItems")};

    rules::RuleItemGrid items;

    void InitControls();
    void ShowRule() override;
    void CollectControls() override;
    void UpdateToolbar() override;
    void NewRule();
    void SaveRule();
    void CancelEdit();

    // The barcode type chosen in cbType (its click); nothing in mode 3.
    void OnTypeSelected();

protected:
    void LoadWindow() override;
    void BindPrint() override;
    bool WindowKeyDown(int& keyCode, int shift) override;
    void ReleaseCollections() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    // The editor as the item grid sees it.
    EditMode Mode() const override { return mode; }
    ormalind::BarCodeRule& EditRule() override { return *editRule; }
    int TypedTotalLength() const override;
    void MarkDirty() override { dirty = true; }
    void ShowError(const QString& description) override;
    void FocusItems() override;

    ormalind::RuleManager& Rules() const;
    void LayoutDesign();

    // The checks when a header field loses the focus.
    void CheckTextField(controls::TextBox& box, QString& field);
    void CheckTypeField();
    void CheckLengthField(int& cancel);
    // Whether a header text field shows a value the working rule does not hold yet.
    bool HeaderDiffers() const;
    // A header text typed but not yet left counts as a change (keys and toolbar buttons do not
    // move the focus, so the field's check has not run): saving, a new rule and closing see it.
    void NoteTypedHeader();
    // Enter in a header field: the focus moves on to the next field.
    void FocusNextField();

    bool showing_ = false;  // ShowRule selects the type: no user choice
};

// Shows the rule modally and read-only, as the other windows' 规则 button does; the window's
// ExitForm runs whatever happens.
void ShowRuleReadOnly(ComponentContext& context, LoginSession& login,
                      std::shared_ptr<ormalind::BarCodeRule> rule);

}  // namespace tessarin
