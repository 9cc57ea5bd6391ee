#include "TypedEntry.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

TypedEntry::TypedEntry(QAbstractSpinBox *box)
    : QObject(box)
{
    box->setKeyboardTracking(false);
    box->installEventFilter(this);
    // textEdited comes from the user's keys only, never from setValue.
    if (auto *edit = box->findChild<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, [this] { m_typing = true; });
    // Emitted after the typed text was taken (or refused and restored).
    connect(box, &QAbstractSpinBox::editingFinished, this, [this] {
        m_typing = false;
        m_leaving = false;
    });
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

bool TypedEntry::isTyping(const QAbstractSpinBox *box)
{
    const TypedEntry *entry = of(box);
    return entry && entry->m_typing && (box->hasFocus() || entry->m_leaving);
}

bool TypedEntry::isUserEdit(const QAbstractSpinBox *box)
{
    if (box->hasFocus())
        return true;
    const TypedEntry *entry = of(box);
    return entry && entry->m_leaving;
}

bool TypedEntry::eventFilter(QObject *watched, QEvent *event)
{
    // The box takes its typed text while it handles the focus-out; by then
    // it no longer has focus.
    switch (event->type()) {
    case QEvent::FocusOut:
        m_leaving = m_typing;
        // Over once the box has handled it, also when it ends without
        // editingFinished (focus to a popup).
        if (m_leaving)
            QMetaObject::invokeMethod(this, [this] { m_leaving = false; }, Qt::QueuedConnection);
        break;
    case QEvent::FocusIn:
        m_leaving = false;
        break;
    case QEvent::Wheel:
    case QEvent::MouseButtonPress: // on the box itself: its step buttons; the text is its child's
        m_typing = false; // a step takes the typed text and shows the result
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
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
