/*
 * Brings up the emulated unit, the application object and the host for test widgets, in that
 * order, and turns the traffic that follows into lists of frames a test can compare. A test acts
 * on the device, then calls tickUntilQuiet(), which closes the batch with a marker write, takes
 * the unit's log and empties it. The static filters then pick requests out of that batch by
 * command.
 */
#include "OnlineUnit.h"

#include "CHALDENQ.h"
#include "IDEVICE.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"
#include "ProtocolCommandTable.h"

#include <QLocale>
#include <QMutexLocker>
#include <QTest>

#include <algorithm>

namespace {
constexpr int EffectParam = 0x40;
constexpr int FeedbackId = 5;
}

bool OnlineUnit::start(bool connect)
{
    if (!m_dir.isValid())
        return false;
    const std::string link = m_dir.filePath(QStringLiteral("unit")).toStdString();
    if (!m_unit.start(link)) {
        qWarning("unit emulator: %s", m_unit.lastError().c_str());
        return false;
    }
    qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(link));
    // The object is created once and stop() does not delete it, so a second start() goes on with
    // the same one.
    if (!appObject)
        appObject = new CHALDENQ;
    if (!m_host)
        m_host = std::make_unique<ListenerHost>(device());
    if (!connect)
        return true;
    {
        // The lock covers setting and opening the port, and the block ends before sendConnect() so
        // that it is not held during the connect.
        QMutexLocker lock(&appObject->protocol->exchangeLock());
        appObject->port->setPortNumber(1);
        if (!appObject->port->openPort())
            return false;
    }
    if (device()->sendConnect() != 1)
        return false;
    return QTest::qWaitFor([this] { return device()->isOnline() != 0; }, WaitMs);
}

bool OnlineUnit::startForPages(bool decimalComma)
{
    Q_INIT_RESOURCE(voxdesk);
    if (decimalComma)
        QLocale::setDefault(QLocale(QLocale::German));
    return start();
}

void OnlineUnit::stop()
{
    if (appObject)
        appObject->stopLink();
    m_unit.stop();
}

IDEVICE *OnlineUnit::device() const
{
    return appObject ? appObject->device : nullptr;
}

MainLink OnlineUnit::link() const
{
    return appObject ? appObject->mainLink() : MainLink{};
}

void OnlineUnit::setLocks(int flagsA, int flagsB)
{
    device()->setStatusByte(0, std::uint8_t(flagsA));
    device()->setStatusByte(1, std::uint8_t(flagsB));
}

std::vector<unitemu::LoggedFrame> OnlineUnit::tickUntilQuiet(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        device()->broadcastTimeOut();
    // The value alternates 5, 4, 5 and so on. With a fixed value the wait below would be met at
    // once by what the previous call left in the unit.
    const int marker = m_marker++ % 2 ? 4 : 5;
    const std::size_t before = m_unit.frames().size();
    device()->sendEffectParam(FeedbackId, std::uint8_t(marker));
    const bool seen = m_unit.waitForFrames(before + 1, WaitMs)
                      && QTest::qWaitFor([&] { return m_unit.parameter(EffectParam, FeedbackId) == marker; }, WaitMs);
    m_markerSeen = seen;
    if (!seen)
        qWarning("the unit never saw the closing marker");
    auto frames = m_unit.frames();
    m_unit.clearFrames();
    // Without a seen marker the last frame may be a real request, so it is kept.
    if (seen && !frames.empty())
        frames.pop_back();
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [](const unitemu::LoggedFrame &f) { return f.command == ProtocolCommand::Query00; }),
                 frames.end());
    return frames;
}

QList<int> OnlineUnit::sentValues(const std::vector<unitemu::LoggedFrame> &frames, int command, int id)
{
    QList<int> out;
    for (const unitemu::LoggedFrame &f : frames)
        if (f.command == command && f.data.size() >= 2 && f.data[0] == id)
            out << f.data[1];
    return out;
}

std::vector<unitemu::LoggedFrame> OnlineUnit::framesOf(const std::vector<unitemu::LoggedFrame> &frames, int command)
{
    std::vector<unitemu::LoggedFrame> out;
    for (const unitemu::LoggedFrame &f : frames)
        if (f.command == command)
            out.push_back(f);
    return out;
}
