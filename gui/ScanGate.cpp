#include "ScanGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace tessarin::gui {

namespace {
const char* const kHoldsScans = "tessarinHoldsScans";

// A key that a box has no use for: a character of a barcode.
bool IsCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && text.at(0) != u' ';
}
}  // namespace

ScanSettings ScanSettings::ReadFrom(QSettings& settings) {
    ScanSettings s;
    bool ok = false;
    const int gap = settings.value(QStringLiteral("Scanner/Key Gap")).toInt(&ok);
    if (ok && gap > 0 && gap <= 1000) s.keyGapMs = gap;
    return s;
}

ScanSettings ScanSettings::Read() {
    QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
    return ReadFrom(settings);
}

ScanGate::ScanGate(ScanSettings settings, QObject* parent) : QObject(parent), settings_(settings) {
    qApp->installEventFilter(this);
}

ScanGate::~ScanGate() = default;

void ScanGate::HoldScansFrom(QWidget& dialog) {
    dialog.setProperty(kHoldsScans, true);
}

bool ScanGate::BoxOpen() {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->property(kHoldsScans).toBool();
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

bool ScanGate::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || event == replayed_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        if (key->isAutoRepeat() || !heldPresses_.contains(key->key())) return false;
        heldPresses_.remove(key->key());
        Hold(event);
        return true;
    }
    // The window system's clock: what the keys' own times say, however late they are handled.
    const unsigned long long at = key->timestamp();
    // A key comes by twice, to its window and then to the widget with the focus; it comes to
    // the widget only when its window let it pass, and is not a further key then.
    if (watched->isWidgetType() && at != 0 && at == passedAt_ && key->key() == passedKey_) {
        passedAt_ = 0;
        return false;
    }
    const bool withinGap = at != 0 && lastKeyAt_ != 0 && at >= lastKeyAt_ &&
                           at - lastKeyAt_ < unsigned(settings_.keyGapMs);
    if (at != 0) lastKeyAt_ = at;
    sinceKey_.start();
    if (capturing_) {
        Hold(event);
        heldPresses_.insert(key->key());
        return true;
    }
    const bool hold = !held_.empty() || (BoxOpen() && (withinGap || IsCharacter(*key)));
    // A key of the person while a box is open is the box's, held keys or not.
    if (!hold || (BoxOpen() && !withinGap && !IsCharacter(*key))) {
        if (!watched->isWidgetType()) {
            passedAt_ = at;
            passedKey_ = key->key();
        }
        return false;
    }
    Hold(event);
    heldPresses_.insert(key->key());
    return true;
}

void ScanGate::Hold(QEvent* event) {
    QWidget* window = nullptr;
    if (!held_.empty()) {
        window = held_.back().window;
    } else if (QWidget* modal = QApplication::activeModalWidget();
               modal && modal->property(kHoldsScans).toBool()) {
        window = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    }
    if (!window) window = QApplication::activeWindow();
    held_.push_back({std::unique_ptr<QEvent>(event->clone()), window});
}

void ScanGate::Replay() {
    if (replaying_) return;  // the replay further up goes on once its box is closed
    replaying_ = true;
    while (!held_.empty() && !BoxOpen()) {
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
