#pragma once

#include "IDISPWIDGET.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>

#include <array>

// Helpers the sub and centre page tests share.
namespace PageTestKit {

// Every refresh that reaches the listener list, as (cmd, arg1, arg2).
class RefreshRecorder : public IDISPWIDGET
{
public:
    void dispRefresh(int cmd, int arg1, int arg2) override { seen.append({cmd, arg1, arg2}); }
    void dispTimeOut() override {}
    QList<std::array<int, 3>> seen;
};

template <class T>
T *child(QWidget *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

inline bool takeFocus(QWidget *w)
{
    w->setFocus();
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
}

// One user edit: "slider:N" moves a focused slider, "type:TEXT" types into a
// focused dB box and presses Return, "combo:N" picks a focused combo item,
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
    if (!takeFocus(w))
        return false;
    if (how == QLatin1String("slider")) {
        qobject_cast<QAbstractSlider *>(w)->setValue(arg.toInt());
    } else if (how == QLatin1String("combo")) {
        qobject_cast<QComboBox *>(w)->setCurrentIndex(arg.toInt());
    } else if (how == QLatin1String("type")) {
        auto *box = qobject_cast<QDoubleSpinBox *>(w);
        box->selectAll();
        QTest::keyClicks(box, arg);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        return false;
    }
    return true;
}

} // namespace PageTestKit
