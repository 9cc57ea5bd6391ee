#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QMultiHash>

class CGlobalShortcut;

// The X11 side of the global shortcuts: grabs key combinations on the root
// window and routes their key presses to the shortcuts that own them. Several
// shortcuts may share one combination; the grab lives while any of them does.
// GUI thread only.
class X11ShortcutGrabs : public QAbstractNativeEventFilter
{
public:
    static X11ShortcutGrabs &instance();

    // False without an X11 connection, for a key X11 cannot name, or when
    // another client holds the combination.
    bool add(CGlobalShortcut *shortcut, QKeyCombination key);
    void remove(CGlobalShortcut *shortcut);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11ShortcutGrabs() = default;
    ~X11ShortcutGrabs() override;

    struct Grab {
        quint8 keycode = 0;
        quint16 modifiers = 0;
        bool operator==(const Grab &o) const { return keycode == o.keycode && modifiers == o.modifiers; }
    };
    friend size_t qHash(const Grab &g, size_t seed) { return qHash((uint(g.keycode) << 16) | g.modifiers, seed); }

    bool grab(const Grab &g);
    void ungrab(const Grab &g);

    QMultiHash<Grab, CGlobalShortcut *> m_owners;
    bool m_filterInstalled = false;
};
