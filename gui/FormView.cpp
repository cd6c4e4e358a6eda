#include "FormView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "Fonts.h"
#include "GridView.h"
#include "KeyMap.h"
#include "UserAction.h"
#include "common/ComponentContext.h"
#include "common/Helpers.h"
#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "controls/WindowToolbar.h"
#include "core/Keys.h"
#include "core/Twips.h"
#include "views/ControlBinding.h"

namespace tessarin::gui {

using namespace controls;

namespace {
using twips::ToPixels;

constexpr int kScreenMargin = 16;  // pixels kept free on each side of a widened window

const QEvent::Type kHostKeyEvent = QEvent::Type(QEvent::registerEventType());

class HostKeyEvent : public QEvent {
public:
    HostKeyEvent(int keyCode, int shift) : QEvent(kHostKeyEvent), keyCode(keyCode), shift(shift) {}
    int keyCode;
    int shift;
};

bool IsToolbar(const Control& c) {
    return c.Kind() == ControlKind::Toolbar || c.Kind() == ControlKind::WindowToolbar;
}

// The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ColourOf(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
}  // namespace

FormView::FormView(Form& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(form.Name());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    form.Context().SetScrollBarPixels(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    previousOnChanged_ = std::move(form_.OnChanged);
    form_.OnChanged = [this] { Refresh(); };
    Build();
    ApplyFormSize();
    Refresh();
    FitToolbar();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

FormView::~FormView() {
    // The widgets go before the bindings they call back into; focus moves while they go.
    closing_ = true;
    qApp->removeEventFilter(this);
    hide();
    // Deleting a container's widget also deletes the widgets inside it. The QPointers of those
    // turn null, so the loop does not delete them twice.
    std::vector<QPointer<QWidget>> widgets;
    for (auto& binding : bindings_) widgets.emplace_back(binding->Widget());
    for (auto& widget : widgets) delete widget.data();
    form_.OnChanged = std::move(previousOnChanged_);
}

void FormView::Build() {
    BindingContext context;
    context.run = [this](const std::function<void()>& action) {
        if (!closing_) Act(action);
    };
    context.redraw = [this] {
        if (!closing_) Refresh();
    };
    // True while widgets are being set from the model or torn down, so that a binding can tell
    // such changes from the user's.
    context.redrawing = [this] { return refreshing_ || closing_; };
    for (Control* control : form_.Controls()) {
        auto binding = BindControl(*control, this, context);
        if (!binding) continue;
        binding->Widget()->setObjectName(control->Name);
        byControl_[control] = binding.get();
        byWidget_[binding->Widget()] = binding.get();
        bindings_.push_back(std::move(binding));
    }
    // Children go into their containers once every container exists.
    for (auto& binding : bindings_) {
        const Control* container = binding->Model().Container;
        ControlBinding* holder = BindingOf(container);
        // Qt hides a widget when its parent changes; the Refresh after Build makes it visible
        // again through Apply.
        if (holder && holder->ChildArea()) binding->Widget()->setParent(holder->ChildArea());
    }
}

// A null control gives null too, which covers a control without a container and a form without an
// active control.
ControlBinding* FormView::BindingOf(const Control* control) const {
    const auto found = byControl_.find(control);
    return found == byControl_.end() ? nullptr : found->second;
}

// The focus may be in an inner widget, such as a grid's editor, so the search climbs to the
// nearest bound parent.
ControlBinding* FormView::BindingHolding(const QWidget* widget) const {
    for (; widget && widget != this; widget = widget->parentWidget()) {
        const auto found = byWidget_.find(widget);
        if (found != byWidget_.end()) return found->second;
    }
    return nullptr;
}

void FormView::FocusChanged(QWidget* now) {
    if (closing_ || !now || now->window() != this) return;
    if (ControlBinding* binding = BindingHolding(now)) {
        form_.ActiveControl = &binding->Model();
        // Recorded as already shown, or the next Refresh would take the user's move for a request
        // by the form.
        shownActive_ = form_.ActiveControl;
    }
}

// A control that the form made active gets the focus.
void FormView::ShowActiveControl() {
    if (form_.ActiveControl == shownActive_) return;
    shownActive_ = form_.ActiveControl;
    ControlBinding* binding = BindingOf(form_.ActiveControl);
    if (!binding) return;
    QWidget* widget = binding->Widget();
    // As a tab to it does: a text field given the focus has its text selected.
    if (widget->isVisible() && widget->isEnabled() && !widget->isAncestorOf(focusWidget()))
        widget->setFocus(Qt::TabFocusReason);
}

QWidget* FormView::WidgetOf(const QString& controlName) const {
    const Control* control = form_.FindControl(controlName);
    ControlBinding* binding = BindingOf(control);
    return binding ? binding->Widget() : nullptr;
}

GridView* FormView::GridOf(const QString& controlName) const {
    return qobject_cast<GridView*>(WidgetOf(controlName));
}

void FormView::Act(const std::function<void()>& action) {
    const std::vector<OwnerCell> before = OwnerCells();
    RunUserAction(this, action);
    Refresh();
    RefreshOwners(before);
}

// The current cell and selection of every grid of the windows behind this one (the windows'
// own grids, not those of the dialogs they hold).
std::vector<FormView::OwnerCell> FormView::OwnerCells() const {
    std::vector<OwnerCell> cells;
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        auto* owner = qobject_cast<FormView*>(w);
        if (owner == nullptr) continue;
        for (GridView* grid : owner->findChildren<GridView*>()) {
            if (grid->window() != owner) continue;
            const controls::Grid& m = grid->Model();
            cells.push_back({grid, {m.Row(), m.Col(), m.RowSel(), m.ColSel()}});
        }
    }
    return cells;
}

void FormView::RefreshOwners(const std::vector<OwnerCell>& before) {
    // A dialog's action may change its owner's controls (the find dialog moves the list's
    // current cell): the windows behind it redraw too, and the dialog moves off a current
    // cell that the action moved, where the screen has room.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* owner = qobject_cast<FormView*>(w)) owner->Refresh();
    for (const OwnerCell& now : OwnerCells()) {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const OwnerCell& b) { return b.grid == now.grid; });
        if (was != before.end() && was->cell == now.cell) continue;
        const controls::Grid& model = now.grid->Model();
        if (model.Row() < model.FixedRows()) continue;
        const QRect cell = now.grid->CellRect(model.Row(), model.Col());
        if (cell.isEmpty()) continue;
        MoveOffCell(QRect(now.grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
    }
}

void FormView::MoveOffCell(const QRect& cell) {
    const QRect frame = frameGeometry();
    if (!frame.intersects(cell)) return;
    const QScreen* screen = this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int gap = 8;
    const QPoint candidates[] = {
        {frame.x(), cell.bottom() + gap},                // below the cell
        {frame.x(), cell.top() - gap - frame.height()},  // above it
        {cell.right() + gap, frame.y()},                 // to its right
        {cell.left() - gap - frame.width(), frame.y()},  // to its left
    };
    for (const QPoint& place : candidates) {
        const QRect moved(place, frame.size());
        if (room.isEmpty() || room.contains(moved)) {
            move(place);
            return;
        }
    }
}

// Every button of the toolbar shows: the window opens wide enough for it where the screen has
// room; on a screen too narrow the buttons show their pictures only (their captions become
// tooltips).
void FormView::FitToolbar() {
    for (auto& binding : bindings_) {
        auto* bar = qobject_cast<QToolBar*>(binding->Widget());
        if (!bar || !IsToolbar(binding->Model()) || bar->isHidden()) continue;
        const QScreen* screen = this->screen();
        const int room = screen ? screen->availableGeometry().width() - 2 * kScreenMargin : 0;
        const int wanted = bar->sizeHint().width();
        if (wanted <= width()) continue;
        const int widened = room > 0 ? std::min(wanted, room) : wanted;
        if (widened > width()) {
            const int twipsWide = twips::FromPixels(widened) + Form::kFrameWidthTwips;
            RunUserAction(this, [&] { form_.UserResize(twipsWide, form_.Height); });
            Refresh();
        }
        if (bar->sizeHint().width() > width()) bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void FormView::ApplyFormSize() {
    const QSize wanted(ToPixels(form_.ScaleWidth()), ToPixels(form_.ScaleHeight()));
    if (size() != wanted) resize(wanted);
}

void FormView::Apply(ControlBinding& binding) {
    Control& c = binding.Model();
    QWidget* w = binding.Widget();
    binding.Sync();
    bool visible = c.Visible;
    if (IsToolbar(c)) {
        // One toolbar is drawn: the window toolbar control while it shows, else the toolbar.
        if (c.Kind() == ControlKind::Toolbar)
            for (Control* other : form_.Controls())
                if (auto* bar = dynamic_cast<WindowToolbar*>(other))
                    if (bar->Visible && bar->BoundToolbar() == &c) visible = false;
        const int height = c.Height > 0 ? ToPixels(c.Height) : w->sizeHint().height();
        w->setGeometry(ToPixels(c.Left), ToPixels(c.Top), width() - ToPixels(c.Left), height);
    } else {
        QPoint offset;
        if (ControlBinding* holder = BindingOf(c.Container)) offset = holder->ChildOffset();
        w->setGeometry(offset.x() + ToPixels(c.Left), offset.y() + ToPixels(c.Top),
                       ToPixels(c.Width), ToPixels(c.Height));
    }
    const QFont font = ScreenFont(c.font);
    auto cached = fonts_.find(&c);
    if (!IsToolbar(c) && (cached == fonts_.end() || cached->second != font)) {
        w->setFont(font);
        fonts_[&c] = font;
    }
    if (!(c.ForeColor & kSystemColourFlag)) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, ColourOf(c.ForeColor));
        palette.setColor(QPalette::Text, ColourOf(c.ForeColor));
        w->setPalette(palette);
    } else if (w->testAttribute(Qt::WA_SetPalette)) {
        w->setPalette(QPalette());  // back to the system's colours
    }
    w->setEnabled(c.Enabled);
    w->setVisible(visible);
}

// Goes through all grids without stopping at the first difference, because each new state must be
// stored for the next call. A grid seen for the first time does not count as changed.
bool FormView::ScrollBarsChanged() {
    bool changed = false;
    for (auto& binding : bindings_) {
        const auto* grid = dynamic_cast<const Grid*>(&binding->Model());
        if (!grid) continue;
        const std::pair<bool, bool> now{HasHorizontalScrollBar(*grid), HasVerticalScrollBar(*grid)};
        auto before = scrollBars_.find(grid);
        if (before != scrollBars_.end() && before->second != now) changed = true;
        scrollBars_[grid] = now;
    }
    return changed;
}

// A call that arrives during a refresh only asks for another round, so widgets are not updated
// recursively. At most three rounds run, which ends the loop even if each one causes a further
// change.
void FormView::Refresh() {
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    int rounds = 0;
    do {
        refreshAgain_ = false;
        setWindowTitle(form_.Caption);
        if (!resizing_) ApplyFormSize();
        for (auto& binding : bindings_) Apply(*binding);
        ShowActiveControl();
    } while (refreshAgain_ && ++rounds < 3);
    // Cleared before the check below, since Act ends in a Refresh that would otherwise only be
    // noted and not run.
    refreshing_ = false;
    // The layout depends on the grids' scroll bars, which the grids know only once drawn.
    if (ScrollBarsChanged() && form_.IsLoaded() && !resizing_)
        Act([&] { form_.UserResize(form_.Width, form_.Height); });
}

void FormView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int width = twips::FromPixels(event->size().width()) + Form::kFrameWidthTwips;
    const int height = twips::FromPixels(event->size().height()) + Form::kFrameHeightTwips;
    if (refreshing_ || (width == form_.Width && height == form_.Height)) return;
    resizing_ = true;
    RunUserAction(this, [&] { form_.UserResize(width, height); });
    resizing_ = false;
    Refresh();
}

void FormView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shownActive_ = nullptr;  // the control the form made active gets the focus now it shows
    Refresh();
}

