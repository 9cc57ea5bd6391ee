#pragma once

#include "OnlineUnit.h"

#include <QAbstractSpinBox>
#include <QTest>
#include <QWidget>

// What the page tests share: one emulated unit for the executable, helpers
// that find a page's controls by name and make edits the way a user does.
namespace pagetest {

template<typename T>
T *child(QWidget *page, const char *name)
{
    T *w = page->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Gives the control the keyboard focus, as a click or a tab would.
inline bool focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return w->hasFocus(); }, OnlineUnit::WaitMs);
}

// Types a value into a focused box and confirms it with Enter.
inline void typeInto(QAbstractSpinBox *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline bool showAndActivate(QWidget *page)
{
    page->show();
    page->activateWindow();
    return QTest::qWaitForWindowActive(page);
}
}
