#include "ScanGate.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tessarin::gui {

namespace {
const char* const kHoldsScans = "tessarinHoldsScans";
const char* const kScanField = "tessarinScanField";
constexpr QChar kSeparator(0x1D);

// A key that a dialog answers to: its buttons' keys and the moves between them. Any other
// key (a character of a barcode, F5 that starts a row) is for the window below.
bool AnswersDialog(const QKeyEvent& key) {
    if (key.modifiers() & Qt::AltModifier) return true;  // a button's mnemonic
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

// Tells an input method that the widget takes none, whatever the widget would answer: a line
// edit says it takes one as long as it is enabled, and an input method such as fcitx5 asks it,
// not the widget's attribute.
class RefusesInputMethod : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery) return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!(query->queries() & Qt::ImEnabled)) return false;
        watched->event(event);  // the widget answers the rest
        query->setValue(Qt::ImEnabled, false);
        return true;
    }
};
}  // namespace

void KeepInputMethodOut(QWidget& widget) {
    if (!widget.property(kScanField).toBool())
        widget.installEventFilter(new RefusesInputMethod(&widget));
    widget.setProperty(kScanField, true);
    widget.setAttribute(Qt::WA_InputMethodEnabled, false);
    widget.setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText |
                               Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
    if (widget.hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

ScanSettings ScanSettings::ReadFrom(QSettings& settings) {
    ScanSettings s;
    bool ok = false;
    const int gap = settings.value(QStringLiteral("Scanner/Key Gap")).toInt(&ok);
    if (ok && gap > 0 && gap <= 1000) s.keyGapMs = gap;
    const QString substitute = settings.value(QStringLiteral("Scanner/GS Substitute")).toString();
    if (substitute.size() == 1 && substitute.at(0).isPrint()) s.gsSubstitute = substitute.at(0);
    // A mark is a few characters; the keys that end a scan cannot be one.
    auto mark = [&](const char* name) {
        const QString value = settings.value(QLatin1String(name)).toString();
        constexpr int kLongestMark = 16;
        const bool usable = value.size() <= kLongestMark && !value.contains(u'\r') &&
                            !value.contains(u'\n') && !value.contains(u'\t');
        return usable ? value : QString();
    };
    s.prefix = mark("Scanner/Prefix");
    s.suffix = mark("Scanner/Suffix");
    return s;
}

ScanSettings ScanSettings::Read() {
    QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
    return ReadFrom(settings);
}

ScanGate::ScanGate(ScanSettings settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      blockedKeys_(BlockedByBox,
                   [this](QWidget& window, std::unique_ptr<QKeyEvent> key) {
                       return HoldBlockedKey(window, std::move(key));
                   }),
      marks_(settings.prefix, settings.suffix) {
    // A mark begun and left unfinished for half a second was typed, not scanned.
    constexpr int kMarkTimeoutMs = 500;
    markTimeout_.setSingleShot(true);
    markTimeout_.setInterval(std::max(kMarkTimeoutMs, 4 * settings_.keyGapMs));
    connect(&markTimeout_, &QTimer::timeout, this, [this] {
        ReleaseMarks();
        marks_.GiveUp();
    });
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(&blockedKeys_);
}

ScanGate::~ScanGate() {
    qApp->removeNativeEventFilter(&blockedKeys_);
}

void ScanGate::HoldScansFrom(QWidget& dialog) {
    dialog.setProperty(kHoldsScans, true);
}

bool ScanGate::BoxOpen() {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->property(kHoldsScans).toBool();
}

bool ScanGate::BlockedByBox(const QWidget& window) {
    const QWidget* box = QApplication::activeModalWidget();
    return box && box->property(kHoldsScans).toBool() && &window != box &&
           !box->isAncestorOf(&window);
}

bool ScanGate::HoldBlockedKey(QWidget& window, std::unique_ptr<QKeyEvent> key) {
    if (key->type() == QEvent::KeyPress) {
        const unsigned long long at = key->timestamp();
        const bool withinGap = at != 0 && lastKeyAt_ != 0 && at >= lastKeyAt_ &&
                               at - lastKeyAt_ < unsigned(settings_.keyGapMs);
        if (at != 0) lastKeyAt_ = at;
        sinceKey_.start();
        if (TakeMark(*key, withinGap)) return true;
        heldPresses_.insert(key->key());
    } else {
        heldPresses_.remove(key->key());
    }
    held_.push_back({std::move(key), &window});
    return true;
}

void ScanGate::HoldWhileScanning() {
    constexpr qint64 kLongestRunMs = 60 * 1000;  // then the box shows all the same
    if (!sinceKey_.isValid() || sinceKey_.elapsed() >= settings_.keyGapMs) return;
    QElapsedTimer run;
    run.start();
    capturing_ = true;
    while (sinceKey_.elapsed() < settings_.keyGapMs && run.elapsed() < kLongestRunMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, settings_.keyGapMs);
    capturing_ = false;
}

void ScanGate::BoxClosed() {
    if (!held_.empty()) QTimer::singleShot(0, this, [this] { Replay(); });
}

bool ScanGate::IsWaitDialog(QObject* watched) const {
    if (!waitDialog_) return false;
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == waitDialog_;
    return watched == waitDialog_->windowHandle();
}

bool ScanGate::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (waitDialog_ && !IsWaitDialog(watched) &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::Wheel))
        return true;  // while a store waits, the window below takes no clicks
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event == replayed_) return type == QEvent::KeyPress && TypeSeparator(*key);
    // A key goes to its window first and then to the widget: it is judged once.
    const Judged seen{event, key->timestamp(), key->key(), int(type)};
    if (seen == passed_) return false;
    if (type == QEvent::KeyRelease) {
        if (key->isAutoRepeat() || !heldPresses_.contains(key->key())) {
            passed_ = seen;
            return false;
        }
        heldPresses_.remove(key->key());
        Hold(event);
        return true;
    }
    // The window system's clock: what the keys' own times say, however late they are handled.
    const unsigned long long at = key->timestamp();
    const bool withinGap = at != 0 && lastKeyAt_ != 0 && at >= lastKeyAt_ &&
                           at - lastKeyAt_ < unsigned(settings_.keyGapMs);
    if (at != 0) lastKeyAt_ = at;
    sinceKey_.start();
    const bool scanned = withinGap || marks_.InScan();
    if (TakeMark(*key, withinGap)) return true;
    const bool persons = !scanned && AnswersDialog(*key);
    bool hold = false;
    if (waitDialog_)
        hold = !(persons && IsWaitDialog(watched));  // the person may answer the wait
    else if (capturing_)
        hold = true;
    else if (BoxOpen())
        hold = !persons;  // a key of the person is the box's, held keys or not
    else
        hold = !held_.empty();  // nothing overtakes what waits
    if (!hold) {
        passed_ = seen;
        return TypeSeparator(*key);
    }
    Hold(event);
    heldPresses_.insert(key->key());
    return true;
}

