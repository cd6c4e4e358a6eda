// Bindings of the plain controls: labels, text, combo and list boxes, option buttons, check
// boxes, command buttons and panels.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ControlBinding.h"
#include "FocusWatch.h"
#include "LineEditSync.h"
#include "ScanGate.h"
#include "controls/PlainControls.h"
#include "core/Twips.h"

namespace tessarin::gui {

using namespace controls;

namespace {

// Alignment 1 is right and 2 is centre. Any other value, 0 included, falls to left, so a number
// outside the known ones still gives a usable label. All three results are centred vertically.
Qt::Alignment LabelAlignment(int alignment) {
    switch (alignment) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// One-way binding: Sync copies the model to the QLabel and no signal comes back, which is why this
// class takes no BindingContext.
class LabelBinding : public ControlBinding {
public:
    LabelBinding(Label& label, QWidget* parent) : ControlBinding(label), label_(label) {
        widget_ = new QLabel(parent);
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        if (widget_->text() != label_.Caption) widget_->setText(label_.Caption);
        widget_->setAlignment(LabelAlignment(label_.Alignment));
    }

private:
    Label& label_;
    QLabel* widget_;
};

// Refocuses a widget once the focus change in progress is over (a Validate kept the focus).
void KeepFocus(QWidget* widget) {
    // The zero timer runs only when control is back in the event loop, after the focus-out that
    // asked for it has been delivered. The widget may be destroyed in between; the QPointer is
    // null by then, so nothing is touched.
    QPointer<QWidget> guarded(widget);
    QTimer::singleShot(0, widget, [guarded] {
        if (guarded) guarded->setFocus();
    });
}

// Exactly one of line_ and plain_ is set, chosen from Multiline at construction, and widget_
// points to the same object. User edits go to UserType and focus moves to UserFocus and UserLeave,
// while Sync carries the model's state the other way. A later change of Multiline does not swap
// the editor.
class TextBoxBinding : public ControlBinding {
public:
    TextBoxBinding(TextBox& box, QWidget* parent, const BindingContext& context)
        : ControlBinding(box), box_(box), context_(context) {
        if (box.Multiline) {
            plain_ = new QPlainTextEdit(parent);
            // textChanged also fires when Sync calls setPlainText, so syncing_ must filter it, or
            // a refresh would come back to the model as typing. The single-line branch needs no
            // such test because textEdited fires for user edits only.
            QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_, [this] {
                if (syncing_) return;
                const QString text = plain_->toPlainText();
                context_.run([&] { box_.UserType(text); });
            });
            widget_ = plain_;
        } else {
            line_ = new QLineEdit(parent);
            QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString& text) {
                context_.run([&] { box_.UserType(text); });
            });
            widget_ = line_;
        }
        // The first callback serves gaining the focus, the second losing it. Both do nothing while
        // the context is redrawing, so focus moves caused by a redraw do not reach the model as
        // the user's.
        new FocusWatch(
            widget_,
            [this] {
                if (!context_.redrawing()) context_.run([&] { box_.UserFocus(); });
            },
            [this] {
                // A box whose model does not hold the focus has nothing to leave, for instance
                // when its focus-in was dropped during a redraw.
                if (context_.redrawing() || !box_.HasFocus()) return;
                // Starts as true so that the focus is pulled back only when UserLeave itself
                // answered false.
                bool left = true;
                context_.run([&] { left = box_.UserLeave(); });
                if (!left) KeepFocus(widget_);
            });
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        syncing_ = true;
        if (line_) {
            SyncLineEdit(*line_, box_.Text, box_.MaxLength);
            line_->setReadOnly(box_.Locked);
            if (box_.ScanField) KeepInputMethodOut(*line_);
        } else {
            // setPlainText resets the cursor and the undo history, so it runs only when the texts
            // differ. After the user types "ab" and the model accepts it, both sides are equal and
            // the cursor stays put.
            if (plain_->toPlainText() != box_.Text) plain_->setPlainText(box_.Text);
            plain_->setReadOnly(box_.Locked);
        }
        syncing_ = false;
    }

private:
    TextBox& box_;
    // A copy, because the signal handlers use it long after the constructor's argument may be
    // gone.
    BindingContext context_;
    QWidget* widget_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    // True only while Sync writes to the widget; read by the textChanged handler of the multi-line
    // editor.
    bool syncing_ = false;
};

