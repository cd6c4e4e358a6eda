/*
 * Turns raw X11 key events for windows that the blocked_ callback reports as blocked into Qt key
 * events and offers them to the taker_ callback. The native event filter picks out key presses and
 * releases, finds the widget they were sent to and asks about its top-level window. Only then is
 * the keyboard map needed: it is read from the X server at the first such key and kept in
 * keyboard_ for later ones. Whatever cannot be matched or translated is left to Qt's normal
 * handling.
 */
#include "BlockedWindowKeys.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <QWidget>

namespace tessarin::gui {

namespace {

// The core protocol's modifier bits of a key event's state.
constexpr quint16 kShiftMask = 1, kControlMask = 4, kMod1Mask = 8, kMod4Mask = 64;

Qt::KeyboardModifiers ModifiersOf(quint16 state, xkb_keysym_t sym) {
    Qt::KeyboardModifiers modifiers;
    if (state & kShiftMask) modifiers |= Qt::ShiftModifier;
    if (state & kControlMask) modifiers |= Qt::ControlModifier;
    if (state & kMod1Mask) modifiers |= Qt::AltModifier;
    if (state & kMod4Mask) modifiers |= Qt::MetaModifier;
    // The keypad symbols lie in one unbroken range that includes KP_Enter, so keypad Enter becomes
    // Key_Enter with KeypadModifier.
    if (sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_9) modifiers |= Qt::KeypadModifier;
    return modifiers;
}

// The Qt key of a key symbol, as Qt's own keyboard translation gives it for the keys a
// scanner or a person at the list types: a character's key is its capital, the others named.
int QtKeyOf(xkb_keysym_t sym) {
    struct Named {
        xkb_keysym_t sym;
        int key;
    };
    static constexpr Named kNamed[] = {
        {XKB_KEY_Return, Qt::Key_Return},
        {XKB_KEY_KP_Enter, Qt::Key_Enter},
        {XKB_KEY_Tab, Qt::Key_Tab},
        {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
        {XKB_KEY_BackSpace, Qt::Key_Backspace},
        {XKB_KEY_Escape, Qt::Key_Escape},
        {XKB_KEY_Delete, Qt::Key_Delete},
        {XKB_KEY_Insert, Qt::Key_Insert},
        {XKB_KEY_Home, Qt::Key_Home},
        {XKB_KEY_End, Qt::Key_End},
        {XKB_KEY_Prior, Qt::Key_PageUp},
        {XKB_KEY_Next, Qt::Key_PageDown},
        {XKB_KEY_Left, Qt::Key_Left},
        {XKB_KEY_Right, Qt::Key_Right},
        {XKB_KEY_Up, Qt::Key_Up},
        {XKB_KEY_Down, Qt::Key_Down},
        {XKB_KEY_Shift_L, Qt::Key_Shift},
        {XKB_KEY_Shift_R, Qt::Key_Shift},
        {XKB_KEY_Control_L, Qt::Key_Control},
        {XKB_KEY_Control_R, Qt::Key_Control},
        {XKB_KEY_Alt_L, Qt::Key_Alt},
        {XKB_KEY_Alt_R, Qt::Key_Alt},
        {XKB_KEY_Super_L, Qt::Key_Meta},
        {XKB_KEY_Super_R, Qt::Key_Meta},
        {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
        {XKB_KEY_Num_Lock, Qt::Key_NumLock},
    };
    // The table goes first because some of its symbols also convert to control characters: Return
    // would give 13 below, not Qt::Key_Return.
    for (const Named& n : kNamed)
        if (n.sym == sym) return n.key;
    // Both sets of codes run in sequence, so F5 is 4 past XKB_KEY_F1 and gives Key_F1 + 4, which
    // is Key_F5.
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35) return Qt::Key_F1 + int(sym - XKB_KEY_F1);
    // The symbol for "a" gives U+0061, whose capital 0x41 is Qt::Key_A; zero means the symbol has
    // no character.
    if (const char32_t ucs = xkb_keysym_to_utf32(sym)) return int(QChar::toUpper(ucs));
    return Qt::Key_unknown;
}

}  // namespace

// The keyboard map of the X server's core keyboard, as Qt reads it for its own translation.
struct BlockedWindowKeys::Keyboard {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    ~Keyboard() {
        // Both unref calls accept null, so a Keyboard that Read abandons half-built is released
        // correctly too.
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    static std::unique_ptr<Keyboard> Read(xcb_connection_t* connection) {
        // The extension must be set up on this connection before the device and keymap calls below
        // can work.
        if (!xkb_x11_setup_xkb_extension(
                connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
            return nullptr;
        const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
        if (device < 0) return nullptr;
        auto keyboard = std::make_unique<Keyboard>();
        keyboard->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!keyboard->context) return nullptr;
        keyboard->keymap = xkb_x11_keymap_new_from_device(keyboard->context, connection, device,
                                                          XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keyboard->keymap) return nullptr;
        return keyboard;
    }
    // The key event Qt would have made of the X event.
    std::unique_ptr<QKeyEvent> Translate(const xcb_key_press_event_t& event, bool press) const {
        // A fresh state for each event carries nothing over: modifiers and layout come from the
        // event alone.
        xkb_state* state = xkb_state_new(keymap);
        if (!state) return nullptr;
        // The low eight bits of the X state are the modifiers and bits 13 and 14 the layout group;
        // 0x2001 means Shift with group 1.
        xkb_state_update_mask(state, event.state & 0xff, 0, 0, 0, 0, (event.state >> 13) & 3);
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, event.detail);
        char text[16] = {};
        xkb_state_key_get_utf8(state, event.detail, text, sizeof text);
        xkb_state_unref(state);
        auto key = std::make_unique<QKeyEvent>(press ? QEvent::KeyPress : QEvent::KeyRelease,
                                               QtKeyOf(sym), ModifiersOf(event.state, sym),
                                               quint32(event.detail), quint32(sym),
                                               quint32(event.state), QString::fromUtf8(text));
        // The constructor takes no timestamp, so the X server's time is set afterwards.
        key->setTimestamp(event.time);
        return key;
    }
};

BlockedWindowKeys::BlockedWindowKeys(Blocked blocked, Taker taker)
    : blocked_(std::move(blocked)), taker_(std::move(taker)) {}

BlockedWindowKeys::~BlockedWindowKeys() = default;

bool BlockedWindowKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The message may be read as an xcb event only under this type name.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before
    // comparing.
    const int type = generic->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Press and release events share one layout, so this cast fits both.
    const auto& event = *reinterpret_cast<const xcb_key_press_event_t*>(generic);
    QWidget* widget = QWidget::find(WId(event.event));
    // A window id that belongs to no widget of this process is passed over here.
    if (!widget || !blocked_(*widget->window())) return false;
    if (!keyboard_) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11) keyboard_ = Keyboard::Read(x11->connection());
        // After a failed read the event goes on to Qt, and the next blocked key tries again.
        if (!keyboard_) return false;
    }
    std::unique_ptr<QKeyEvent> key = keyboard_->Translate(event, type == XCB_KEY_PRESS);
    // True ends the event here, so Qt does not handle it as well; the taker owns the translated
    // key.
    return key && taker_(*widget->window(), std::move(key));
}

}  // namespace tessarin::gui
