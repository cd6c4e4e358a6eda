/*
 * Drives a form from loading through its modal show to unloading, and passes keys, resizes and
 * focus checks on to its handlers and registered controls. The loaded_ flag pairs one Form_Load
 * with one completed unload. The shown_ flag is true while a modal loop waits, and Hide and Unload
 * both end that loop through EndModal.
 */
#include "common/Form.h"

#include <algorithm>

#include "common/ComponentContext.h"
#include "common/Ui.h"
#include "controls/PlainControls.h"
#include "core/Keys.h"

namespace tessarin {

Form::Form(ComponentContext& context, QString name) : context_(context), name_(std::move(name)) {}

Form::~Form() = default;

Ui& Form::TheUi() const {
    return context_.TheUi();
}

int Form::ScaleWidth() const {
    return std::max(0, Width - kFrameWidthTwips);
}

int Form::ScaleHeight() const {
    return std::max(0, Height - kFrameHeightTwips);
}

void Form::Load() {
    // The flag is set before Form_Load, so a nested Load from there returns at once; a throw
    // resets it, so the next Load tries again.
    if (loaded_) return;
    loaded_ = true;
    try {
        Form_Load();
    } catch (...) {
        loaded_ = false;
        throw;
    }
    Form_Resize();
}

void Form::ShowModal() {
    Load();
    shown_ = true;
    TheUi().RunModal(*this);
    shown_ = false;
}

bool Form::Unload(int unloadMode) {
    if (!loaded_) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    // A cancel in either event leaves the form loaded and its modal loop running.
    if (cancel != 0) return false;
    Form_Unload(cancel);
    if (cancel != 0) return false;
    loaded_ = false;
    EndModal();
    return true;
}

void Form::Hide() {
    EndModal();
}

void Form::EndModal() {
    // Clearing shown_ afterwards keeps a second Hide or Unload from telling the listener again.
    if (shown_ && OnModalEnd) OnModalEnd();
    shown_ = false;
}

void Form::UserKeyDown(int& keyCode, int shift) {
    // The key belongs to the control that had the focus when it came, also when the form's
    // own handling moves the focus on.
    controls::Control* const target = ActiveControl;
    if (KeyPreview) Form_KeyDown(keyCode, shift);
    if (keyCode == keys::F1 && shift == 0 && !context_.HelpFile().isEmpty()) {
        TheUi().OpenHelp(context_.HelpFile());
        keyCode = 0;
    }
    // A target that is not among the registered controls is skipped.
    if (keyCode != 0 && target && std::ranges::find(controls_, target) != controls_.end())
        target->FormKeyDown(keyCode, shift);
    // Without a matching button the key stays unused and goes back to the caller.
    if ((keyCode == keys::Enter || keyCode == keys::Escape) && PressButton(keyCode == keys::Enter))
        keyCode = 0;
}

bool Form::LeaveActiveControl() {
    auto* box = dynamic_cast<controls::TextBox*>(ActiveControl);
    return !box || box->UserLeave();
}

bool Form::PressButton(bool defaultButton) {
    for (controls::Control* control : controls_)
        if (auto* button = dynamic_cast<controls::CommandButton*>(control))
            if (defaultButton ? button->Default : button->Cancel) {
                button->UserClick();
                return true;
            }
    return false;
}

void Form::UserResize(int width, int height) {
    Width = width;
    Height = height;
    Form_Resize();
    NotifyChanged();
}

controls::Control* Form::FindControl(const QString& name) const {
    for (auto* c : controls_)
        if (c->Name == name) return c;
    return nullptr;
}

}  // namespace tessarin