void FormView::closeEvent(QCloseEvent* event) {
    event->ignore();  // the form decides; an unload ends the modal show
    Act([&] { form_.UserClose(); });
}

// Gives the form each key press in this window before the widget sees it. Keys without a host code
// go on to Qt untouched. UserKeyDown may change the code it is handed, and 0 means that the form
// has used the key up.
bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || event == routedKey_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = HostKeyCode(key->key());
    if (code == 0) return false;
    int left = code;
    Act([&] { form_.UserKeyDown(left, HostShift(key->modifiers())); });
    if (left != 0) {
        // What the form left goes to the widget, and to its parents while they pass it on,
        // once: the deliveries inside this call are not handed to the form again.
        QPointer<QWidget> receiver(widget);
        routedKey_ = event;
        if (receiver) QCoreApplication::sendEvent(receiver, event);
        routedKey_ = nullptr;
    }
    // The widget has had its delivery above if the form left the key, so the event stops here;
    // letting it through would deliver it twice.
    key->accept();
    return true;
}

void FormView::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape have been the form's (its Default and Cancel buttons); the dialog's
    // own buttons must not answer them again.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

// The key is queued and reaches the form from the event loop, after the caller has returned. Qt
// owns the posted event and deletes it.
void FormView::PostHostKey(int keyCode, int shift) {
    QCoreApplication::postEvent(this, new HostKeyEvent(keyCode, shift));
}

void FormView::customEvent(QEvent* event) {
    if (event->type() != kHostKeyEvent) return QDialog::customEvent(event);
    auto* key = static_cast<HostKeyEvent*>(event);
    int code = key->keyCode;
    // Unlike a typed key, whatever the form leaves of this one is not passed on to a widget.
    Act([&] { form_.UserKeyDown(code, key->shift); });
}

}  // namespace tessarin::gui
