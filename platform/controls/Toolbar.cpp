#include "controls/Toolbar.h"

#include "core/ComponentError.h"

namespace tessarin::controls {

ToolbarButton& Toolbar::AddButton(const QString& key, const QString& caption, int style) {
    // Only a non-empty key has to be unique, so several separators can share the empty one.
    if (!key.isEmpty() && FindButton(key))
        throw ComponentError(QStringLiteral("Toolbar"),
                             QStringLiteral("工具栏按钮'%1'已经存在").arg(key));
    ToolbarButton button;
    button.Key = key;
    button.Caption = caption;
    button.Style = style;
    return buttons_.emplace_back(std::move(button));
}

ToolbarButton* Toolbar::FindButton(const QString& key) {
    if (key.isEmpty()) return nullptr;
    for (ToolbarButton& button : buttons_)
        if (button.Key == key) return &button;
    return nullptr;
}

const ToolbarButton* Toolbar::FindButton(const QString& key) const {
    return const_cast<Toolbar*>(this)->FindButton(key);
}

ToolbarButton& Toolbar::Button(const QString& key) {
    if (ToolbarButton* button = FindButton(key)) return *button;
    throw ComponentError(QStringLiteral("Toolbar"), QStringLiteral("工具栏没有按钮'%1'").arg(key));
}

bool Toolbar::UserClick(const QString& key) {
    const ToolbarButton* button = FindButton(key);
    if (!Enabled || !button || !IsPressable(*button)) return false;
    // Without a handler the press still counts and the answer is true.
    if (ButtonClick) ButtonClick(*button);
    return true;
}

bool Toolbar::UserMenuClick(const QString& key, const QString& menuKey) {
    const ToolbarButton* button = FindButton(key);
    if (!Enabled || !button || !IsPressable(*button) || !HasMenuEntry(*button, menuKey))
        return false;
    if (ButtonMenuClick) ButtonMenuClick(*button, menuKey);
    return true;
}

bool HasMenuEntry(const ToolbarButton& button, const QString& menuKey) {
    for (const ButtonMenu& entry : button.ButtonMenus)
        if (entry.Key == menuKey) return true;
    return false;
}

}  // namespace tessarin::controls
