#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <typeindex>
#include <vector>

#include "common/Form.h"
#include "common/Ui.h"

namespace tessarin {

// The Ui of headless tests: records every message box, pick list, file choice and help
// request, answers from queues, and runs scripted handlers for modal forms. Anything the
// script did not foresee (a question without a queued answer, a form without a handler, a
// form still open when its handler returns) is reported to the failure handler with its text
// and answered as a cancel; so is, when the Ui goes, an answer, pick, file or form script that
// was queued and never used.
//
// PostKey posts as the desktop front end does: the key reaches the form once the current
// action is over, when an event loop runs (a message box, a pick list, a file choice, a modal
// form opening or its script returning) or the script calls ProcessPostedKeys; a key posted
// to a form that is not shown is dropped.
class ScriptedUi : public Ui {
public:
    struct Box {
        QString text;
        MsgButtons buttons;
        QString title;
    };

    ScriptedUi();
    ~ScriptedUi() override;

    // Answers for questions (boxes with more than an OK button), in order.
    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    // Pick lists: a chooser sees the list and answers a row or none.
    using PickChooser = std::function<std::optional<int>(const PickList&)>;
    void AnswerPick(PickChooser chooser) { picks_.push_back(std::move(chooser)); }
    void AnswerPickRow(int row);
    // Chooses the row whose field has the value (trimmed comparison).
    void AnswerPickWhere(const QString& field, const QString& value);
    void AnswerPickNone();
    void AnswerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    // What the user types when asked for a text, in order; none cancels.
    void AnswerText(std::optional<QString> text) { texts_.push_back(std::move(text)); }
    // Long work with a cancel button: the user cancels at the n-th report of progress (from 1).
    void CancelProgressAt(int report) { cancelAt_ = report; }

    // What the user does in a modal form of type T: once for the next show, or every time.
    template <typename T>
    void OnShow(std::function<void(T&)> handler) {
        handlers_[typeid(T)].push_back(
            [h = std::move(handler)](Form& f) { h(dynamic_cast<T&>(f)); });
    }
    template <typename T>
    void OnEveryShow(std::function<void(T&)> handler) {
        persistent_[typeid(T)] = [h = std::move(handler)](Form& f) { h(dynamic_cast<T&>(f)); };
    }

    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<PickList>& PickLists() const { return pickLists_; }
    const std::vector<QString>& HelpOpened() const { return help_; }
    const std::vector<QString>& FormsShown() const { return formsShown_; }
    const std::vector<QString>& Failures() const { return failures_; }
    QStringList BoxTexts() const;
    void ClearBoxes() { boxes_.clear(); }

    // Where unforeseen events go; tests set it to a gtest failure.
    void SetFailureHandler(std::function<void(const QString&)> handler) {
        failureHandler_ = std::move(handler);
    }
    // Reports every queued answer, pick, file and form script that was not used, and drops
    // them; the destructor does it too.
    void ExpectAllUsed();
    // Delivers the keys posted so far, as the event loop would (an error goes into the box of
    // a failed action, as in the desktop front end).
    void ProcessPostedKeys();

    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, const QString& title) override;
    void RunModal(Form& form) override;
    std::optional<int> ShowPickList(const PickList& list) override;
    std::optional<QString> ChooseSaveFile(const QString& title, const QString& filter,
                                          const QString& suggestedName) override;
    std::optional<QString> ChooseOpenFile(const QString& title, const QString& filter) override;
    std::optional<QString> AskText(const QString& prompt, const QString& title,
                                   const QString& initial) override;
    void OpenHelp(const QString& helpFile) override { help_.push_back(helpFile); }
    void PostKey(Form& form, int keyCode, int shift) override;
    // Long work reported: each text with the steps done, and how often it ended.
    void ShowWork(const QString& text, qint64 done) override { work_.push_back({text, done}); }
    void EndWork() override { ++workEnded_; }
    bool ShowProgress(const QString& text, qint64 done, qint64 total) override;
    const std::vector<std::pair<QString, qint64>>& WorkShown() const { return work_; }
    // A store waiting for a lock: the user goes on waiting while `waiting` answers true (the
    // default always does); how often it was told, and how often a wait ended.
    std::function<bool(qint64 waitedMs)> onLockWait;
    bool LockWait(qint64 waitedMs) override {
        ++lockWaitsTold_;
        return !onLockWait || onLockWait(waitedMs);
    }
    void EndLockWait() override { ++lockWaitsEnded_; }
    int LockWaitsTold() const { return lockWaitsTold_; }
    int LockWaitsEnded() const { return lockWaitsEnded_; }
    // The prompts asked for a text.
    const QStringList& TextsAsked() const { return textsAsked_; }
    int WorkEnded() const { return workEnded_; }

private:
    struct PostedKey {
        Form* form;
        int keyCode;
        int shift;
    };

    void Fail(const QString& text);

    std::vector<std::pair<QString, qint64>> work_;
    int workEnded_ = 0;
    int lockWaitsTold_ = 0;
    int lockWaitsEnded_ = 0;

    std::deque<MsgAnswer> answers_;
    std::deque<PickChooser> picks_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QString>> texts_;
    QStringList textsAsked_;
    int cancelAt_ = 0;
    int progressReports_ = 0;
    std::map<std::type_index, std::deque<std::function<void(Form&)>>> handlers_;
    std::map<std::type_index, std::function<void(Form&)>> persistent_;
    std::vector<Box> boxes_;
    std::vector<PickList> pickLists_;
    std::vector<QString> help_;
    std::vector<QString> formsShown_;
    std::vector<QString> failures_;
    std::function<void(const QString&)> failureHandler_;
    std::deque<PostedKey> posted_;
    std::vector<Form*> shown_;  // the modal forms running, innermost last
};

}  // namespace tessarin
