#pragma once

#include <QString>
#include <array>

#include "common/Form.h"
#include "controls/PlainControls.h"
#include "frame/OtherWindows.h"
#include "labels/LabelJob.h"
#include "labels/LabelTemplate.h"

namespace tessarin {

// The label print dialog ("打印标签") of the barcode list: which rows (all listed or those
// marked in pick mode), the template, the format and resolution, the copies of each barcode and
// where the labels go (a file, or a CUPS queue or a printer's raw port). "打印" checks the choice
// and closes the dialog; the caller then prints.
class frmLabelPrint : public Form {
public:
    explicit frmLabelPrint(ComponentContext& context);

    // The choices offered for the list's rows and the account's templates.
    void InitForm(LoginSession& login, int listed, int marked);

    controls::Panel fraRange{QStringLiteral("fraRange")};
    controls::OptionButton optAll{QStringLiteral("optAll")};
    controls::OptionButton optMarked{QStringLiteral("optMarked")};
    std::array<controls::Label, 4> lblChoice;  // 模板, 格式, 分辨率, 每个条码份数
    controls::ComboBox cmbTemplate{QStringLiteral("cmbTemplate")};
    controls::ComboBox cmbFormat{QStringLiteral("cmbFormat")};
    controls::ComboBox cmbDpi{QStringLiteral("cmbDpi")};
    controls::TextBox txtCopies{QStringLiteral("txtCopies")};
    controls::Panel fraTarget{QStringLiteral("fraTarget")};
    controls::OptionButton optFile{QStringLiteral("optFile")};
    controls::TextBox txtFile{QStringLiteral("txtFile")};
    controls::CommandButton cmdBrowse{QStringLiteral("cmdBrowse")};
    controls::OptionButton optPrinter{QStringLiteral("optPrinter")};
    controls::TextBox txtPrinter{QStringLiteral("txtPrinter")};
    controls::CommandButton cmdOK{QStringLiteral("cmdOK")};
    controls::CommandButton cmdCancel{QStringLiteral("cmdCancel")};

    // After the show: whether the user chose 打印, and what.
    bool Accepted() const { return accepted_; }
    bool MarkedOnly() const { return optMarked.Value(); }
    const labels::LabelTemplate& Template() const { return template_; }
    const labels::LabelJobSettings& Settings() const { return settings_; }

private:
    void LayoutDesign();
    labels::LabelFormat ChosenFormat() const;
    // The format chosen: the resolution where it counts, the file's suffix.
    void OnFormatChosen();
    void UpdateTarget();
    void Browse();
    // Takes and checks the choice; refused in Chinese.
    void Collect();

    LoginSession* login_ = nullptr;
    labels::LabelTemplate template_;
    labels::LabelJobSettings settings_;
    bool accepted_ = false;
};

// Prints labels of the list's rows as the user chooses in the label print dialog, one row
// after another (memory does not grow with their number), with progress that can be
// cancelled; once they are out, each barcode's history records them printed. A failure says
// in Chinese what failed; nothing is then printed or recorded.
void PrintListLabels(ComponentContext& context, LoginSession& login, const ListLabels& list);
// The label templates, the preview showing the list's current row.
void ShowListLabelTemplates(ComponentContext& context, LoginSession& login, const ListLabels& list);

}  // namespace tessarin
