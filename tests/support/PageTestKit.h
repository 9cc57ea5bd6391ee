#pragma once

#include "IDISPWIDGET.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QList>
#include <QTest>
#include <QWidget>

#include <array>

// What the page tests share: finding a page's controls by name and making
// edits the way a user does: a slider dragged, a box typed into, a list
// chosen from, a button clicked.
namespace pagetest {

template <class T>
T *child(const QWidget *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

// Gives a control the keyboard focus, as a user's click would: the box
// left behind takes what was typed in it.
inline bool focus(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
}

// Focuses a spin box, types text over its whole content and confirms it.
inline bool typeInto(QAbstractSpinBox *box, const QString &text)
{
    if (!focus(box))
        return false;
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    return true;
}

inline bool showAndActivate(QWidget *page)
{
    page->show();
    page->activateWindow();
    return QTest::qWaitForWindowActive(page);
}

// Every refresh that reaches the listener list, as (cmd, arg1, arg2).
class RefreshRecorder : public IDISPWIDGET
{
public:
    void dispRefresh(int cmd, int arg1, int arg2) override { seen.append({cmd, arg1, arg2}); }
    void dispTimeOut() override {}
    QList<std::array<int, 3>> seen;
};

// Drags a slider to a value, as the user's mouse does.
inline void drag(QAbstractSlider *slider, int value)
{
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
}

// Picks an item of a list, as the user's choice from its list does.
inline void choose(QComboBox *list, int index)
{
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// One user edit: "slider:N" drags a focused slider, "type:TEXT" types into a
// focused box and presses Return, "combo:N" picks a focused combo item,
// "click" clicks a button.
inline bool edit(QWidget *page, const QString &control, const QString &action)
{
    QWidget *w = child<QWidget>(page, control);
    const QString how = action.section(QLatin1Char(':'), 0, 0);
    const QString arg = action.section(QLatin1Char(':'), 1);
    if (how == QLatin1String("click")) {
        qobject_cast<QAbstractButton *>(w)->click();
        return true;
    }
    if (how == QLatin1String("type"))
        return typeInto(qobject_cast<QAbstractSpinBox *>(w), arg);
    if (!focus(w))
        return false;
    if (how == QLatin1String("slider"))
        drag(qobject_cast<QAbstractSlider *>(w), arg.toInt());
    else if (how == QLatin1String("combo"))
        choose(qobject_cast<QComboBox *>(w), arg.toInt());
    else
        return false;
    return true;
}

} // namespace pagetest