// Choices go to UserChoose by row and typed text to UserType. Sync works in a fixed order: edit
// mode, entries, index, then text, since each of these steps can disturb the ones after it.
class ComboBoxBinding : public ControlBinding {
public:
    ComboBoxBinding(ComboBox& box, QWidget* parent, const BindingContext& context)
        : ControlBinding(box), box_(box), context_(context), widget_(new QComboBox(parent)) {
        // activated is sent for the user's choice only, not for setCurrentIndex, and also when the
        // entry already shown is chosen again.
        QObject::connect(widget_, &QComboBox::activated, widget_,
                         [this](int i) { context_.run([&] { box_.UserChoose(i); }); });
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        const bool editable = box_.Style == 0;
        // Only Style 0 has a text field. setEditable(true) creates a new QLineEdit, so the typing
        // signal has to be connected at each switch to editable; doing it only on a change of mode
        // also avoids connecting the same field twice.
        if (widget_->isEditable() != editable) {
            widget_->setEditable(editable);
            if (editable)
                QObject::connect(
                    widget_->lineEdit(), &QLineEdit::textEdited, widget_,
                    [this](const QString& text) { context_.run([&] { box_.UserType(text); }); });
        }
        QStringList entries;
        for (int i = 0; i < box_.ListCount(); ++i) entries << box_.List(i);
        QStringList shown;
        for (int i = 0; i < widget_->count(); ++i) shown << widget_->itemText(i);
        const QSignalBlocker block(widget_);
        // Refilling drops the current index and, in an editable box, the text. Comparing the
        // entries first keeps an ordinary refresh from disturbing a box in use.
        if (entries != shown) {
            widget_->clear();
            widget_->addItems(entries);
        }
        // Setting the index, even the same one, rewrites an editable box's text.
        if (widget_->currentIndex() != box_.ListIndex()) widget_->setCurrentIndex(box_.ListIndex());
        // Comes after the index, because setCurrentIndex puts the entry's text into the field; the
        // model's Text, which may match no entry, must have the last word. The 0 means no length
        // limit.
        if (editable) SyncLineEdit(*widget_->lineEdit(), box_.Text, 0);
        if (editable && box_.ScanField) {
            KeepInputMethodOut(*widget_);
            KeepInputMethodOut(*widget_->lineEdit());
        }
    }

private:
    ComboBox& box_;
    BindingContext context_;
    QComboBox* widget_;
};

// The model alone decides which rows are chosen. Qt's own selection is switched off, a press is
// passed on as a row number, and Sync paints the chosen rows in the palette's highlight colours.
class ListBoxBinding : public ControlBinding {
public:
    ListBoxBinding(ListBox& box, QWidget* parent, const BindingContext& context)
        : ControlBinding(box), box_(box), context_(context), widget_(new QListWidget(parent)) {
        widget_->setSelectionMode(QAbstractItemView::NoSelection);
        QObject::connect(widget_, &QListWidget::itemPressed, widget_,
                         [this](QListWidgetItem* item) {
                             // The row is read before run starts, so the handler works from a
                             // number and not from an item that a refill in Sync would delete.
                             const int row = widget_->row(item);
                             context_.run([&] { box_.UserClick(row); });
                         });
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        const QSignalBlocker block(widget_);
        QStringList entries;
        for (int i = 0; i < box_.ListCount(); ++i) entries << box_.List(i);
        QStringList shown;
        for (int i = 0; i < widget_->count(); ++i) shown << widget_->item(i)->text();
        if (entries != shown) {
            widget_->clear();
            widget_->addItems(entries);
        }
        for (int i = 0; i < widget_->count(); ++i) {
            // With MultiSelect each row has its own flag; otherwise only the row at ListIndex is
            // chosen. ListIndex 2 colours the third row, and -1 colours none.
            const bool chosen = box_.MultiSelect ? box_.Selected(i) : i == box_.ListIndex();
            QListWidgetItem* item = widget_->item(i);
            QFont f = item->font();
            // An empty brush brings back the view's default colour, which clears the highlight
            // from a row that is no longer chosen.
            item->setBackground(chosen ? widget_->palette().highlight() : QBrush());
            item->setForeground(chosen ? widget_->palette().highlightedText() : QBrush());
            item->setFont(f);
        }
        // With no current row, or an index past the end, the scroll position is left as it is.
        if (box_.ListIndex() >= 0 && box_.ListIndex() < widget_->count())
            widget_->scrollToItem(widget_->item(box_.ListIndex()));
    }

private:
    ListBox& box_;
    BindingContext context_;
    QListWidget* widget_;
};

class OptionBinding : public ControlBinding {
public:
    OptionBinding(OptionButton& option, QWidget* parent, const BindingContext& context)
        : ControlBinding(option), option_(option), widget_(new QRadioButton(parent)) {
        // Auto-exclusive radio buttons under one parent uncheck each other, and Qt will not let
        // the checked one be cleared directly. Switched off, each button can show exactly its
        // model's Value.
        widget_->setAutoExclusive(false);
        // run is copied into the handler because the class keeps no context and the constructor's
        // reference may not outlive the call.
        QObject::connect(widget_, &QRadioButton::clicked, widget_,
                         [this, run = context.run] { run([&] { option_.UserClick(); }); });
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        widget_->setText(option_.Caption);
        widget_->setChecked(option_.Value());
    }

private:
    OptionButton& option_;
    QRadioButton* widget_;
};

