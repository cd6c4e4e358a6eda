#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "controls/Control.h"
#include "controls/Toolbar.h"

namespace tessarin::controls {

// The host's window toolbar control: shows the buttons of a bound toolbar in the host's style
// from a mirror of their state, which SyncButtons refreshes.
class WindowToolbar : public Control {
public:
    explicit WindowToolbar(QString name = {})
        : Control(ControlKind::WindowToolbar, std::move(name)) {}

    void BindToolbar(Toolbar& toolbar);  // binds and mirrors the buttons at once
    const Toolbar* BoundToolbar() const { return toolbar_; }
    void SetButtonMode(int mode) { buttonMode_ = mode; }
    int ButtonMode() const { return buttonMode_; }

    void SyncButtons();  // copies the bound toolbar's buttons into the mirror
    int SyncCount() const { return syncCount_; }
    const std::vector<ToolbarButton>& Mirror() const { return mirror_; }
    const ToolbarButton* MirroredButton(const QString& key) const;

    // kind 0: a button was pressed, with its key; kind 1: an entry of its menu was chosen, with
    // the entry's key as other.
    std::function<void(int kind, const QString& key, const QString& other)> ButtonEvent;

    // Raises ButtonEvent(0, key, "") for a mirrored button that can be pressed.
    bool UserClick(const QString& key);
    // Raises ButtonEvent(1, key, menuKey) for an entry of such a button's menu.
    bool UserMenuClick(const QString& key, const QString& menuKey);

private:
    void CopyButtons();

    Toolbar* toolbar_ = nullptr;
    int buttonMode_ = 0;
    int syncCount_ = 0;
    std::vector<ToolbarButton> mirror_;
};

}  // namespace tessarin::controls
