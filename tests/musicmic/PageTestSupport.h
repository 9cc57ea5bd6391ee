#pragma once

#include "CHALDENQ.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "ParameterImage.h"
#include "RefreshCode.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdint>

namespace pagetest {

constexpr int EffectParam = 0x40;
constexpr int MainParam = 0x70;

template<typename T>
T *child(const QWidget *page, const char *name)
{
    T *w = page->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Gives a control the keyboard focus, as a user's click or tab would.
inline bool focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
}

// Types text over a spin box's whole content and confirms it.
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

// Keeps no control focused, so that whatever is set is the program's own.
inline void clearFocus(QWidget *page)
{
    if (QWidget *w = QApplication::focusWidget())
        w->clearFocus();
    page->setFocus();
}

// The program page fills the live image before it raises the refresh.
inline void loadImage(std::initializer_list<std::pair<int, int>> bytes)
{
    for (auto [offset, value] : bytes)
        parameterImage.data()[offset] = std::uint8_t(value);
    appObject->device->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
}

inline void showLocks(OnlineUnit &unit, int flagsA, int flagsB)
{
    unit.setLocks(flagsA, flagsB);
    appObject->device->broadcastRefresh(RefreshCode::Connected, 0, 0);
}

} // namespace pagetest
