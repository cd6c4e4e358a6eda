#pragma once

#include <QDialog>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "common/Form.h"

namespace tessarin::gui {

class ControlBinding;
class GridView;

// The window of any form: draws every registered control model at its twips geometry and
// redraws from the models after every user action. Every key pressed in the window is
// translated once and handed to the form (Form::UserKeyDown), which routes it to its own
// handling and its active control; only what the form leaves reaches the widget. The view
// keeps the form's ActiveControl on the control whose widget has the focus, and gives the
// focus to the control the form makes active. Resizing the window runs the form's own resize
// layout; closing it asks the form to unload.
class FormView : public QDialog {
    Q_OBJECT
public:
    explicit FormView(Form& form, QWidget* parent = nullptr);
    ~FormView() override;

    Form& Model() const { return form_; }

    // Redraws every control from its model.
    void Refresh();

    // The widget drawing a control model, by the control's name (none when not drawn).
    QWidget* WidgetOf(const QString& controlName) const;
    GridView* GridOf(const QString& controlName) const;

    // Delivers a key to the form as if pressed, once the current event is handled.
    void PostHostKey(int keyCode, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void customEvent(QEvent* event) override;
    void reject() override {}  // Escape goes to the form and its Cancel button

private:
    // A grid of a window behind this one and its current cell and selection corner.
    struct OwnerCell {
        GridView* grid;
        std::array<int, 4> cell;
    };
    void Act(const std::function<void()>& action);
    std::vector<OwnerCell> OwnerCells() const;
    void RefreshOwners(const std::vector<OwnerCell>& before);
    // Moves the window off a rectangle of the screen (global coordinates) where there is room.
    void MoveOffCell(const QRect& cell);
    void Build();
    void Apply(ControlBinding& binding);
    void ApplyFormSize();
    void FitToolbar();
    bool ScrollBarsChanged();
    ControlBinding* BindingOf(const controls::Control* control) const;
    // The binding whose widget is or holds the widget, innermost first; none outside.
    ControlBinding* BindingHolding(const QWidget* widget) const;
    void FocusChanged(QWidget* now);
    void ShowActiveControl();

    Form& form_;
    std::vector<std::unique_ptr<ControlBinding>> bindings_;
    std::map<const controls::Control*, ControlBinding*> byControl_;
    std::map<const QWidget*, ControlBinding*> byWidget_;
    std::map<const controls::Control*, QFont> fonts_;
    std::map<const controls::Control*, std::pair<bool, bool>> scrollBars_;
    std::function<void()> previousOnChanged_;
    bool refreshing_ = false;
    bool closing_ = false;
    bool refreshAgain_ = false;
    bool resizing_ = false;
    // The key being delivered to the widgets after the form has had it.
    const QEvent* routedKey_ = nullptr;
    // The form's ActiveControl as the focus last showed it.
    const controls::Control* shownActive_ = nullptr;
};

}  // namespace tessarin::gui
