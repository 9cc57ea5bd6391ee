/*
 * Ties one key combination to a signal through the shared X11ShortcutGrabs, which calls fire() on
 * a press. The destructor unregisters, so no pointer to a dead shortcut stays there.
 */
#include "CGlobalShortcut.h"

#include "X11ShortcutGrabs.h"

CGlobalShortcut::CGlobalShortcut(QObject *parent)
    : QObject(parent)
{
}

CGlobalShortcut::CGlobalShortcut(const QKeySequence &shortcut, QObject *parent)
    : QObject(parent)
{
    setShortcut(shortcut);
}

CGlobalShortcut::~CGlobalShortcut()
{
    unregister();
}

bool CGlobalShortcut::setShortcut(const QKeySequence &shortcut)
{
    // Released first, so a refused or empty combination leaves no grab on the old keys.
    unregister();
    m_shortcut = shortcut;
    if (!shortcut.isEmpty())
        m_registered = X11ShortcutGrabs::instance().add(this, shortcut[0]);
    return m_registered;
}

void CGlobalShortcut::unregister()
{
    if (m_registered)
        X11ShortcutGrabs::instance().remove(this);
    m_registered = false;
}

void CGlobalShortcut::fire()
{
    if (m_enabled)
        emit activated();
}
