// Bindings of the toolbar and of the window toolbar control: both draw keyed buttons with
// their pictures and captions and forward a press by the button's key.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "ControlBinding.h"
#include "controls/Toolbar.h"
#include "controls/WindowToolbar.h"

namespace tessarin::gui {

using namespace controls;

namespace {

// Gives an empty icon when there is no image list, the key is blank or the list has no such key,
// so the button is still drawn with its caption.
QIcon IconOf(const controls::ImageList* images, const QString& imageKey) {
    if (!images || imageKey.isEmpty()) return {};
    const ListImage* image = images->ListImages.Find(imageKey);
    return image ? QIcon(image->Picture) : QIcon();
}

// Draws a list of buttons; rebuilds its actions only when the buttons themselves change.
class ButtonRowBinding : public ControlBinding {
public:
    // press and pressMenu carry a press to the model by key. Subclasses supply them, so this class
    // needs to know nothing of the model beyond its buttons.
    ButtonRowBinding(Control& model, QWidget* parent, const BindingContext& context,
                     std::function<void(const QString& key)> press,
                     std::function<void(const QString& key, const QString& menuKey)> pressMenu)
        : ControlBinding(model),
          context_(context),
          press_(std::move(press)),
          pressMenu_(std::move(pressMenu)),
          widget_(new QToolBar(parent)) {
        widget_->setMovable(false);
        widget_->setFloatable(false);
        widget_->setIconSize(QSize(16, 16));
        // The host's toolbars are 38 pixels high: captions beside the pictures.
        QFont small = widget_->font();
        small.setPointSizeF(8.5);
        widget_->setFont(small);
        widget_->setStyleSheet(
            QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; }"
                           "QToolButton { padding: 0px; margin: 0px; }"));
        widget_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    QWidget* Widget() const override { return widget_; }

protected:
    // Works in two stages. Keys, captions, styles, image keys and menus form a signature, and a
    // change in it rebuilds the actions. Enabled, Visible, Value and the tooltip are left out of
    // it and applied on every call, so a button greying out does not rebuild the row.
    void Draw(const std::vector<const ToolbarButton*>& buttons, const controls::ImageList* images,
              bool enabled) {
        QStringList signature;
        // A button with key "save", caption "Save", style 0 and image "disk" gives
        // "save|Save|0|disk"; a menu entry "all" with text "All" adds "|all=All".
        for (const ToolbarButton* b : buttons)
            signature << b->Key + QLatin1Char('|') + b->Caption + QLatin1Char('|') +
                             QString::number(b->Style) + QLatin1Char('|') + b->Image +
                             MenuSignature(*b);
        // Counting the pictures makes a row drawn before its pictures were added get rebuilt once
        // they are there.
        if (images) signature << QString::number(images->ListImages.Count());
        if (signature != signature_) {
            signature_ = signature;
            // Both are cleared together, as actions_ would otherwise keep pointers to actions
            // taken off the bar.
            widget_->clear();
            actions_.clear();
            for (const ToolbarButton* b : buttons) {
                QAction* action = b->Style == kButtonStyleSeparator
                                      ? widget_->addSeparator()
                                      : widget_->addAction(IconOf(images, b->Image), b->Caption);
                action->setObjectName(b->Key);
                if (b->Style != kButtonStyleSeparator) {
                    // The handler keeps its own copy of the key, because b points into the model's
                    // buttons, which may have changed by the time of the press.
                    const QString key = b->Key;
                    QObject::connect(action, &QAction::triggered, widget_,
                                     [this, key] { context_.run([&] { press_(key); }); });
                    if (!b->ButtonMenus.empty()) action->setMenu(MenuOf(*b));
                    if (QWidget* button = widget_->widgetForAction(action)) {
                        button->setObjectName(key);
                        if (auto* tool = qobject_cast<QToolButton*>(button);
                            tool && !b->ButtonMenus.empty()) {
                            // The button's body still triggers the action, and only the arrow
                            // beside it opens the menu.
                            tool->setPopupMode(QToolButton::MenuButtonPopup);
                            // The style sheet's size leaves out the arrow beside the caption,
                            // which would then be cut to "…": the button widens by it.
                            tool->setMinimumWidth(
                                tool->sizeHint().width() +
                                tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator));
                        }
                    }
                }
                // Separators are stored too, so that actions_[i] stays the action of buttons[i] in
                // the loop below.
                actions_.push_back(action);
            }
        }
        for (std::size_t i = 0; i < buttons.size() && i < actions_.size(); ++i) {
            // A disabled toolbar disables each of its buttons, whatever their own flag says.
            actions_[i]->setEnabled(enabled && buttons[i]->Enabled);
            actions_[i]->setVisible(buttons[i]->Visible);
            // A click on a checkable action toggles it in Qt, so the check is set again from the
            // model's Value on each Sync. Buttons of other styles are not checkable and show no
            // check.
            actions_[i]->setCheckable(buttons[i]->Style == kButtonStyleCheck);
            actions_[i]->setChecked(buttons[i]->Value);
            actions_[i]->setToolTip(buttons[i]->ToolTipText.isEmpty() ? buttons[i]->Caption
                                                                      : buttons[i]->ToolTipText);
        }
    }

private:
    // Returns an empty text for a button without menu entries, so its part of the signature ends
    // with the image key.
    static QString MenuSignature(const ToolbarButton& button) {
        QString signature;
        for (const ButtonMenu& entry : button.ButtonMenus)
            signature += QLatin1Char('|') + entry.Key + QLatin1Char('=') + entry.Text;
        return signature;
    }
    // The menu of a drop-down button: each entry named by its key.
    QMenu* MenuOf(const ToolbarButton& button) {
        auto* menu = new QMenu(widget_);
        menu->setObjectName(button.Key + QStringLiteral("Menu"));
        for (const ButtonMenu& entry : button.ButtonMenus) {
            QAction* item = menu->addAction(entry.Text);
            item->setObjectName(entry.Key);
            // Both keys are copied for the handler, since the entry belongs to the model and the
            // menu outlives this loop.
            const QString key = button.Key;
            const QString menuKey = entry.Key;
            QObject::connect(item, &QAction::triggered, widget_, [this, key, menuKey] {
                context_.run([&] { pressMenu_(key, menuKey); });
            });
        }
        return menu;
    }

