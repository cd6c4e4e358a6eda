#include "controls/WindowToolbar.h"

namespace tessarin::controls {

void WindowToolbar::BindToolbar(Toolbar& toolbar) {
    toolbar_ = &toolbar;
    CopyButtons();
}

void WindowToolbar::SyncButtons() {
    ++syncCount_;
    CopyButtons();
}

void WindowToolbar::CopyButtons() {
    // Refilling the mirror invalidates pointers that MirroredButton gave out earlier.
    mirror_.clear();
    if (!toolbar_) return;
    mirror_.assign(toolbar_->Buttons().begin(), toolbar_->Buttons().end());
}

const ToolbarButton* WindowToolbar::MirroredButton(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const ToolbarButton& button : mirror_)
        if (button.Key == key) return &button;
    return nullptr;
}

bool WindowToolbar::UserClick(const QString& key) {
    const ToolbarButton* button = MirroredButton(key);
    if (!Enabled || !Visible || !button || !IsPressable(*button)) return false;
    if (ButtonEvent) ButtonEvent(0, key, QString());
    return true;
}

bool WindowToolbar::UserMenuClick(const QString& key, const QString& menuKey) {
    const ToolbarButton* button = MirroredButton(key);
    if (!Enabled || !Visible || !button || !IsPressable(*button) || !HasMenuEntry(*button, menuKey))
        return false;
    if (ButtonEvent) ButtonEvent(1, key, menuKey);
    return true;
}

}  // namespace tessarin::controls
