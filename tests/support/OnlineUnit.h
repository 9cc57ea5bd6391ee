#pragma once

#include "ListenerHost.h"
#include "MainLink.h"
#include "UnitEmulator.h"

#include <QList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

class IDEVICE;

// The emulated unit on a pseudo-terminal, mapped to COM1, with the top-level
// object attached and online. One per test executable: create it
// in initTestCase, call stop() in cleanupTestCase.
class OnlineUnit
{
public:
    OnlineUnit() = default;
    OnlineUnit(const OnlineUnit &) = delete;
    OnlineUnit &operator=(const OnlineUnit &) = delete;

    // Starts the unit, creates the top-level object, opens COM1 and sends the
    // connect request; true once the model reports online. With
    // connect false the port stays closed and the model offline.
    bool start(bool connect = true);
    // start() for a page test: the skin's pictures registered first and, with
    // decimalComma, a German default locale, so that a page showing numbers
    // with the locale's comma rather than a point is caught.
    bool startForPages(bool decimalComma = false);
    void stop();

    unitemu::UnitEmulator &unit() { return m_unit; }
    IDEVICE *device() const;
    // The main link the connect flows drive.
    MainLink link() const;
    // Where the tests build what shows device(); there once started.
    const ListenerHost &host() const { return *m_host; }

    // The lock flags as the unit's status reports them.
    void setLocks(int flagsA, int flagsB);

    // Runs the tick `ticks` times, then waits until the unit has seen all that
    // went out (a feedback write is the closing marker, dropped from the
    // result). Returns the requests since the previous call, the link's own
    // probes of the line aside.
    std::vector<unitemu::LoggedFrame> tickUntilQuiet(int ticks = 3);
    // Waits until everything posted so far reached the unit, without ticking.
    std::vector<unitemu::LoggedFrame> drain() { return tickUntilQuiet(0); }
    // Whether the last of those calls saw its closing marker reach the unit.
    bool lastMarkerSeen() const { return m_markerSeen; }

    // The values of two-byte [id, value] requests of one command, in order.
    static QList<int> sentValues(const std::vector<unitemu::LoggedFrame> &frames, int command, int id);
    // The requests of one command, in order.
    static std::vector<unitemu::LoggedFrame> framesOf(const std::vector<unitemu::LoggedFrame> &frames,
                                                      int command);

    static constexpr int WaitMs = 5000;

private:
    QTemporaryDir m_dir;
    unitemu::UnitEmulator m_unit;
    std::unique_ptr<ListenerHost> m_host;
    int m_marker = 0;
    bool m_markerSeen = true;
};
