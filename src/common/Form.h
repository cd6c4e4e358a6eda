#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "controls/Control.h"

namespace tessarin {

class ComponentContext;
class Ui;

// Unload modes as Form_QueryUnload receives them.
constexpr int kUnloadFromCloseBox = 0;
constexpr int kUnloadFromCode = 1;

// Base of every window and dialog. A form owns its control models as members and registers
// them so that a view can draw them. Its life: Load (Form_Load), the user's work through its
// component's Ui, then Unload (Form_QueryUnload, which may cancel, and Form_Unload) or Hide.
class Form {
public:
    Form(ComponentContext& context, QString name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }
    // The component the form belongs to, and the Ui it asks the user through.
    ComponentContext& Context() const { return context_; }
    Ui& TheUi() const;

    // The border and the caption of a sizeable window, in twips: the outer size less these is
    // the inner size.
    static constexpr int kFrameWidthTwips = 120;
    static constexpr int kFrameHeightTwips = 120 + 405;

    QString Caption;
    int Width = 9600;  // outer size in twips
    int Height = 7200;
    int ScaleWidth() const;  // inner size in twips
    int ScaleHeight() const;
    bool KeyPreview = true;

    // Loads the form if needed and shows it modally through its Ui; returns when it
    // has unloaded or hidden itself. Errors of Form_Load reach the caller.
    void ShowModal();
    void Load();
    // Asks the form to close: Form_QueryUnload may cancel. Answers whether it unloaded.
    bool Unload(int unloadMode = kUnloadFromCode);
    // Ends the modal show but keeps the form and its state for the next show.
    void Hide();

    bool IsLoaded() const { return loaded_; }
    bool IsShown() const { return shown_; }

    // The user's actions on the form as a whole.
    // A key, the one route of every key: the form's own handling (Form_KeyDown, F1 for help)
    // runs first, then the control that had the focus when the key came (ActiveControl) gets
    // what is left, then Enter and Escape press the Default and Cancel buttons. A used key is
    // set to 0; what is left is for the window system (a text box's own editing).
    void UserKeyDown(int& keyCode, int shift);
    void UserResize(int width, int height);
    bool UserClose() { return Unload(kUnloadFromCloseBox); }

    // Focus: the control that has it, and moving it. The front end keeps ActiveControl current
    // as the user moves the focus, and gives the focus to the control a form sets.
    controls::Control* ActiveControl = nullptr;
    void SetFocus(controls::Control& control) { ActiveControl = &control; }
    // Leaves the control that has the focus as the user leaves it: a text box's check runs
    // and may keep the focus there (answers false).
    bool LeaveActiveControl();

    const std::vector<controls::Control*>& Controls() const { return controls_; }
    controls::Control* FindControl(const QString& name) const;

    // Listeners told when the modal show ends (the Ui's loop) and when a view should redraw.
    std::function<void()> OnModalEnd;
    std::function<void()> OnChanged;
    void NotifyChanged() {
        if (OnChanged) OnChanged();
    }

protected:
    void Register(controls::Control& control) { controls_.push_back(&control); }
    template <typename... C>
    void Register(C&... cs) {
        (Register(static_cast<controls::Control&>(cs)), ...);
    }

    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
    virtual void Form_Unload(int& cancel) {}
    virtual void Form_KeyDown(int& keyCode, int shift) {}
    virtual void Form_Resize() {}

private:
    void EndModal();
    bool PressButton(bool defaultButton);  // the Default or the Cancel button

    ComponentContext& context_;
    QString name_;
    bool loaded_ = false;
    bool shown_ = false;
    std::vector<controls::Control*> controls_;
};

}  // namespace tessarin
