#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "controls/Grid.h"
#include "frame/EditMode.h"
#include "frame/FramedForm.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleManager.h"

namespace tessarin {

// The rule list's own toolbar buttons.
enum class RuleListButton { Add, Modify, Delete, Refresh };

// The rule list: every barcode rule of the account in a read-only grid, where rules are added,
// changed, viewed, deleted, printed and exported. Adding and changing happen in the rule
// editor, after which the list is fetched again. It calls ExitForm itself when it unloads.
class frmRuleSetting : public FramedWindow<RuleListButton> {
public:
    // Grid columns.
    static constexpr int kColNo = 0;
    static constexpr int kColId = 1;
    static constexpr int kColName = 2;
    static constexpr int kColType = 3;
    static constexpr int kColLength = 4;
    static constexpr int kColText = 5;
    static constexpr int kColRemark = 6;
    static constexpr int kColumnCount = 7;

    explicit frmRuleSetting(ComponentContext& context);
    ~frmRuleSetting() override;

    // Keeps the login, opens the server library, lists the rules and asks the edit right.
    void InitForm(LoginSession& login);

    controls::Grid sgRules{QStringLiteral("sgRules")};

    std::vector<std::shared_ptr<ormalind::BarCodeRule>> rules;  // in the server's order
    bool canEdit = false;

    void InitRuleGrid();
    void FillRuleGrid();
    void ShowRuleRow(int row, const ormalind::BarCodeRule& rule);
    void UpdateToolbar();
    void DoAdd();
    void DoModify();
    void DoView();
    void DoDelete();
    void DoRefresh();
    std::shared_ptr<ormalind::BarCodeRule> FindRule(const QString& id) const;
    void RemoveRuleFromList(const QString& id);

protected:
    void LoadWindow() override;
    void BindPrint() override;
    void ReleaseCollections() override;
    void Form_Unload(int& cancel) override;

private:
    ormalind::RuleManager& Rules() const;
    void LayoutDesign();
    // The id in the current data row, or empty when the cursor is on no data row.
    QString CurrentRuleId() const;
    // Opens the rule editor modally in the mode and releases it afterwards.
    void RunEditor(EditMode op, std::shared_ptr<ormalind::BarCodeRule> rule);

    void OnGridKeyDown(int& keyCode, int shift);
};

}  // namespace tessarin
