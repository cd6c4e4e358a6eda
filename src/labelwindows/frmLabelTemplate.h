#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "frame/FramedForm.h"
#include "labels/LabelTemplate.h"
#include "labels/LabelTemplateStore.h"
#include "labels/LabelValues.h"
#include "labelwindows/LabelFieldTexts.h"

namespace tessarin {

// The label template window's own toolbar buttons.
enum class LabelTemplateButton { Copy, Save, Delete, AddField, DeleteField };

// The label templates ("标签模板"): the templates of the account in a list, the chosen one's
// page and fields to edit, and a preview of one label that follows every change. Built-in
// templates are copied, never changed; saved ones are changed, saved and deleted. It calls
// ExitForm itself when it unloads.
class frmLabelTemplate : public FramedWindow<LabelTemplateButton> {
public:
    // The template list's columns.
    static constexpr int kColName = 1;
    static constexpr int kColSize = 2;
    static constexpr int kColSource = 3;
    // The page's boxes, in the order of their captions.
    enum class PageBox {
        Name,
        Page,
        Width,
        Height,
        Rows,
        Columns,
        LeftMargin,
        TopMargin,
        ColumnGap,
        RowGap
    };
    static constexpr int kPageBoxes = 10;
    // The resolution the preview is drawn at.
    static constexpr int kPreviewDpi = 300;

    explicit frmLabelTemplate(ComponentContext& context);
    ~frmLabelTemplate() override;

    // Keeps the login and opens the server library; the preview shows the sample, or the
    // account's first barcode without one.
    void InitForm(LoginSession& login, std::optional<labels::LabelValues> sample = {});

    controls::Grid sgTemplates{QStringLiteral("sgTemplates")};
    controls::Grid sgFields{QStringLiteral("sgFields")};
    std::array<controls::Label, kPageBoxes> lblPage;
    controls::TextBox txtName{QStringLiteral("txtName")};
    controls::ComboBox cmbPage{QStringLiteral("cmbPage")};
    controls::TextBox txtWidth{QStringLiteral("txtWidth")};
    controls::TextBox txtHeight{QStringLiteral("txtHeight")};
    controls::TextBox txtRows{QStringLiteral("txtRows")};
    controls::TextBox txtColumns{QStringLiteral("txtColumns")};
    controls::TextBox txtLeftMargin{QStringLiteral("txtLeftMargin")};
    controls::TextBox txtTopMargin{QStringLiteral("txtTopMargin")};
    controls::TextBox txtColumnGap{QStringLiteral("txtColumnGap")};
    controls::TextBox txtRowGap{QStringLiteral("txtRowGap")};
    controls::Label lblState{QStringLiteral("lblState")};
    controls::Panel picPreview{QStringLiteral("picPreview")};
    controls::Label lblPreview{QStringLiteral("lblPreview")};

    // The template as edited.
    const labels::LabelTemplate& Edited() const { return edited_; }
    bool IsDirty() const { return dirty_; }

    // Toolbar actions.
    void CopyTemplate();
    void SaveTemplate();
    void DeleteTemplate();
    void AddField();
    void DeleteField();

protected:
    void LoadWindow() override;
    void ReleaseCollections() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    void LayoutDesign();
    std::array<controls::Control*, kPageBoxes> PageBoxes();
    labels::LabelTemplateStore& Store();
    // Lists the templates and shows the one of the name (the first when none has it).
    void FillTemplates(const QString& select);
    void ShowTemplate(const labels::LabelTemplate& label);
    void FillFields();
    void FillFieldRow(int row);
    // The page as the boxes say; a box that holds no number refuses naming it.
    void TakePage();
    void OnPageEdited();
    void OnTemplateEntered();
    void OnFieldEdited(QString& text, int& cancel, int row, int col);
    void OnFieldEntered();
    void MarkChanged();
    void UpdatePreview();
    void UpdateToolbar();
    // With unsaved changes: asks whether to save them; answers false when the user stays.
    bool LeaveChanges();
    // The saved template of the name (other than the one shown), refused.
    void RefuseTakenName(const QString& name) const;

    std::unique_ptr<labels::LabelTemplateStore> store_;
    std::vector<labels::LabelTemplate> templates_;  // as listed
    std::optional<labels::LabelValues> sample_;
    labels::LabelTemplate edited_;
    QString shownName_;  // the name the shown template is stored under
    int shownRow_ = 0;   // its row in the template list
    bool dirty_ = false;
    bool showing_ = false;  // the window writes its boxes: no user's change
};

// Shows the label templates modally (from the barcode list, with its current row as the
// preview's sample, or from the host).
void ShowLabelTemplates(ComponentContext& context, LoginSession& login,
                        std::optional<labels::LabelValues> sample = {});

}  // namespace tessarin
