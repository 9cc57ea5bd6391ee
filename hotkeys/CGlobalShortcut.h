#pragma once

#include <QKeySequence>
#include <QObject>

// A system-wide hot key: activated() fires when its combination is pressed,
// also while another program has the keyboard. Where the window system offers
// no global grab (no X11 display) or another program holds the combination,
// the shortcut simply stays unregistered.
class CGlobalShortcut : public QObject
{
    Q_OBJECT
public:
    explicit CGlobalShortcut(QObject *parent = nullptr);
    explicit CGlobalShortcut(const QKeySequence &shortcut, QObject *parent = nullptr);
    ~CGlobalShortcut() override;

    // Replaces the combination; only the first key of a sequence is used.
    // Returns whether the new one is registered with the window system.
    bool setShortcut(const QKeySequence &shortcut);
    QKeySequence shortcut() const { return m_shortcut; }
    bool isRegistered() const { return m_registered; }

    // A disabled shortcut keeps its grab but does not fire.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Called by the window system backend.
    void fire();

signals:
    void activated();

private:
    void unregister();

    QKeySequence m_shortcut;
    bool m_registered = false;
    bool m_enabled = true;
};
