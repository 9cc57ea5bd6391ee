#pragma once

#include <QObject>

class QAbstractSpinBox;

// The rule for a spin box the user types into: a typed value counts only
// once it is complete (Return, the user moving on within the window, or an
// arrow or wheel step), once and as typed, and the program's own reloads
// leave the box alone while the user is typing in it. Empty or partial text
// never becomes a value, and Return on an unchanged value changes nothing.
// The focus taken by a key grab, a popup or another window is no commit: the
// text stays as typed until the user comes back to it. A number beyond the
// box's range is taken as the nearest end of it.
class TypedEntry : public QObject
{
    Q_OBJECT

public:
    // Puts the rule on a box: keyboard tracking off, typing followed.
    static void attach(QAbstractSpinBox *box);

    // Whether the box holds typed text that is not its value yet.
    static bool isTyping(const QAbstractSpinBox *box);
    // Whether a value change of the box comes from the user: the box has
    // focus, or is committing its typed text as the focus leaves it.
    static bool isUserEdit(const QAbstractSpinBox *box);

    // Shows a value unless the user is typing in the box. A box already
    // showing it is left alone: setting a value repaints the box even when
    // the value stays, and reloads come with every curve redraw.
    template <typename Box, typename Value>
    static void show(Box *box, Value value)
    {
        // The value first: finding whether the box is typed in costs more.
        if (box->value() != value && !isTyping(box))
            box->setValue(value);
    }

    // Commits the typed text of the focused box when the user clicks on a
    // part of its window that takes no focus (a plot, a page's background).
    static void commitOnClickAway(QObject *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TypedEntry(QAbstractSpinBox *box);
    static const TypedEntry *of(const QAbstractSpinBox *box);

    static void watchClicks();

    bool m_typing = false;
    bool m_leaving = false;
    bool m_committing = false;
};
