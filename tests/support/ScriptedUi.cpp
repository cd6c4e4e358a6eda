/*
 * Plays the user's part in tests: questions, pick lists, file choices and text prompts are
 * answered from queues filled beforehand, and a modal form is driven by a handler found by its
 * type. Most requests are also recorded for the test to inspect. A request without a queued
 * answer, or an answer left over at the end, is reported through Fail, and the code under test
 * carries on with a declining result. Posted keys wait until the next dialog or the end of a
 * form's handler.
 */
#include "support/ScriptedUi.h"

#include <algorithm>

#include "core/ComponentError.h"

namespace tessarin {

ScriptedUi::ScriptedUi() = default;

ScriptedUi::~ScriptedUi() {
    ExpectAllUsed();
}

void ScriptedUi::ExpectAllUsed() {
    for (MsgAnswer answer : answers_)
        Fail(QStringLiteral("queued answer never asked for: %1").arg(int(answer)));
    if (!picks_.empty())
        Fail(QStringLiteral("%1 queued pick list answer(s) never used").arg(picks_.size()));
    for (const auto& file : files_)
        Fail(QStringLiteral("queued file never asked for: ") + file.value_or(QStringLiteral("-")));
    for (const auto& text : texts_)
        Fail(QStringLiteral("queued text never asked for: ") + text.value_or(QStringLiteral("-")));
    for (const auto& [type, queued] : handlers_)
        if (!queued.empty())
            Fail(QStringLiteral("script for a form that never opened: ") +
                 QString::fromLatin1(type.name()));
    // Emptying the queues keeps a second call, such as the destructor's after an explicit one,
    // from reporting the same leftovers again.
    answers_.clear();
    picks_.clear();
    files_.clear();
    texts_.clear();
    handlers_.clear();
}

void ScriptedUi::ProcessPostedKeys() {
    while (!posted_.empty()) {
        // The key is copied and removed before delivery because handling it may open a dialog,
        // which enters this method again and goes on with the keys behind it.
        const PostedKey key = posted_.front();
        posted_.pop_front();
        // A form whose modal show has ended has no window any more: its keys are dropped.
        if (std::ranges::find(shown_, key.form) == shown_.end() || !key.form->IsShown()) continue;
        int code = key.keyCode;
        try {
            key.form->UserKeyDown(code, key.shift);
        } catch (const std::exception& e) {
            // An exception from the key handler is shown as a message box, so the remaining keys
            // are still processed. An Ok box uses up no queued answer.
            MsgBox(DescriptionOf(e), MsgButtons::Ok, kBoxTitle);
        }
    }
}

void ScriptedUi::Fail(const QString& text) {
    failures_.push_back(text);
    if (failureHandler_) failureHandler_(text);
}

QStringList ScriptedUi::BoxTexts() const {
    QStringList texts;
    for (const auto& b : boxes_) texts << b.text;
    return texts;
}

void ScriptedUi::AnswerPickRow(int row) {
    AnswerPick([row](const PickList&) -> std::optional<int> { return row; });
}

void ScriptedUi::AnswerPickWhere(const QString& field, const QString& value) {
    // The search runs when the list is shown, not when the answer is queued. Field names match
    // regardless of case and cells are trimmed, so "code" and "7" find a cell " 7 " under "Code".
    // An unknown field leaves col at -1, which skips the row loop and ends in the same failure as
    // a missing value.
    AnswerPick([this, field, value](const PickList& list) -> std::optional<int> {
        int col = -1;
        for (int i = 0; i < int(list.fieldNames.size()) && col < 0; ++i)
            if (list.fieldNames[i].compare(field, Qt::CaseInsensitive) == 0) col = i;
        for (int r = 0; col >= 0 && r < int(list.rows.size()); ++r)
            if (list.rows[r].value(col).trimmed() == value.trimmed()) return r;
        Fail(QStringLiteral("pick list has no row with %1 = %2").arg(field, value));
        return std::nullopt;
    });
}

void ScriptedUi::AnswerPickNone() {
    AnswerPick([](const PickList&) -> std::optional<int> { return std::nullopt; });
}

MsgAnswer ScriptedUi::MsgBox(const QString& text, MsgButtons buttons, const QString& title) {
    // Pending keys go first, as they may raise boxes of their own that take answers from the front
    // of the queue.
    ProcessPostedKeys();
    boxes_.push_back({text, buttons, title});
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    if (answers_.empty()) {
        Fail(QStringLiteral("unexpected question: ") + text);
        return buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::No;
    }
    const MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedUi::RunModal(Form& form) {
    ProcessPostedKeys();
    formsShown_.push_back(form.Name());
    std::function<void(Form&)> handler;
    auto queued = handlers_.find(typeid(form));
    if (queued != handlers_.end() && !queued->second.empty()) {
        // A queued handler serves one showing and takes precedence over a persistent one, which is
        // copied and stays. It leaves the queue before it runs, so a nested form of the same type
        // gets the next handler.
        handler = std::move(queued->second.front());
        queued->second.pop_front();
    } else if (auto p = persistent_.find(typeid(form)); p != persistent_.end()) {
        handler = p->second;
    }
    if (!handler) {
        Fail(QStringLiteral("no script for form ") + form.Name());
        form.UserClose();
        return;
    }
    shown_.push_back(&form);
    handler(form);
    ProcessPostedKeys();  // the form's loop runs on when its script has returned
    shown_.erase(std::ranges::find(shown_, &form));
    // A form its script left open is reported and hidden, so it does not stay shown after the
    // modal call returns.
    if (form.IsShown()) {
        Fail(QStringLiteral("form still open when its script ended: ") + form.Name());
        form.Hide();
    }
}

std::optional<int> ScriptedUi::ShowPickList(const PickList& list) {
    ProcessPostedKeys();
    pickLists_.push_back(list);
    if (picks_.empty()) {
        Fail(QStringLiteral("unexpected pick list: ") + list.title + QStringLiteral(" ") +
             list.captions.join(QLatin1Char(',')));
        return std::nullopt;
    }
    auto chooser = std::move(picks_.front());
    picks_.pop_front();
    return chooser(list);
}

std::optional<QString> ScriptedUi::ChooseSaveFile(const QString& title, const QString& filter,
                                                  const QString& suggestedName) {
    ProcessPostedKeys();
    if (files_.empty()) {
        Fail(QStringLiteral("unexpected file choice: ") + title);
        return std::nullopt;
    }
    // A queued nullopt is handed on as it is, giving the caller the same result as an unexpected
    // request but without a failure.
    auto f = files_.front();
    files_.pop_front();
    return f;
}

std::optional<QString> ScriptedUi::ChooseOpenFile(const QString& title, const QString&) {
    // Open and save requests share one queue, so files must be queued in the order in which both
    // kinds are asked for.
    return ChooseSaveFile(title, {}, {});
}

std::optional<QString> ScriptedUi::AskText(const QString& prompt, const QString&, const QString&) {
    ProcessPostedKeys();
    textsAsked_ << prompt;
    if (texts_.empty()) {
        Fail(QStringLiteral("unexpected text asked for: ") + prompt);
        return std::nullopt;
    }
    auto t = texts_.front();
    texts_.pop_front();
    return t;
}

bool ScriptedUi::ShowProgress(const QString& text, qint64 done, qint64) {
    work_.push_back({text, done});
    // Reports are counted from 1 and just the one numbered cancelAt_ returns false: with cancelAt_
    // at 3, the first two return true and the third false. At 0 the first report already passes
    // it.
    return ++progressReports_ != cancelAt_;
}

void ScriptedUi::PostKey(Form& form, int keyCode, int shift) {
    // Nothing is delivered here. The form is kept as a bare pointer, which ProcessPostedKeys looks
    // up among the shown forms before using it.
    posted_.push_back({&form, keyCode, shift});
}

}  // namespace tessarin
