#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <deque>
#include <memory>

#include "BlockedWindowKeys.h"
#include "ScanMarks.h"

class QEvent;
class QKeyEvent;
class QSettings;
class QWidget;

namespace tessarin::gui {

// How the desktop tells a scanner from a person: a keyboard-wedge scanner types a barcode in a
// burst of keys a few milliseconds apart, a person's keys are further apart.
struct ScanSettings {
    int keyGapMs = 30;  // keys closer than this belong to one scan
    // The character a scanner sends in place of the GS separator, when it cannot send
    // Ctrl+] (value "GS Substitute"); none by default.
    QChar gsSubstitute;
    // What the scanner sends before and after each barcode (values "Prefix" and "Suffix"; the
    // suffix comes before its Enter): taken off before the barcode reaches a cell. None by
    // default.
    QString prefix, suffix;

    // Read from the user's settings (group "Scanner", values "Key Gap", "GS Substitute",
    // "Prefix" and "Suffix"); a missing or unusable value keeps the default.
    static ScanSettings ReadFrom(QSettings& settings);
    static ScanSettings Read();
};

// Keeps any input method out of a widget that a scanner types into: a Chinese input method
// would turn a scan into candidates. Again after anything that switches it back on (a line
// edit made editable again).
void KeepInputMethodOut(QWidget& widget);

// Keeps scanned keys out of the component's message boxes. While a box is open, the keys of a
// scan (any key that a box does not answer to, and the keys it answers to, Enter above all,
// when they come within the key gap of the key before) do not reach it: they are held in order and,
// once the user has closed the box with a key or a click of their own, go to the window below as if
// typed then, each scan into its own row. Keys that come while held keys wait join them, so
// that nothing overtakes. A box opened by a replayed key holds the rest again.
class ScanGate : public QObject {
public:
    explicit ScanGate(ScanSettings settings, QObject* parent = nullptr);
    ~ScanGate() override;

    // Marks a dialog whose keys the gate keeps scans out of.
    static void HoldScansFrom(QWidget& dialog);
    // Before a box opens: while a scan is coming in, its keys are taken up and held first. The
    // window system would give keys already on their way to the window under the box to a
    // window that the box blocks, which drops them.
    void HoldWhileScanning();
    // A box closed: what it held goes on, after the current event.
    void BoxClosed();
    // While a store waits for a lock behind the dialog: every key is held but the person's
    // answer to the dialog, and the windows below take no clicks.
    void BeginWait(QWidget& dialog);
    void EndWait();
    int HeldKeys() const { return int(held_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool BoxOpen();
    // A window below a box of the gate: the keys the window system still sends it are a
    // scan's that was on its way when the box opened.
    static bool BlockedByBox(const QWidget& window);
    bool HoldBlockedKey(QWidget& window, std::unique_ptr<QKeyEvent> key);
    bool IsWaitDialog(QObject* watched) const;
    // Ctrl+] or the substitute into a scan field: the GS separator goes into its text.
    bool TypeSeparator(const QKeyEvent& key);
    void Replay();

    ScanSettings settings_;
    unsigned long long lastKeyAt_ = 0;  // the window system's time of the last key pressed
    struct HeldKey {
        std::unique_ptr<QEvent> event;
        QPointer<QWidget> window;  // where it goes: the window the box stands over
    };
    void Hold(QEvent* event);
    // Where a key held now goes: behind the keys held, else the window under the box or wait.
    QWidget* WindowForHeld() const;
    // A scanner's prefix or suffix, or a key that may begin one, is taken here.
    bool TakeMark(const QKeyEvent& key, bool withinGap);
    // The keys that began a mark which did not come go on as typed, behind the keys held.
    void ReleaseMarks();
    std::deque<HeldKey> held_;
    QSet<int> heldPresses_;  // keys whose press was held: their release is held too
    const QEvent* replayed_ = nullptr;
    bool replaying_ = false;
    bool capturing_ = false;
    QPointer<QWidget> waitDialog_;
    // The last key let through: seen again on its way from its window to the widget.
    struct Judged {
        const QEvent* event = nullptr;
        unsigned long long at = 0;
        int key = 0;
        int type = 0;
        bool operator==(const Judged&) const = default;
    };
    Judged passed_;
    QElapsedTimer sinceKey_;  // since the last key came in, on this side
    BlockedWindowKeys blockedKeys_;
    ScanMarks marks_;
    std::deque<HeldKey> marked_;  // the keys of a mark begun
    QTimer markTimeout_;
};

}  // namespace tessarin::gui
