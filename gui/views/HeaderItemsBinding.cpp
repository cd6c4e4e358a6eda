// The header-items control: one labelled input box per item, with its button where the item
// has one.
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include "../CaptionFit.h"
#include "ControlBinding.h"
#include "FocusWatch.h"
#include "LineEditSync.h"
#include "controls/HeaderItems.h"
#include "core/Twips.h"

namespace tessarin::gui {

using namespace controls;

namespace {
constexpr int kTwips = twips::kPerPixel;
// These sizes are in twips and stand in where an item gives none of its own; SyncItem divides by
// kTwips to get pixels.
constexpr int kItemHeight = 300;
constexpr int kCaptionWidth = 1200;
constexpr int kItemWidth = 3600;
constexpr int kCaptionMargin = 4;  // pixels between a caption and its box

// The widgets are children of the control's widget, so Qt deletes them with it unless Rebuild does
// so first.
struct ItemWidgets {
    QLabel* caption = nullptr;
    QLineEdit* edit = nullptr;
    QToolButton* button = nullptr;
};

class HeaderItemsBinding : public ControlBinding {
public:
    HeaderItemsBinding(HeaderItems& items, QWidget* parent, const BindingContext& context)
        : ControlBinding(items), items_(items), context_(context), widget_(new QWidget(parent)) {}

    QWidget* Widget() const override { return widget_; }

    void Sync() override {
        // Widgets are remade only when the number of items changes; otherwise they are updated in
        // place, which keeps the focus and the cursor.
        if (int(widgets_.size()) != items_.Count()) Rebuild();
        for (int i = 0; i < items_.Count(); ++i) SyncItem(i);
        const int focused = items_.Focused();
        // The model's focused item gets the keyboard focus only if the focus is already inside
        // this control, so a redraw never takes it from another control. The range check covers a
        // model with no focused item.
        if (focused >= 0 && focused < int(widgets_.size()) &&
            widget_->isAncestorOf(QApplication::focusWidget()) &&
            QApplication::focusWidget() != widgets_[focused].edit)
            widgets_[focused].edit->setFocus();
    }

private:
    void Rebuild() {
        for (ItemWidgets& w : widgets_) {
            delete w.caption;
            delete w.edit;
            delete w.button;
        }
        widgets_.clear();
        for (int i = 0; i < items_.Count(); ++i) {
            ItemWidgets w;
            w.caption = new QLabel(widget_);
            w.edit = new QLineEdit(widget_);
            w.edit->setObjectName(QStringLiteral("%1_%2").arg(items_.Name).arg(i));
            QObject::connect(w.edit, &QLineEdit::textEdited, w.edit, [this, i](const QString& t) {
                context_.run([&] { items_.UserType(i, t); });
            });
            new FocusWatch(
                w.edit, [this, i] { Enter(i); },
                [this, i] { LeaveFor(i, QApplication::focusWidget()); });
            w.button = new QToolButton(widget_);
            w.button->setObjectName(QStringLiteral("%1_%2_button").arg(items_.Name).arg(i));
            w.button->setFocusPolicy(Qt::NoFocus);
            QObject::connect(w.button, &QToolButton::clicked, w.button, [this, i] { Press(i); });
            widgets_.push_back(w);
        }
    }

    // The focus came into item i. While another item still has it in the model, that item
    // is left first (LeaveFor); otherwise item i takes it.
    void Enter(int i) {
        if (context_.redrawing() || items_.Focused() == i) return;
        if (items_.Focused() >= 0) {
            LeaveFor(items_.Focused(), widgets_[i].edit);
            return;
        }
        context_.run([&] { items_.UserFocus(i); });
    }

    // The focus went from item i to the target. Only a move inside the window leaves the
    // item: a box opening, a pick list or the window closing takes the focus for a while and
    // leaves nothing. The focus comes back to the item while it is checked, so that a box of
    // its refusal gives the focus back to the item and to nothing else; once the item is left
    // the focus goes on to the target.
    void LeaveFor(int i, QWidget* target) {
        if (context_.redrawing() || items_.Focused() != i || leaving_) return;
        if (!target || target->window() != widget_->window()) return;
        leaving_ = true;
        QPointer<QLineEdit> edit(widgets_[i].edit);
        QPointer<QWidget> next(target);
        QTimer::singleShot(0, widget_, [this, i, edit, next] {
            leaving_ = false;
            if (!edit || items_.Focused() != i) return;
            edit->setFocus(Qt::OtherFocusReason);
            bool left = true;
            context_.run([&] { left = items_.UserLeave(i); });
            if (left && next && next->isVisible() && next->isEnabled())
                next->setFocus(Qt::OtherFocusReason);
        });
    }