class CheckBinding : public ControlBinding {
public:
    CheckBinding(CheckBox& box, QWidget* parent, const BindingContext& context)
        : ControlBinding(box), box_(box), widget_(new QCheckBox(parent)) {
        // A click moves the widget through Qt's own cycle of three states. UserClick is not told
        // that state; the model settles its Value, and Sync writes it over whatever the widget
        // shows.
        widget_->setTristate(true);
        QObject::connect(widget_, &QCheckBox::clicked, widget_,
                         [this, run = context.run] { run([&] { box_.UserClick(); }); });
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        widget_->setText(box_.Caption);
        // Value 1 is checked, 2 is the partial mark, and any other value is unchecked.
        widget_->setCheckState(box_.Value() == 1   ? Qt::Checked
                               : box_.Value() == 2 ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
    }

private:
    CheckBox& box_;
    QCheckBox* widget_;
};

class ButtonBinding : public ControlBinding {
public:
    ButtonBinding(CommandButton& button, QWidget* parent, const BindingContext& context)
        : ControlBinding(button), button_(button), widget_(new QPushButton(parent)) {
        // In a dialog, an auto-default button takes over the Enter key when it gets the focus.
        // Without it, the default button is the one set from the model's Default in Sync.
        widget_->setAutoDefault(false);
        QObject::connect(widget_, &QPushButton::clicked, widget_,
                         [this, run = context.run] { run([&] { button_.UserClick(); }); });
    }
    QWidget* Widget() const override { return widget_; }
    void Sync() override {
        widget_->setText(button_.Caption);
        widget_->setDefault(button_.Default);
    }

private:
    CommandButton& button_;
    QPushButton* widget_;
};

// A frame that draws a picture whole in its middle, as large as fits.
class PictureFrame : public QFrame {
public:
    using QFrame::QFrame;
    void SetPicture(const QByteArray& bytes) {
        // Sync passes the picture on every refresh; equal bytes skip both the decoding and the
        // repaint. Empty bytes on a new frame also end here and leave the picture null.
        if (bytes == bytes_) return;
        bytes_ = bytes;
        // Bytes that are empty or cannot be decoded give a null image, and paintEvent then draws
        // the frame alone.
        picture_ = QImage::fromData(bytes);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (picture_.isNull()) return;
        const QRect area = contentsRect().adjusted(4, 4, -4, -4);
        // Small pictures are enlarged as well as large ones reduced. In a contents area of 108 by
        // 58 the margins leave 100 by 50, so a 200 by 200 picture is drawn at 50 by 50.
        const QSize size = picture_.size().scaled(area.size(), Qt::KeepAspectRatio);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size),
                          picture_);
    }

private:
    QByteArray bytes_;
    QImage picture_;
};

class PanelBinding : public ControlBinding {
public:
    PanelBinding(Panel& panel, QWidget* parent) : ControlBinding(panel), panel_(panel) {
        // The caption at construction decides the widget's class for good: a group box with a
        // title, or a frame that can show a picture. Sync then updates only what that class
        // supports.
        if (!panel.Caption.isEmpty()) {
            widget_ = new QGroupBox(panel.Caption, parent);
        } else {
            auto* frame = new PictureFrame(parent);
            frame->setFrameShape(panel.BorderStyle == 1 ? QFrame::StyledPanel : QFrame::NoFrame);
            widget_ = frame;
        }
    }
    QWidget* Widget() const override { return widget_; }
    QWidget* ChildArea() const override { return widget_; }
    QPoint ChildOffset() const override {
        // Only a bordered panel without a caption shifts its children, by the border's width
        // converted from twips to pixels. Every other panel gives 0, 0.
        const int border = panel_.BorderStyle == 1 && panel_.Caption.isEmpty()
                               ? twips::ToPixels(Panel::kBorderTwips)
                               : 0;
        return {border, border};
    }
    void Sync() override {
        if (auto* group = qobject_cast<QGroupBox*>(widget_)) group->setTitle(panel_.Caption);
        // PictureFrame declares no Q_OBJECT, so qobject_cast cannot be used for it as it is for
        // the group box.
        if (auto* frame = dynamic_cast<PictureFrame*>(widget_)) frame->SetPicture(panel_.Picture);
    }

private:
    Panel& panel_;
    QWidget* widget_;
};

}  // namespace

// Tries the plain control types in turn and returns the binding of the first match. Null means the
// control is none of them, which callers must check for.
std::unique_ptr<ControlBinding> BindPlainControl(Control& control, QWidget* parent,
                                                 const BindingContext& context) {
    if (auto* c = dynamic_cast<Label*>(&control)) return std::make_unique<LabelBinding>(*c, parent);
    if (auto* c = dynamic_cast<TextBox*>(&control))
        return std::make_unique<TextBoxBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<ComboBox*>(&control))
        return std::make_unique<ComboBoxBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<ListBox*>(&control))
        return std::make_unique<ListBoxBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<OptionButton*>(&control))
        return std::make_unique<OptionBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<CheckBox*>(&control))
        return std::make_unique<CheckBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<CommandButton*>(&control))
        return std::make_unique<ButtonBinding>(*c, parent, context);
    if (auto* c = dynamic_cast<Panel*>(&control)) return std::make_unique<PanelBinding>(*c, parent);
    return nullptr;
}

}  // namespace tessarin::gui
