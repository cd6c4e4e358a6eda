#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "controls/Control.h"
#include "controls/ImageList.h"

namespace tessarin::controls {

constexpr int kButtonStyleDefault = 0;
constexpr int kButtonStyleCheck = 1;  // stays pressed while Value is true
constexpr int kButtonStyleSeparator = 3;
constexpr int kButtonStyleDropdown = 5;  // pressed, it acts; its arrow opens its menu

// One entry of a drop-down button's menu.
struct ButtonMenu {
    QString Key;
    QString Text;
};

// One toolbar button; Image is the key of its picture in the toolbar's image list.
struct ToolbarButton {
    QString Key;
    QString Caption;
    int Style = kButtonStyleDefault;
    QString Image;
    bool Enabled = true;
    bool Visible = true;
    bool Value = false;  // a check button: pressed
    QString ToolTipText;
    std::vector<ButtonMenu> ButtonMenus;  // a drop-down button's menu
};

// A keyed toolbar. Buttons keep their place in memory while the toolbar lives.
class Toolbar : public Control {
public:
    explicit Toolbar(QString name = {}) : Control(ControlKind::Toolbar, std::move(name)) {}

    ToolbarButton& AddButton(const QString& key, const QString& caption,
                             int style = kButtonStyleDefault);
    ToolbarButton& AddSeparator() { return AddButton({}, {}, kButtonStyleSeparator); }
    const std::deque<ToolbarButton>& Buttons() const { return buttons_; }
    ToolbarButton* FindButton(const QString& key);  // none for an unknown or empty key
    const ToolbarButton* FindButton(const QString& key) const;
    ToolbarButton& Button(const QString& key);  // an unknown key raises a ComponentError

    controls::ImageList* ImageList = nullptr;

    std::function<void(const ToolbarButton& button)> ButtonClick;
    std::function<void(const ToolbarButton& button, const QString& menuKey)> ButtonMenuClick;

    // Raises ButtonClick for an enabled, visible button (not a separator) of an enabled
    // toolbar; answers whether it was raised.
    bool UserClick(const QString& key);
    // Raises ButtonMenuClick for an entry of the menu of a button that UserClick would press;
    // answers whether it was raised.
    bool UserMenuClick(const QString& key, const QString& menuKey);

private:
    std::deque<ToolbarButton> buttons_;
};

// Whether a button can be pressed.
inline bool IsPressable(const ToolbarButton& button) {
    return button.Enabled && button.Visible && button.Style != kButtonStyleSeparator;
}

// Whether the button's menu has an entry of the key.
bool HasMenuEntry(const ToolbarButton& button, const QString& menuKey);

}  // namespace tessarin::controls
