/*
 * Bodies of the recording doubles and of the helpers that dress a message up as a finished
 * exchange. take gives out the oldest posted message, and answer or fail then sets its outcome
 * fields. RecordingStatus locks in each method because texts come from any thread, while
 * RefreshRecorder needs no lock: it passes each refresh through a signal to its own thread first.
 */
#include "ProxyTestSupport.h"

#include "IDEVICE.h"

#include <QMutexLocker>
#include <QThread>

std::unique_ptr<DeviceMessage> RecordingProtocol::take()
{
    if (posted.empty())
        return nullptr;
    std::unique_ptr<DeviceMessage> m = std::move(posted.front());
    posted.erase(posted.begin());
    return m;
}

void RecordingStatus::showStatusText(const QString &text)
{
    QMutexLocker locker(&m_lock);
    m_texts << text;
}

QStringList RecordingStatus::texts() const
{
    QMutexLocker locker(&m_lock);
    return m_texts;
}

void RecordingStatus::clear()
{
    QMutexLocker locker(&m_lock);
    m_texts.clear();
}

RefreshRecorder::RefreshRecorder(IDEVICE *device)
    : m_device(device)
{
    // The automatic connection decides at each emit: a direct call on the recorder's own thread,
    // queued from another.
    connect(this, &RefreshRecorder::notifyRefresh, this, &RefreshRecorder::onRefresh);
    m_device->addDispWidget(this);
}

RefreshRecorder::~RefreshRecorder()
{
    m_device->removeDispWidget(this);
}

void RefreshRecorder::dispRefresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void RefreshRecorder::onRefresh(int cmd, int arg1, int arg2)
{
    events.push_back({cmd, arg1, arg2, QThread::currentThread() == thread()});
}

int RefreshRecorder::count(int cmd) const
{
    return of(cmd).size();
}

QVector<RefreshRecorder::Event> RefreshRecorder::of(int cmd) const
{
    QVector<Event> found;
    for (const Event &e : events)
        if (e.cmd == cmd)
            found << e;
    return found;
}

bool RefreshRecorder::allOnOwnThread() const
{
    for (const Event &e : events)
        if (!e.onOwnThread)
            return false;
    return true;
}

void answer(DeviceMessage &m, const std::vector<std::uint8_t> &reply)
{
    std::fill(m.replyData.begin(), m.replyData.end(), 0);
    // A reply longer than replyData is cut; a shorter one keeps the zeros behind it.
    std::copy(reply.begin(), reply.begin() + std::min(reply.size(), m.replyData.size()), m.replyData.begin());
    m.replyCommand = m.command;
    m.rxState = RxState::Complete;
    m.error = 0;
}

void fail(DeviceMessage &m)
{
    m.rxState = RxState::Idle;
    m.error = 1;
}

std::vector<std::uint8_t> pattern(int size, int seed)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // pattern(33, 11) begins 11, 18, 25 and wraps at 256.
    for (int i = 0; i < size; ++i)
        bytes[std::size_t(i)] = std::uint8_t((i * 7 + seed) & 0xFF);
    return bytes;
}
