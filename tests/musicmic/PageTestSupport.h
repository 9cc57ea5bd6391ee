#pragma once

#include "CDisplayListener.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "ParameterImage.h"
#include "RefreshCode.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdint>

namespace pagetest {

constexpr int EffectParam = 0x40;
constexpr int MainParam = 0x70;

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
    CDisplayListener::defaultDevice()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
}

inline void showLocks(OnlineUnit &unit, int flagsA, int flagsB)
{
    unit.setLocks(flagsA, flagsB);
    CDisplayListener::defaultDevice()->broadcastRefresh(RefreshCode::Connected, 0, 0);
}

} // namespace pagetest
