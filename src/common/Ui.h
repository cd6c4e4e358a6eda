#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Export.h"

namespace tessarin {

class Form;

// YesNoDefaultNo: a question whose reflex answer must be the harmless one (Enter answers 否).
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The rows of a pick list as the host's pick-list dialog shows them.
struct PickList {
    QString title;
    QStringList captions;    // one per shown column
    QStringList fieldNames;  // the field behind each column
    std::vector<QStringList> rows;
};

// Everything that needs a person goes through this seam: message boxes, modal forms, the
// pick-list dialog, file choice and help. Tests give the component a ScriptedUi, the desktop
// front end a QtUi; a component's windows all ask through the one it was given.
class TESSARIN_EXPORT Ui {
public:
    virtual ~Ui() = default;

    // A box with OK only tells of an error or a refusal; one with more buttons asks.
    virtual MsgAnswer MsgBox(const QString& text, MsgButtons buttons, const QString& title) = 0;

    // Tells the user something that went well or is worth knowing (a notice, not an error):
    // an OK box that the desktop draws with the icon of a notice.
    virtual void Notify(const QString& text, const QString& title) {
        MsgBox(text, MsgButtons::Ok, title);
    }

    // Runs the user's interaction with a loaded form and returns when the form has unloaded
    // or hidden itself.
    virtual void RunModal(Form& form) = 0;

    // The chosen row, or none when the user cancelled.
    virtual std::optional<int> ShowPickList(const PickList& list) = 0;

    // A file to write, or none when the user cancelled. filter like "Excel 文件 (*.xlsx)".
    virtual std::optional<QString> ChooseSaveFile(const QString& title, const QString& filter,
                                                  const QString& suggestedName) = 0;

    // A file to read, or none when the user cancelled.
    virtual std::optional<QString> ChooseOpenFile(const QString& title, const QString& filter) = 0;

    // A text the user types in answer to a prompt (such as a number of barcodes), or none when
    // the user cancelled.
    virtual std::optional<QString> AskText(const QString& prompt, const QString& title,
                                           const QString& initial) = 0;

    virtual void OpenHelp(const QString& helpFile) = 0;

    // Sends a key to the form as if the user pressed it, without waiting for it to be handled.
    virtual void PostKey(Form& form, int keyCode, int shift) = 0;

    // Long work of an unknown number of steps under way (reading a long list): the text and the
    // steps done so far, told now and then; EndWork when it is over. The desktop shows it once
    // the work has lasted a second.
    virtual void ShowWork(const QString& text, qint64 done) {}
    virtual void EndWork() {}
    // Whether work left for later (a long list counted a step at a time) runs while a window
    // waits for the user. Where it does not (a scripted user), such work is done at once.
    virtual bool RunsWorkWhileWaiting() const { return false; }

    // A store waits for another user's lock: told now and then with how long it has waited;
    // answers false once the user gives up waiting. EndLockWait when the wait is over.
    virtual bool LockWait(qint64 waitedMs) { return true; }
    virtual void EndLockWait() {}
    // Long work of `total` steps (0: not known) that the user may stop: told as steps are done,
    // it answers false once the user asked to stop. EndWork when it is over.
    virtual bool ShowProgress(const QString& text, qint64 done, qint64 total) {
        ShowWork(text, done);
        return true;
    }
};

// Reports long work to a Ui for a scope: Set as steps are done, EndWork at the end.
class UiWork {
public:
    UiWork(Ui& ui, QString text) : ui_(ui), text_(std::move(text)) {}
    ~UiWork();
    UiWork(const UiWork&) = delete;
    UiWork& operator=(const UiWork&) = delete;
    void Set(qint64 done);

private:
    Ui& ui_;
    QString text_;
    bool shown_ = false;
};

// Ends the work shown on a Ui (EndWork) however its scope ends.
class WorkShown {
public:
    explicit WorkShown(Ui& ui) : ui_(ui) {}
    ~WorkShown() { ui_.EndWork(); }
    WorkShown(const WorkShown&) = delete;
    WorkShown& operator=(const WorkShown&) = delete;

private:
    Ui& ui_;
};

// The title of the component's message boxes.
inline const QString kBoxTitle = QStringLiteral("条码管理");

}  // namespace tessarin
