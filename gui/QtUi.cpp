#include "QtUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include "FormView.h"
#include "PickListDialog.h"
#include "common/Form.h"

namespace tessarin::gui {

namespace {
QWidget* ActiveParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// The suffix of a filter's first pattern, as "xlsx" of "Excel 工作簿 (*.xlsx)".
QString SuffixOfFilter(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
}  // namespace

MsgAnswer QtUi::MsgBox(const QString& text, MsgButtons buttons, const QString& title) {
    QMessageBox box(ActiveParent());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(buttons == MsgButtons::Ok ? QMessageBox::Information : QMessageBox::Question);
    std::map<QAbstractButton*, MsgAnswer> answers;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, MsgAnswer answer) {
        QPushButton* b = box.addButton(caption, role);
        answers[b] = answer;
        return b;
    };
    switch (buttons) {
        case MsgButtons::Ok:
            box.setEscapeButton(
                add(QStringLiteral("确定"), QMessageBox::AcceptRole, MsgAnswer::Ok));
            break;
        case MsgButtons::OkCancel:
            add(QStringLiteral("确定"), QMessageBox::AcceptRole, MsgAnswer::Ok);
            box.setEscapeButton(
                add(QStringLiteral("取消"), QMessageBox::RejectRole, MsgAnswer::Cancel));
            break;
        case MsgButtons::YesNo:
            // A question without Cancel has no way out but an answer: Esc or the close button
            // must not answer 否 (that closes an editor without saving). Both buttons take the
            // Yes role so that the box finds no escape button of its own.
            box.setDefaultButton(add(QStringLiteral("是"), QMessageBox::YesRole, MsgAnswer::Yes));
            add(QStringLiteral("否"), QMessageBox::YesRole, MsgAnswer::No);
            break;
        case MsgButtons::YesNoCancel:
            add(QStringLiteral("是"), QMessageBox::YesRole, MsgAnswer::Yes);
            add(QStringLiteral("否"), QMessageBox::NoRole, MsgAnswer::No);
            box.setEscapeButton(
                add(QStringLiteral("取消"), QMessageBox::RejectRole, MsgAnswer::Cancel));
            break;
    }
    box.exec();
    const auto found = answers.find(box.clickedButton());
    if (found != answers.end()) return found->second;
    return buttons == MsgButtons::Ok      ? MsgAnswer::Ok
           : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                          : MsgAnswer::Cancel;
}

void QtUi::RunModal(Form& form) {
    FormView view(form, ActiveParent());
    bool ended = false;
    auto previous = std::move(form.OnModalEnd);
    form.OnModalEnd = [&] {
        ended = true;
        view.done(0);
    };
    views_[&form] = &view;
    if (!ended) view.exec();
    views_.erase(&form);
    form.OnModalEnd = std::move(previous);
}

FormView* QtUi::ViewOf(const Form& form) const {
    const auto found = views_.find(&form);
    return found == views_.end() ? nullptr : found->second.data();
}

std::optional<int> QtUi::ShowPickList(const PickList& list) {
    return PickListDialog::Choose(list, ActiveParent());
}

std::optional<QString> QtUi::ChooseSaveFile(const QString& title, const QString& filter,
                                            const QString& suggestedName) {
    QFileDialog dialog(ActiveParent(), title);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("保存类型："));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
    if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    const QString suffix = SuffixOfFilter(dialog.selectedNameFilter());
    if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty()) path += QLatin1Char('.') + suffix;
    return path;
}

QString QtUi::HelpDocumentFor(const QString& helpFile) {
    const QFileInfo file(QString(helpFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
    for (const QString& candidate : {base + QStringLiteral(".html"), base + QStringLiteral(".htm"),
                                     base + QStringLiteral("/index.html"), file.absoluteFilePath()})
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

void QtUi::OpenHelp(const QString& helpFile) {
    const QString document = HelpDocumentFor(helpFile);
    if (document.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(document)))
        MsgBox(QStringLiteral("找不到帮助文件“%1”。").arg(helpFile), MsgButtons::Ok, kBoxTitle);
}

void QtUi::PostKey(Form& form, int keyCode, int shift) {
    if (FormView* view = ViewOf(form)) view->PostHostKey(keyCode, shift);
}

}  // namespace tessarin::gui