    BindingContext context_;
    std::function<void(const QString&)> press_;
    std::function<void(const QString&, const QString&)> pressMenu_;
    QToolBar* widget_;
    // What the present actions were built from; Draw compares against it to decide on a rebuild.
    QStringList signature_;
    // One action per button in the model's order, separators included.
    std::vector<QAction*> actions_;
};

class ToolbarBinding : public ButtonRowBinding {
public:
    // The callbacks capture the constructor's argument, since the toolbar_ member is not yet set
    // while the base is being built. They refer to the model, so it must outlive the widget's
    // signals.
    ToolbarBinding(Toolbar& toolbar, QWidget* parent, const BindingContext& context)
        : ButtonRowBinding(
              toolbar, parent, context, [&toolbar](const QString& key) { toolbar.UserClick(key); },
              [&toolbar](const QString& key, const QString& menuKey) {
                  toolbar.UserMenuClick(key, menuKey);
              }),
          toolbar_(toolbar) {}
    void Sync() override {
        // These pointers serve this one Draw call; the base keeps copies of the keys and texts,
        // not the pointers.
        std::vector<const ToolbarButton*> buttons;
        for (const ToolbarButton& b : toolbar_.Buttons()) buttons.push_back(&b);
        Draw(buttons, toolbar_.ImageList, toolbar_.Enabled);
    }

private:
    Toolbar& toolbar_;
};

// Draws the buttons given by Mirror, but takes the pictures from the toolbar the bar is bound to.
// With no bound toolbar the buttons have captions and no icons. Enabled is the bar's own, not the
// bound toolbar's.
class WindowToolbarBinding : public ButtonRowBinding {
public:
    WindowToolbarBinding(WindowToolbar& bar, QWidget* parent, const BindingContext& context)
        : ButtonRowBinding(
              bar, parent, context, [&bar](const QString& key) { bar.UserClick(key); },
              [&bar](const QString& key, const QString& menuKey) {
                  bar.UserMenuClick(key, menuKey);
              }),
          bar_(bar) {}
    void Sync() override {
        std::vector<const ToolbarButton*> buttons;
        for (const ToolbarButton& b : bar_.Mirror()) buttons.push_back(&b);
        const Toolbar* bound = bar_.BoundToolbar();
        Draw(buttons, bound ? bound->ImageList : nullptr, bar_.Enabled);
    }

private:
    WindowToolbar& bar_;
};

}  // namespace

// Returns null for a control that is neither kind of toolbar.
std::unique_ptr<ControlBinding> BindToolbarControl(Control& control, QWidget* parent,
                                                   const BindingContext& context) {
    if (auto* c = dynamic_cast<Toolbar*>(&control))
        return std::make_unique<ToolbarBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<WindowToolbar*>(&control))
        return std::make_unique<WindowToolbarBinding>(*c, parent, context);
    return nullptr;
}

}  // namespace tessarin::gui
