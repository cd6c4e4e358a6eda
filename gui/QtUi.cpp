/*
 * Carries out the component's requests to the user with Qt windows placed over the window in
 * front. Message boxes, forms, pick lists and file dialogs block in their own event loop until
 * answered, while the help browser, the progress and the lock wait stay open between calls.
 * ShowWork and ShowProgress share one progress object, which lives until EndWork; LockWait is
 * called repeatedly and closed by EndLockWait. One scan gate, made on first need, serves the
 * message boxes and the lock wait.
 */
#include "QtUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <climits>

#include "FormView.h"
#include "HelpBrowser.h"
#include "MessageBox.h"
#include "PickListDialog.h"
#include "ScanGate.h"
#include "common/Form.h"

namespace tessarin::gui {

namespace {
// The suffix of a filter's first pattern, as "xlsx" of "Excel 工作簿 (*.xlsx)".
QString SuffixOfFilter(const QString& filter) {
    // Takes the first pattern with a plain suffix: "(*.jpg *.png)" gives "jpg", while "(*.*)"
    // matches nothing and gives an empty text.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
enum class FileUse { Save, Open };

// Qt's own file dialog with Chinese labels, starting in the documents folder.
void SetUpFileDialog(QFileDialog& dialog, FileUse use, const QString& filter) {
    const bool save = use == FileUse::Save;
    dialog.setObjectName(save ? QStringLiteral("SaveFileDialog")
                              : QStringLiteral("OpenFileDialog"));
    // Set ahead of the modes and labels, as Qt wants this option chosen before other properties; a
    // native dialog might not show the labels given below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("保存") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType,
                        save ? QStringLiteral("保存类型：") : QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::LookIn,
                        save ? QStringLiteral("保存在：") : QStringLiteral("查找范围："));
}

}  // namespace

// The system may name a documents folder that does not exist, hence the check that it is a
// directory.
QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// Defined here rather than in the header, where ScanGate is only declared: the unique_ptr members
// need the complete types to destroy them.
QtUi::QtUi() = default;
QtUi::~QtUi() = default;

// The settings are read once, when the gate is made; later calls return the same gate.
ScanGate& QtUi::Scans() {
    if (!scans_) scans_ = std::make_unique<ScanGate>(ScanSettings::Read());
    return *scans_;
}

// The gate is told before the box opens and again after it has closed, so the two calls must stay
// paired around it.
MsgAnswer QtUi::Box(const QString& text, MsgButtons buttons, const QString& title,
                    QMessageBox::Icon icon) {
    Scans().HoldWhileScanning();
    const MsgAnswer answer = ShowMessageBox(text, buttons, title, icon);
    Scans().BoxClosed();
    return answer;
}

MsgAnswer QtUi::MsgBox(const QString& text, MsgButtons buttons, const QString& title) {
    return Box(text, buttons, title,
               buttons == MsgButtons::Ok ? QMessageBox::Warning : QMessageBox::Question);
}

void QtUi::Notify(const QString& text, const QString& title) {
    Box(text, MsgButtons::Ok, title, QMessageBox::Information);
}

void QtUi::RunModal(Form& form) {
    // Called for its effect alone: the gate has to exist before the form's window shows.
    Scans();
    FormView view(form, DialogParent());
    bool ended = false;
    auto previous = std::move(form.OnModalEnd);
    // The handler refers to locals of this call, so the previous one is put back before returning.
    // The flag covers a form that ends before exec: done() alone would not stop exec from showing
    // the view again.
    form.OnModalEnd = [&] {
        ended = true;
        view.done(0);
    };
    views_[&form] = &view;
    if (!ended) view.exec();
    // The entry goes while the view still exists, so ViewOf then answers null for this form.
    views_.erase(&form);
    form.OnModalEnd = std::move(previous);
}

FormView* QtUi::ViewOf(const Form& form) const {
    const auto found = views_.find(&form);
    return found == views_.end() ? nullptr : found->second.data();
}

std::optional<int> QtUi::ShowPickList(const PickList& list) {
    return PickListDialog::Choose(list, DialogParent());
}

std::optional<QString> QtUi::ChooseSaveFile(const QString& title, const QString& filter,
                                            const QString& suggestedName) {
    QFileDialog dialog(DialogParent(), title);
    SetUpFileDialog(dialog, FileUse::Save, filter);
    dialog.setDirectory(DocumentsFolder());
    if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    // A name typed without a suffix gets that of the selected filter: "list" under "(*.csv)"
    // becomes "list.csv", while "list.txt" stays as typed.
    const QString suffix = SuffixOfFilter(dialog.selectedNameFilter());
    if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty()) path += QLatin1Char('.') + suffix;
    return path;
}

