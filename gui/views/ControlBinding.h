#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "controls/Control.h"

namespace tessarin::gui {

// Runs a user's action on a model: errors are shown, then the whole form is redrawn.
using ActionRunner = std::function<void(const std::function<void()>& action)>;

// What every binding gets from its form view.
struct BindingContext {
    ActionRunner run;
    std::function<void()> redraw;
    // True while the view redraws: focus changes then come from the view, not the user.
    std::function<bool()> redrawing;
};

// The widget that draws one control model. Sync copies the model's content into the widget
// (texts, lists, states); the form view applies geometry, visibility, enabled state and font
// to every widget alike. The widget forwards what the user does to the model's User... calls
// through the action runner.
class ControlBinding {
public:
    explicit ControlBinding(controls::Control& model) : model_(model) {}
    virtual ~ControlBinding() = default;
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    controls::Control& Model() const { return model_; }
    virtual QWidget* Widget() const = 0;
    virtual void Sync() = 0;
    // Where the children of a container go (a panel's inner area); none for other controls.
    virtual QWidget* ChildArea() const { return nullptr; }
    // The offset of the children inside the widget, in pixels (a panel's border).
    virtual QPoint ChildOffset() const { return {}; }

private:
    controls::Control& model_;
};

// The binding for a control by its kind; none for controls that draw nothing (image lists,
// print controls).
std::unique_ptr<ControlBinding> BindControl(controls::Control& control, QWidget* parent,
                                            const BindingContext& context);

// Bindings of each family, made by BindControl.
std::unique_ptr<ControlBinding> BindPlainControl(controls::Control& control, QWidget* parent,
                                                 const BindingContext& context);
std::unique_ptr<ControlBinding> BindToolbarControl(controls::Control& control, QWidget* parent,
                                                   const BindingContext& context);
std::unique_ptr<ControlBinding> BindHeaderItems(controls::Control& control, QWidget* parent,
                                                const BindingContext& context);

}  // namespace tessarin::gui
