#pragma once

#include <QMessageBox>
#include <QPointer>
#include <map>
#include <memory>

#include "WorkProgress.h"
#include "common/Ui.h"
#include "core/Export.h"

class QProgressDialog;

namespace tessarin::gui {

class FormView;
class HelpBrowser;
class ScanGate;

// The Ui of the desktop: real message boxes, modal form windows drawn by FormView, the
// pick-list dialog, the save-file dialog, the help viewer and posted keys.
class TESSARIN_EXPORT QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;

    // Errors and refusals (OK only) carry a warning icon, questions a question icon.
    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, const QString& title) override;
    // A notice: OK with an information icon.
    void Notify(const QString& text, const QString& title) override;
    // Shows a FormView of the form until the form unloads or hides itself.
    void RunModal(Form& form) override;
    std::optional<int> ShowPickList(const PickList& list) override;
    std::optional<QString> ChooseSaveFile(const QString& title, const QString& filter,
                                          const QString& suggestedName) override;
    // Opens the help file when the host has it; else the HTML page of the window in front
    // (by its form name) in the help browser. Tells the user when there is neither.
    std::optional<QString> ChooseOpenFile(const QString& title, const QString& filter) override;
    std::optional<QString> AskText(const QString& prompt, const QString& title,
                                   const QString& initial) override;
    void OpenHelp(const QString& helpFile) override;
    // Posts the key to the form's window; it arrives after the current event is handled.
    void PostKey(Form& form, int keyCode, int shift) override;
    void ShowWork(const QString& text, qint64 done) override;
    void EndWork() override;
    bool RunsWorkWhileWaiting() const override { return true; }
    // A store waiting for a lock: a dialog "LockWait" tells how long, its button gives up;
    // the window below keeps painting and takes no input meanwhile.
    bool LockWait(qint64 waitedMs) override;
    void EndLockWait() override;
    // A progress dialog with a cancel button.
    bool ShowProgress(const QString& text, qint64 done, qint64 total) override;

    // The view showing the form, or none.
    FormView* ViewOf(const Form& form) const;

    // The help browser while it is open, or none.
    HelpBrowser* HelpWindow() const;

private:
    // Keeps scanned keys out of the boxes; made once the first window or box shows.
    ScanGate& Scans();
    MsgAnswer Box(const QString& text, MsgButtons buttons, const QString& title,
                  QMessageBox::Icon icon);
    std::unique_ptr<ScanGate> scans_;
    std::unique_ptr<QProgressDialog> lockWait_;
    std::map<const Form*, QPointer<FormView>> views_;
    QPointer<HelpBrowser> help_;
    std::unique_ptr<WorkProgress> work_;
};

// Where files the user saves go first: the documents folder, else the home folder.
QString DocumentsFolder();

}  // namespace tessarin::gui
