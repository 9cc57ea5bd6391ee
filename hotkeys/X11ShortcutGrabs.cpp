/*
 * Turns Qt key combinations into key grabs on the X root window, and the resulting key presses
 * back into fire() calls. add() maps the key to a keysym, the keysym to a keycode and the
 * modifiers to an X mask; that pair is the key of m_owners. The event filter rebuilds the same
 * pair from a press to find the owners, so both sides must form it alike. The first owner of a
 * pair makes the grab and the last one to leave drops it.
 */
#include "X11ShortcutGrabs.h"

#include "CGlobalShortcut.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
using Keysym = quint32;

struct KeyName {
    int qtKey;
    Keysym keysym;
};

// Keys outside printable Latin-1 that a shortcut may reasonably use.
constexpr KeyName SpecialKeys[] = {
    {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09}, {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d}, {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff}, {Qt::Key_Pause, 0xff13}, {Qt::Key_Print, 0xff61},
    {Qt::Key_Home, 0xff50}, {Qt::Key_End, 0xff57}, {Qt::Key_Left, 0xff51},
    {Qt::Key_Up, 0xff52}, {Qt::Key_Right, 0xff53}, {Qt::Key_Down, 0xff54},
    {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56},
};

Keysym keysymOf(int qtKey)
{
    // Function keys run consecutively in both numberings, so the offset carries over: F5 gives
    // 0xffbe + 4 = 0xffc2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0xffbe + Keysym(qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Keysym(qtKey - Qt::Key_A + 'a'); // X names letters by their lower case
    // Keysyms of printable ASCII equal the character codes; letters are handled above because Qt
    // numbers them by their upper case.
    if (qtKey >= 0x20 && qtKey <= 0x7e)
        return Keysym(qtKey);
    for (const KeyName &k : SpecialKeys)
        if (k.qtKey == qtKey)
            return k.keysym;
    // No keysym; add() refuses such a key.
    return 0;
}

quint16 modifierMask(Qt::KeyboardModifiers mods)
{
    quint16 m = 0;
    if (mods & Qt::ShiftModifier)
        m |= XCB_MOD_MASK_SHIFT;
    if (mods & Qt::ControlModifier)
        m |= XCB_MOD_MASK_CONTROL;
    // X has no modifier bits named Alt or Meta; Mod1 and Mod4 are where they customarily sit.
    if (mods & Qt::AltModifier)
        m |= XCB_MOD_MASK_1;
    if (mods & Qt::MetaModifier)
        m |= XCB_MOD_MASK_4;
    return m;
}

// Caps Lock and (on nearly every layout) Num Lock; a press counts whatever
// their state, so each combination is grabbed once per lock state.
constexpr quint16 LockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 IgnoredMask = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
constexpr xcb_window_t NoWindow = 0;

xcb_connection_t *connection()
{
    auto *app = qGuiApp;
    if (!app)
        return nullptr;
    // Null when Qt runs on another platform plugin, such as Wayland; add() then returns false.
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : NoWindow;
}

quint8 keycodeOf(xcb_connection_t *c, Keysym keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    // X keycodes lie between 8 and 255, so the count is at most 248 and fits the quint8 of the
    // request.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), quint8(count)), nullptr),
        &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    for (int i = 0; i < total; ++i)
        if (syms[i] == keysym && perCode > 0)
            return quint8(first + i / perCode);
    return 0;
}
}

X11ShortcutGrabs &X11ShortcutGrabs::instance()
{
    static X11ShortcutGrabs grabs;
    return grabs;
}

X11ShortcutGrabs::~X11ShortcutGrabs()
{
    // At process exit the application (and its filter list) may be gone already.
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ShortcutGrabs::add(CGlobalShortcut *shortcut, QKeyCombination key)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const Keysym sym = keysymOf(int(key.key()));
    const quint8 code = sym ? keycodeOf(c, sym) : 0;
    if (!code)
        return false;
    const Grab g{code, modifierMask(key.keyboardModifiers())};
    // A pair with an owner is grabbed already, so a further shortcut just joins it.
    if (!m_owners.contains(g) && !grab(g))
        return false;
    m_owners.insert(g, shortcut);
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return true;
}

void X11ShortcutGrabs::remove(CGlobalShortcut *shortcut)
{
    for (auto it = m_owners.begin(); it != m_owners.end();) {
        if (it.value() != shortcut) {
            ++it;
            continue;
        }
        const Grab g = it.key();
        // Erased before the check, so that contains() tells whether another shortcut still needs
        // the grab.
        it = m_owners.erase(it);
        if (!m_owners.contains(g))
            ungrab(g);
    }
}

bool X11ShortcutGrabs::grab(const Grab &g)
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = c ? rootWindow(c) : NoWindow;
    if (root == NoWindow)
        return false;
    xcb_void_cookie_t cookies[std::size(LockMasks)];
    // All four requests go out before the first check, which waits for the server; checking inside
    // this loop would wait once per lock state.
    for (size_t i = 0; i < std::size(LockMasks); ++i)
        cookies[i] = xcb_grab_key_checked(c, 1, root, quint16(g.modifiers | LockMasks[i]), g.keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool ok = true;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            ok = false; // typically another client holds the combination
            std::free(error);
        }
    }
    // Some of the four may have been granted; releasing them all keeps a refused combination from
    // staying half grabbed.
    if (!ok)
        ungrab(g);
    return ok;
}

void X11ShortcutGrabs::ungrab(const Grab &g)
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = c ? rootWindow(c) : NoWindow;
    if (root == NoWindow)
        return;
    for (quint16 lock : LockMasks)
        xcb_ungrab_key(c, g.keycode, root, quint16(g.modifiers | lock));
    // xcb queues requests; without the flush the keys could stay grabbed until something else is
    // sent.
    xcb_flush(c);
}

bool X11ShortcutGrabs::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    // The state also holds the lock bits and, above the low byte, the pointer buttons. Ctrl with
    // Num Lock on arrives as 0x14 and becomes 0x04, the mask stored by add().
    const Grab g{press->detail, quint16(press->state & ~IgnoredMask & 0xff)};
    // A copy, so that slots may add or remove shortcuts while the loop runs.
    const QList<CGlobalShortcut *> owners = m_owners.values(g);
    if (owners.isEmpty())
        return false;
    // A slot may delete shortcuts; only call those still registered.
    for (CGlobalShortcut *s : owners)
        if (m_owners.contains(g, s))
            s->fire();
    return true;
}
