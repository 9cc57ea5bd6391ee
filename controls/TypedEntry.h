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
    // Whether a value change of the box comes from the user: it happens
    // while the box handles a key, wheel or click of the user's, or takes
    // its typed text (Return, the focus leaving, a commit of the program's
    // on the user's behalf). Where the keyboard focus is plays no part.
    static bool isUserEdit(const QAbstractSpinBox *box);

    // Takes the typed text of a box now, as the user's commit: before what
    // the box edits changes meaning. Nothing for a box not typed in.
    static void commit(QAbstractSpinBox *box);

    // Shows a value unless the user is typing in the box. A box already
    // showing it is left alone: setting a value repaints the box even when
    // the value stays, and reloads come with every curve redraw.
    template <typename Box, typename Value>
    static void show(Box *box, Value value)
    {
        // The value first: finding whether the box is typed in costs more.
        if (box->value() != value && !skipsShown(box))
            box->setValue(value);
    }

    // Commits the typed text of the focused box when the user clicks on a
    // part of its window that takes no focus (a plot, a page's background).
    static void commitOnClickAway(QObject *target);
    // The event filter that sees those clicks, owned by `owner`: an
    // application filter, installed where the application's filters are.
    static QObject *clickWatch(QObject *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TypedEntry(QAbstractSpinBox *box);
    static const TypedEntry *of(const QAbstractSpinBox *box);
    static TypedEntry *of(QAbstractSpinBox *box);
    // isTyping, and the box's value now lags behind what it shows.
    static bool skipsShown(QAbstractSpinBox *box);
    void act();
    void committed(QAbstractSpinBox *box);

    bool m_typing = false;
    bool m_leaving = false;
    bool m_committing = false;
    // Handling a user's key, wheel or click on the box.
    bool m_acting = false;
    // A value was put in while typed in: the box's own value is stale, so a
    // typed number equal to it is still a change.
    bool m_stale = false;
};