    // Only the date button is handled in the view, with a calendar in a popup menu; any other
    // button is passed to the model.
    void Press(int i) {
        const HeaderItem& item = items_.Item(i);
        if (item.referbutton != kReferButtonDate) {
            context_.run([&] { items_.UserPressButton(i); });
            return;
        }
        QMenu menu(widget_);
        auto* calendar = new QCalendarWidget(&menu);
        auto* action = new QWidgetAction(&menu);
        action->setDefaultWidget(calendar);
        menu.addAction(action);
        // Starts as an invalid date and stays so when the menu is closed without a click, which
        // leaves the item's text alone.
        QDate chosen;
        QObject::connect(calendar, &QCalendarWidget::clicked, &menu, [&](QDate d) {
            chosen = d;
            menu.close();
        });
        QToolButton* button = widgets_[i].button;
        // exec returns only once the menu has closed, so the click handler may safely refer to the
        // local variables.
        menu.exec(button->mapToGlobal(QPoint(0, button->height())));
        // The date goes in as if typed: 5 March 2024 becomes "2024-03-05".
        if (chosen.isValid())
            context_.run(
                [&] { items_.UserType(i, chosen.toString(QStringLiteral("yyyy-MM-dd"))); });
    }

    void SyncItem(int i) {
        const HeaderItem& item = items_.Item(i);
        ItemWidgets& w = widgets_[i];
        // Items without a place of their own stand one below the other.
        const int left = item.Width > 0 ? item.Left : 0;
        // Width decides whether the item's own Left and Top count. Without it, item 2 stands at 2
        // * (300 + 60) = 720 twips.
        const int top = item.Width > 0 ? item.Top : i * (kItemHeight + 60);
        const int width = item.Width > 0 ? item.Width : kItemWidth;
        const int height = item.Height > 0 ? item.Height : kItemHeight;
        const int captionWidth = item.CaptionWidth > 0 ? item.CaptionWidth : kCaptionWidth;
        const bool hasButton = item.referbutton != kReferButtonNone;
        // The button is a square as high as the item. Its width is taken from the edit, so the
        // item's right edge stays put.
        const int buttonWidth = hasButton ? height / kTwips : 0;
        w.caption->setText(item.caption);
        std::vector<int> captionPixels{captionWidth / kTwips};
        const QFont captionFont =
            FitCaptions(widget_->font(), {item.caption}, captionPixels, kCaptionMargin);
        if (w.caption->font() != captionFont) w.caption->setFont(captionFont);
        w.caption->setGeometry(left / kTwips, top / kTwips, captionWidth / kTwips, height / kTwips);
        // With the default sizes the box spans 3600 - 1200 = 2400 twips, less the button.
        w.edit->setGeometry((left + captionWidth) / kTwips, top / kTwips,
                            (width - captionWidth) / kTwips - buttonWidth, height / kTwips);
        w.button->setGeometry((left + width) / kTwips - buttonWidth, top / kTwips, buttonWidth,
                              height / kTwips);
        w.button->setText(item.referbutton == kReferButtonPick ? QStringLiteral("…")
                                                               : QStringLiteral("▾"));
        SyncLineEdit(*w.edit, item.Text, item.maxlength);
        w.edit->setEnabled(item.Enabled);
        w.button->setEnabled(item.Enabled);
        w.caption->setVisible(item.Visible);
        w.edit->setVisible(item.Visible);
        w.button->setVisible(item.Visible && hasButton);
    }

    HeaderItems& items_;
    BindingContext context_;
    QWidget* widget_;
    std::vector<ItemWidgets> widgets_;
    bool leaving_ = false;  // an item is being left: its check is on its way
};
}  // namespace

// Gives null when the control is not a HeaderItems, whatever its kind says.
std::unique_ptr<ControlBinding> BindHeaderItems(Control& control, QWidget* parent,
                                                const BindingContext& context) {
    if (auto* c = dynamic_cast<HeaderItems*>(&control))
        return std::make_unique<HeaderItemsBinding>(*c, parent, context);
    return nullptr;
}

}  // namespace tessarin::gui
