#pragma once

#include "CProtocol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "ProgramImage.h"
#include "RefreshCode.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <memory>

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
inline void loadImage(OnlineUnit &unit, std::initializer_list<std::pair<int, int>> bytes)
{
    for (auto [offset, value] : bytes)
        unit.device()->liveImage().data()[offset] = std::uint8_t(value);
    unit.device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
}

// Before each test: the page made afresh, unlocked, shown in an active
// window (focus-gated slots need one), and the line quiet.
template <typename Page>
bool openPage(OnlineUnit &unit, std::unique_ptr<Page> &page)
{
    unit.setLocks(0, 0);
    page = unit.host().make<Page>();
    page->show();
    page->activateWindow();
    if (!QTest::qWaitForWindowActive(page.get()))
        return false;
    unit.drain();
    return true;
}

inline void showLocks(OnlineUnit &unit, int flagsA, int flagsB)
{
    unit.setLocks(flagsA, flagsB);
    unit.device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
}

// Holds the line while it lives, with the protocol's queue full: every post
// is refused as a full queue refuses it. What was queued goes out after.
class FullQueue
{
public:
    explicit FullQueue(OnlineUnit &unit)
        : m_protocol(dynamic_cast<CProtocol *>(unit.link().protocol))
    {
        // The line's thread stops at its next exchange; posts fill the queue
        // until it refuses one.
        m_protocol->exchangeLock().lock();
        for (int i = 0; i <= CProtocol::MaxQueued && !m_refused; ++i)
            m_refused = unit.device()->sendEffectParam(Filler, 0) == 0;
    }
    ~FullQueue()
    {
        if (m_held)
            m_protocol->exchangeLock().unlock();
    }
    FullQueue(const FullQueue &) = delete;
    FullQueue &operator=(const FullQueue &) = delete;

    bool isFull() const { return m_refused && m_protocol->queuedCount() == CProtocol::MaxQueued; }
    // Lets the line go on; true once the queue has gone out.
    bool release()
    {
        if (m_held)
            m_protocol->exchangeLock().unlock();
        m_held = false;
        return QTest::qWaitFor([this] { return m_protocol->queuedCount() == 0; }, OnlineUnit::WaitMs);
    }

private:
    static constexpr int Filler = 5; // the feedback level: no page here sends it
    CProtocol *m_protocol;
    bool m_held = true;
    bool m_refused = false;
};

} // namespace pagetest
