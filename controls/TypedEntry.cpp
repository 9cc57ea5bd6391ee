#include "TypedEntry.h"

#include "TypedRange.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <utility>

namespace {
// The user moving on within the window commits what was typed; a key grab,
// a popup, another window or the program taking the focus do not.
bool commits(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

class ClickWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
}

TypedEntry::TypedEntry(QAbstractSpinBox *box)
    : QObject(box)
{
    box->setKeyboardTracking(false);
    box->installEventFilter(this);
    TypedRange::attach(box);
    // textEdited comes from the user's keys only, never from setValue.
    if (auto *edit = box->findChild<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, [this] { m_typing = true; });
    // Emitted after the typed text was taken (or refused and restored).
    connect(box, &QAbstractSpinBox::editingFinished, this, [this, box] {
        if (m_typing)
            committed(box);
        m_typing = false;
        m_leaving = false;
    });
}

// A box that showed no reload while typed in holds a stale value: a typed
// number equal to it changed nothing for the box, yet is the user's edit.
void TypedEntry::committed(QAbstractSpinBox *box)
{
    if (!std::exchange(m_stale, false))
        return;
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
        emit d->valueChanged(d->value());
    else if (auto *i = qobject_cast<QSpinBox *>(box))
        emit i->valueChanged(i->value());
}

void TypedEntry::act()
{
    m_acting = true;
    QMetaObject::invokeMethod(this, [this] { m_acting = false; }, Qt::QueuedConnection);
}

void TypedEntry::attach(QAbstractSpinBox *box)
{
    if (box && !of(box))
        new TypedEntry(box);
}

const TypedEntry *TypedEntry::of(const QAbstractSpinBox *box)
{
    return box->findChild<TypedEntry *>(QString(), Qt::FindDirectChildrenOnly);
}

TypedEntry *TypedEntry::of(QAbstractSpinBox *box)
{
    return box->findChild<TypedEntry *>(QString(), Qt::FindDirectChildrenOnly);
}

bool TypedEntry::skipsShown(QAbstractSpinBox *box)
{
    if (!isTyping(box))
        return false;
    of(box)->m_stale = true;
    return true;
}

bool TypedEntry::isTyping(const QAbstractSpinBox *box)
{
    const TypedEntry *entry = of(box);
    // While another window or a key grab has the keyboard, the box stays
    // its window's focus and keeps the typed text.
    return entry && entry->m_typing
        && (box->hasFocus() || entry->m_leaving || box->window()->focusWidget() == box);
}

bool TypedEntry::isUserEdit(const QAbstractSpinBox *box)
{
    const TypedEntry *entry = of(box);
    return entry && (entry->m_acting || entry->m_leaving || entry->m_committing);
}

void TypedEntry::commit(QAbstractSpinBox *box)
{
    TypedEntry *entry = box ? of(box) : nullptr;
    if (!entry || !entry->m_typing)
        return;
    const QScopedValueRollback<bool> committing(entry->m_committing, true);
    TypedRange::clampTyped(box);
    box->interpretText();
    entry->committed(box);
    entry->m_typing = false;
}

QObject *TypedEntry::clickWatch(QObject *owner)
{
    return new ClickWatcher(owner);
}

bool ClickWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        TypedEntry::commitOnClickAway(watched);
    return false;
}

void TypedEntry::commitOnClickAway(QObject *target)
{
    auto *box = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget());
    auto *clicked = qobject_cast<QWidget *>(target);
    if (!box || !clicked || !isTyping(box) || clicked == box || box->isAncestorOf(clicked)
        || clicked->window() != box->window())
        return;
    // A widget that takes the focus on a click commits the box by taking it.
    for (const QWidget *w = clicked; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return;
        if (w->isWindow())
            break;
    }
    auto *entry = const_cast<TypedEntry *>(of(box));
    const QScopedValueRollback<bool> committing(entry->m_committing, true);
    box->clearFocus();
}

bool TypedEntry::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QAbstractSpinBox *>(watched);
    // A box being destroyed is only a widget by then (its focus leaves in
    // ~QWidget): there is nothing left to keep or commit.
    if (!box)
        return false;
    // The box takes its typed text while it handles the focus-out; by then
    // it no longer has focus.
    switch (event->type()) {
    case QEvent::FocusOut:
        if (m_typing && !m_committing && !commits(static_cast<QFocusEvent *>(event)->reason()))
            return true; // the box must not take the text now: it stays as typed
        m_leaving = m_typing;
        // Over once the box has handled it, also when it ends without
        // editingFinished (focus to a popup).
        if (m_leaving) {
            TypedRange::clampTyped(box);
            QMetaObject::invokeMethod(this, [this] { m_leaving = false; }, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusIn:
        m_leaving = false;
        break;
    case QEvent::Timer: // the step buttons' repeat while held
        act();
        break;
    case QEvent::Wheel:
    case QEvent::MouseButtonPress: // on the box itself: its step buttons; the text is its child's
        act();
        if (m_typing)
            TypedRange::clampTyped(box);
        m_typing = false; // a step takes the typed text and shows the result
        break;
    case QEvent::KeyPress:
        act();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_typing)
                TypedRange::clampTyped(box);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (m_typing)
                TypedRange::clampTyped(box);
            m_typing = false;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
