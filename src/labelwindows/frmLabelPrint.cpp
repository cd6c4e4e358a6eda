/*
 * Asks how a list's barcodes are to be printed as labels, runs the job, and opens the template
 * window with a sample from the list. PrintListLabels() fills the dialog through InitForm(), shows
 * it modally, and goes on only if it was accepted, by which time Collect() has left a checked
 * template and settings in it. The rows are then pulled one by one by the print control while the
 * barcodes handed out are noted, and these enter the history after the control returns. Within the
 * dialog the chosen format governs the resolution, the file's suffix and whether a printer can be
 * the target.
 */
#include "labelwindows/frmLabelPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/ComponentContext.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Assert.h"
#include "core/Keys.h"
#include "labels/LabelTemplateStore.h"
#include "labels/LabelValues.h"
#include "labels/PrintedBarcodes.h"
#include "labelwindows/frmLabelTemplate.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"
#include "ormalind/TextRows.h"
#include "print/PrintControl.h"

namespace tessarin {

using labels::LabelFormat;

namespace {

// One row ties together what the format list shows and the suffix its files get; a new format
// needs a row here to be offered.
struct FormatChoice {
    LabelFormat format;
    const char16_t* caption;
    const char* suffix;
};
constexpr FormatChoice kFormats[] = {
    {LabelFormat::Pdf, u"PDF", "pdf"},
    {LabelFormat::Png, u"PNG 图片", "png"},
    {LabelFormat::Zpl, u"ZPL（热敏标签打印机）", "zpl"},
};
// In the order of `boxes` in LayoutDesign(), which pairs them by index.
constexpr const char16_t* kChoiceCaptions[] = {u"模板", u"格式", u"分辨率", u"每个条码份数"};
constexpr int kLine = 380;
constexpr int kBoxHeight = 300;

}  // namespace

frmLabelPrint::frmLabelPrint(ComponentContext& context)
    : Form(context, QStringLiteral("frmLabelPrint")) {
    Caption = QStringLiteral("打印标签");
    LayoutDesign();
    Register(fraRange, optAll, optMarked, cmbTemplate, cmbFormat, cmbDpi, txtCopies, fraTarget,
             optFile, txtFile, cmdBrowse, optPrinter, txtPrinter, cmdOK, cmdCancel);
    for (auto& label : lblChoice) Register(label);
    cmbFormat.Click = [this] { OnFormatChosen(); };
    optFile.Click = [this] { UpdateTarget(); };
    optPrinter.Click = [this] { UpdateTarget(); };
    cmdBrowse.Click = [this] { Browse(); };
    // A refusal from Collect() is shown and the dialog stays open with its entries, so the user
    // can correct them. Only a complete set of settings marks it accepted and hides it.
    cmdOK.Click = [this] {
        try {
            Collect();
        } catch (const std::exception& e) {
            TheUi().MsgBox(DescriptionOf(e), MsgButtons::Ok, kBoxTitle);
            return;
        }
        accepted_ = true;
        Hide();
    };
    cmdCancel.Click = [this] {
        accepted_ = false;
        Hide();
    };
}

// Design geometry in twips: the rows in a frame, the choices below it, where the labels go in
// a second frame, the buttons at the bottom right.
void frmLabelPrint::LayoutDesign() {
    Width = 7000;
    Height = 5600;
    // Leaves 120 twips free on either side of the frames.
    const int inner = ScaleWidth() - 240;
    fraRange.Caption = QStringLiteral("标签");
    controls::Place(fraRange, 120, 120, inner, 1000);
    for (controls::OptionButton* option : {&optAll, &optMarked}) option->Container = &fraRange;
    controls::Place(optAll, 200, 300, inner - 400, kBoxHeight);
    controls::Place(optMarked, 200, 300 + kLine, inner - 400, kBoxHeight);
    controls::Control* boxes[] = {&cmbTemplate, &cmbFormat, &cmbDpi, &txtCopies};
    for (size_t i = 0; i < lblChoice.size(); ++i) {
        // The four rows start at 1260, 1640, 2020 and 2400; the last ends at 2700, just above the
        // target frame at 2820. A fifth row would need that frame moved down.
        const int top = 1260 + int(i) * kLine;
        controls::Label& label = lblChoice[i];
        label.Name = QStringLiteral("lblChoice%1").arg(i);
        label.Caption = QString::fromUtf16(kChoiceCaptions[i]);
        label.Alignment = 1;
        controls::Place(label, 120, top + 40, 1400, kBoxHeight);
        controls::Place(*boxes[i], 1600, top, i < 2 ? 4000 : 1400, kBoxHeight);
    }
    for (controls::ComboBox* combo : {&cmbTemplate, &cmbFormat, &cmbDpi}) combo->Style = 2;
    fraTarget.Caption = QStringLiteral("输出到");
    controls::Place(fraTarget, 120, 2820, inner, 1100);
    for (controls::Control* c : std::initializer_list<controls::Control*>{
             &optFile, &txtFile, &cmdBrowse, &optPrinter, &txtPrinter})
        c->Container = &fraTarget;
    controls::Place(optFile, 200, 300, 1100, kBoxHeight);
    controls::Place(txtFile, 1400, 300, inner - 2700, kBoxHeight);
    cmdBrowse.Caption = QStringLiteral("浏览…");
    controls::Place(cmdBrowse, inner - 1200, 290, 1000, 320);
    controls::Place(optPrinter, 200, 300 + kLine + 40, 1100, kBoxHeight);
    controls::Place(txtPrinter, 1400, 300 + kLine + 40, inner - 1600, kBoxHeight);
    optFile.Caption = QStringLiteral("文件");
    optPrinter.Caption = QStringLiteral("打印机");
    cmdOK.Caption = QStringLiteral("打印");
    cmdOK.Default = true;
    cmdCancel.Caption = QStringLiteral("取消");
    cmdCancel.Cancel = true;
    controls::Place(cmdCancel, ScaleWidth() - 1120, ScaleHeight() - 480, 1000, 360);
    // Ends 120 twips left of the cancel button: 2240 less its width of 1000 is 1240, and cancel
    // starts at 1120 from the right.
    controls::Place(cmdOK, ScaleWidth() - 2240, ScaleHeight() - 480, 1000, 360);
}

// Must run before the dialog is shown: Collect() needs the login kept here, and the lists are
// filled here.
void frmLabelPrint::InitForm(LoginSession& login, int listed, int marked) {
    login_ = &login;
    optAll.Caption = QStringLiteral("列表中的全部 %1 个条码").arg(listed);
    optMarked.Caption = QStringLiteral("标记的 %1 个条码").arg(marked);
    // Without marked rows this choice is closed, since PrintListLabels() would take an empty
    // selection to mean all rows.
    optMarked.Enabled = marked > 0;
    optAll.SetValue(true);
    cmbTemplate.Clear();
    for (const QString& name : labels::LabelTemplateStore(login.Connection()).Names())
        cmbTemplate.AddItem(name);
    cmbTemplate.SetListIndex(0);
    cmbFormat.Clear();
    // The format travels as the item's data, so ChosenFormat() does not depend on the order of the
    // list.
    for (const FormatChoice& f : kFormats)
        cmbFormat.AddItem(QString::fromUtf16(f.caption), int(f.format));
    cmbDpi.Clear();
    // The item data is the number that Collect() puts into the settings.
    cmbDpi.AddItem(QStringLiteral("203 dpi"), 203);
    cmbDpi.AddItem(QStringLiteral("300 dpi"), 300);
    cmbDpi.SetListIndex(0);
    txtCopies.SetText(QStringLiteral("1"));
    // The suffix agrees with PDF, the first entry of `kFormats`, which is selected below.
    txtFile.SetText(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                        .filePath(QStringLiteral("条形码标签.pdf")));
    optFile.SetValue(true);
    cmbFormat.SetListIndex(0);
    UpdateTarget();
}

LabelFormat frmLabelPrint::ChosenFormat() const {
    const int index = cmbFormat.ListIndex();
    // With nothing selected the format counts as PDF.
    return index < 0 ? LabelFormat::Pdf : LabelFormat(cmbFormat.ItemData(index));
}

void frmLabelPrint::OnFormatChosen() {
    const LabelFormat format = ChosenFormat();
    // A PDF is drawn at 300 dpi whatever its printer; PNG images have the resolution chosen.
    cmbDpi.Enabled = format != LabelFormat::Pdf;
    for (const FormatChoice& f : kFormats) {
        // Only the suffix is replaced, the folder and the rest of the name stay: "a.v2.pdf"
        // becomes "a.v2.png", because completeBaseName() keeps all up to the last dot. An empty
        // box stays empty.
        if (f.format != format) continue;
        const QFileInfo file(txtFile.Text.trimmed());
        if (!txtFile.Text.trimmed().isEmpty())
            txtFile.SetText(QDir(file.path())
                                .filePath(file.completeBaseName() + QLatin1Char('.') +
                                          QString::fromLatin1(f.suffix)));
    }
    UpdateTarget();
}

void frmLabelPrint::UpdateTarget() {
    // PNG images are only written to files.
    const bool png = ChosenFormat() == LabelFormat::Png;
    // Moves the choice to the file before the printer option is disabled; otherwise a disabled
    // option would stay selected. The lines below then read the options as they stand after this.
    if (png && optPrinter.Value()) optFile.SetValue(true);
    optPrinter.Enabled = !png;
    txtFile.Enabled = cmdBrowse.Enabled = optFile.Value();
    txtPrinter.Enabled = optPrinter.Value();
}

void frmLabelPrint::Browse() {
    QString filter;
    for (const FormatChoice& f : kFormats)
        if (f.format == ChosenFormat())
            filter = QStringLiteral("%1 (*.%2)")
                         .arg(QString::fromUtf16(f.caption), QString::fromLatin1(f.suffix));
    // No path or an empty one leaves the box as it was.
    if (const auto path = TheUi().ChooseSaveFile(QStringLiteral("标签文件"), filter, txtFile.Text))
        if (!path->isEmpty()) txtFile.SetText(*path);
}

// Reads the controls into `template_` and `settings_` and throws at the first entry that is not
// acceptable. The OK button catches this, so the members may be half filled until a later attempt
// succeeds.
void frmLabelPrint::Collect() {
    Assert(cmbTemplate.ListIndex() >= 0, QStringLiteral("请选择标签模板"));
    template_ = labels::LabelTemplateStore(login_->Connection())
                    .Load(cmbTemplate.List(cmbTemplate.ListIndex()));
    template_.Check();
    bool ok = false;
    // Starts from defaults at each attempt, so a printer name from a refused attempt does not
    // linger once a file is chosen instead.
    settings_ = {};
    settings_.format = ChosenFormat();
    // Falls back to the first resolution when none is selected.
    settings_.dpi = cmbDpi.ItemData(std::max(0, cmbDpi.ListIndex()));
    settings_.copies = txtCopies.Text.trimmed().toInt(&ok);
    // " 2 " is read as 2, while "1.5" and an empty box are refused here. Limits on the number
    // itself are left to the settings' own check.
    Assert(ok, QStringLiteral("每个条码的份数应为整数，不是'%1'").arg(txtCopies.Text));
    if (optPrinter.Value()) {
        settings_.printer = txtPrinter.Text.trimmed();
        Assert(!settings_.printer.isEmpty(), QStringLiteral("请填写打印机"));
    } else {
        settings_.output = txtFile.Text.trimmed();
        Assert(!settings_.output.isEmpty(), QStringLiteral("请填写标签文件"));
    }
    settings_.Check();
}

void PrintListLabels(ComponentContext& context, LoginSession& login, const ListLabels& list) {
    Assert(list.rows && list.serviceRoot, QStringLiteral("列表中没有条码，没有打印标签"));
    Assert(list.printControl != nullptr, QStringLiteral("没有可以打印标签的打印控件"));
    const int listed = list.rows->RowCount();
    Assert(listed > 0, QStringLiteral("列表中没有条码，没有打印标签"));
    frmLabelPrint dialog(context);
    Ui& ui = context.TheUi();
    dialog.InitForm(login, listed, int(list.marked.size()));
    dialog.ShowModal();
    if (!dialog.Accepted()) return;
    const labels::LabelJobSettings& settings = dialog.Settings();
    // An empty vector stands for the whole list, both for LabelRows and in the count below.
    const std::vector<int> chosen = dialog.MarkedOnly() ? list.marked : std::vector<int>{};
    // Counts labels, not barcodes: 3 marked rows at 2 copies make 6.
    const int total = (chosen.empty() ? listed : int(chosen.size())) * settings.copies;

    labels::LabelRows rows(*list.serviceRoot, list.rows, chosen, GetCompanyName(login));
    labels::PrintedBarcodes printed;
    bool stopped = false;
    int written = 0;
    {
        WorkShown shown(ui);
        const QString text = QStringLiteral("正在打印标签……");
        // The answer to the first progress call counts too, so a stop can be noted before any
        // label is printed.
        stopped = !ui.ShowProgress(text, 0, total);
        // The control drives the job through three functions: one gives the next label's values,
        // one reports progress and notes a stop, and one lets the control ask whether to stop.
        written = list.printControl->PrintLabels(
            dialog.Template(), settings,
            [&](labels::LabelValues& values) {
                // Returns before Add() at the end of the rows, so nothing is noted for a label
                // that has no values. A barcode is noted once for each set of values handed out.
                if (!rows.Next(values)) return false;
                printed.Add(values.barCode, values.Column(labels::LabelColumn::StockCode));
                return true;
            },
            [&](int done) { stopped = !ui.ShowProgress(text, done, total); },
            [&] { return stopped; });
    }
    // Reached only when PrintLabels() returns; if it throws, no history is written. After a stop,
    // the barcodes handed out until then are still recorded.
    printed.Record(*list.serviceRoot->GetBarCodeSetManager());
    // The count is what the control returned, which can be less than `total` after a stop. A
    // relative file name is shown as its full path, so the user can find the file.
    ui.Notify(
        settings.ToPrinter()
            ? QStringLiteral("已把%1个标签送到打印机“%2”。").arg(written).arg(settings.printer)
            : QStringLiteral("已输出%1个标签到文件“%2”。")
                  .arg(written)
                  .arg(QDir::toNativeSeparators(QFileInfo(settings.output).absoluteFilePath())),
        kBoxTitle);
}

// Takes the list's current row as the sample. With no list, no current row or a row past the end,
// the sample stays empty and the template window is opened all the same.
void ShowListLabelTemplates(ComponentContext& context, LoginSession& login,
                            const ListLabels& list) {
    std::optional<labels::LabelValues> sample;
    if (list.rows && list.serviceRoot && list.current >= 0) {
        labels::LabelValues values;
        labels::LabelRows row(*list.serviceRoot, list.rows, {list.current}, GetCompanyName(login));
        if (row.Next(values)) sample = values;
    }
    ShowLabelTemplates(context, login, sample);
}

}  // namespace tessarin