std::optional<QString> QtUi::ChooseOpenFile(const QString& title, const QString& filter) {
    QFileDialog dialog(DialogParent(), title);
    SetUpFileDialog(dialog, FileUse::Open, filter);
    dialog.setDirectory(DocumentsFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtUi::AskText(const QString& prompt, const QString& title,
                                     const QString& initial) {
    QInputDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("AskTextDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // Cancelling gives no value, whereas OK on an empty field gives an empty text; callers can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void QtUi::OpenHelp(const QString& helpFile) {
    // A host that ships the compiled help file gets it as it is.
    const QString compiled = QString(helpFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(compiled).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(compiled)))
        return;
    // Else the HTML page of the window in front.
    QWidget* parent = DialogParent();
    // The cast gives null when there is no parent or it is not a form view; the empty form name
    // then stands for no particular window.
    const auto* view = qobject_cast<const FormView*>(parent);
    const QString page = HelpPageOf(helpFile, view ? view->Model().Name() : QString());
    if (page.isEmpty()) {
        MsgBox(QStringLiteral("找不到帮助文件“%1”。").arg(QDir::toNativeSeparators(compiled)),
               MsgButtons::Ok, kBoxTitle);
        return;
    }
    // One browser, beside the window in front; one beside another window goes.
    if (help_ && help_->parentWidget() != parent) {
        // Clearing the pointer at once makes the next step create a browser under the new parent,
        // whatever close() does with the old one. The parent owns the browser, and the QPointer
        // turns null when it is destroyed.
        help_->close();
        help_.clear();
    }
    if (!help_) help_ = new HelpBrowser(QUrl::fromLocalFile(HelpContentsOf(helpFile)), parent);
    help_->Show(QUrl::fromLocalFile(page));
}

HelpBrowser* QtUi::HelpWindow() const {
    return help_.data();
}

void QtUi::PostKey(Form& form, int keyCode, int shift) {
    // A form without a view has no window to receive the key, so the key is dropped.
    if (FormView* view = ViewOf(form)) view->PostHostKey(keyCode, shift);
}

void QtUi::ShowWork(const QString& text, qint64 done) {
    if (!work_) work_ = std::make_unique<WorkProgress>(text, 0, 0);
    work_->SetLabel(QStringLiteral("%1已读 %2 条").arg(text).arg(done));
    // Set takes an int, so a larger count stops at INT_MAX instead of wrapping; the label still
    // shows the full number.
    work_->Set(int(std::min<qint64>(done, INT_MAX)));
}

// The first call builds the dialog, later ones only update it. Seconds are cut off, not rounded:
// 3500 ms reads as 3. False means the user gave up waiting.
bool QtUi::LockWait(qint64 waitedMs) {
    if (!lockWait_) {
        QWidget* parent = DialogParent();
        lockWait_ = std::make_unique<QProgressDialog>(parent);
        lockWait_->setObjectName(QStringLiteral("LockWait"));
        lockWait_->setWindowTitle(kBoxTitle);
        lockWait_->setCancelButtonText(QStringLiteral("取消等待"));
        // Minimum and maximum of 0 make the bar a busy indicator, as the length of the wait is
        // unknown.
        lockWait_->setRange(0, 0);
        lockWait_->setAutoClose(false);
        lockWait_->setAutoReset(false);
        lockWait_->setMinimumDuration(0);
        // Not modal: keys already on their way to the window below must not be dropped; the
        // gate holds them and keeps clicks from it.
        lockWait_->setWindowModality(Qt::NonModal);
        // The gate takes over before the dialog appears, so no input slips to the window below in
        // between.
        Scans().BeginWait(*lockWait_);
        lockWait_->show();
    }
    lockWait_->setLabelText(
        QStringLiteral("其他用户正在保存，正在等待……已等待 %1 秒").arg(waitedMs / 1000));
    // Handles pending events for at most 50 ms, which lets the dialog paint and its button respond
    // although the caller is still waiting.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !lockWait_->wasCanceled();
}

void QtUi::EndLockWait() {
    // Without a dialog no wait was begun, so EndWait runs only as the counterpart of BeginWait.
    if (!lockWait_) return;
    lockWait_.reset();
    Scans().EndWait();
}

void QtUi::EndWork() {
    work_.reset();
}

// The total is fixed by the call that creates the progress; later calls change the label and
// position. With 5 done, a total of 20 shows "5/20" and a total of 0 just "5". False tells the
// caller that the user cancelled.
bool QtUi::ShowProgress(const QString& text, qint64 done, qint64 total) {
    if (!work_) work_ = std::make_unique<WorkProgress>(text, int(total), 0, true);
    work_->SetLabel(total > 0 ? QStringLiteral("%1 %2/%3").arg(text).arg(done).arg(total)
                              : QStringLiteral("%1 %2").arg(text).arg(done));
    work_->Set(int(done));
    return !work_->Cancelled();
}

}  // namespace tessarin::gui