bool ScanGate::TypeSeparator(const QKeyEvent& key) {
    const bool ctrlBracket = (key.modifiers() & Qt::ControlModifier) &&
                             (key.key() == Qt::Key_BracketRight || key.text() == kSeparator);
    const bool substitute = !settings_.gsSubstitute.isNull() && key.text().size() == 1 &&
                            key.text().at(0) == settings_.gsSubstitute;
    if (!ctrlBracket && !substitute) return false;
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!line || !line->property(kScanField).toBool() || line->isReadOnly()) return false;
    line->insert(QString(kSeparator));
    return true;
}

QWidget* ScanGate::WindowForHeld() const {
    QWidget* window = nullptr;
    if (!held_.empty()) {
        window = held_.back().window;
    } else if (QWidget* under =
                   waitDialog_ ? waitDialog_.data() : QApplication::activeModalWidget();
               under && (under == waitDialog_ || under->property(kHoldsScans).toBool())) {
        window = under->parentWidget() ? under->parentWidget()->window() : nullptr;
    }
    return window ? window : QApplication::activeWindow();
}

void ScanGate::Hold(QEvent* event) {
    held_.push_back({std::unique_ptr<QEvent>(event->clone()), WindowForHeld()});
}

bool ScanGate::TakeMark(const QKeyEvent& key, bool withinGap) {
    ScanMarks::Step step = marks_.Next(key, withinGap);
    if (step == ScanMarks::Step::Release) {
        ReleaseMarks();
        step = marks_.Next(key, withinGap);
    }
    if (step == ScanMarks::Step::Wait) {
        marked_.push_back({std::unique_ptr<QEvent>(key.clone()), WindowForHeld()});
        markTimeout_.start();
        return true;
    }
    if (step == ScanMarks::Step::Drop) {
        marked_.clear();
        markTimeout_.stop();
        return true;
    }
    return false;
}

void ScanGate::ReleaseMarks() {
    markTimeout_.stop();
    if (marked_.empty()) return;
    for (HeldKey& key : marked_) held_.push_back(std::move(key));
    marked_.clear();
    QTimer::singleShot(0, this, [this] { Replay(); });
}

void ScanGate::BeginWait(QWidget& dialog) {
    waitDialog_ = &dialog;
}

void ScanGate::EndWait() {
    waitDialog_ = nullptr;
    BoxClosed();
}

void ScanGate::Replay() {
    if (replaying_) return;  // the replay further up goes on once its box is closed
    replaying_ = true;
    while (!held_.empty()) {
        // Keys go on only into their own window, when nothing stands over it and no box,
        // wait or scan coming in holds them: else they are tried again a moment later.
        QWidget* window = held_.front().window;
        QWidget* modal = QApplication::activeModalWidget();
        if (BoxOpen() || waitDialog_ || capturing_ || (window && modal && modal != window)) {
            QTimer::singleShot(50, this, [this] { Replay(); });
            break;
        }
        HeldKey key = std::move(held_.front());
        held_.pop_front();
        // The widget of that window that had the focus, whether or not the window manager
        // has given the window back its activation yet.
        QWidget* receiver = key.window ? key.window->focusWidget() : nullptr;
        if (!receiver) receiver = key.window;
        if (!receiver) continue;  // the window has gone, and with it what the key was for
        const std::unique_ptr<QEvent> event = std::move(key.event);
        replayed_ = event.get();
        QCoreApplication::sendEvent(receiver, event.get());  // may open a box and wait for it
        replayed_ = nullptr;
    }
    replaying_ = false;
}

}  // namespace tessarin::gui
