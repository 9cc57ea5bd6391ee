/*
 * Polls the session every 20 ms until the posted write's exchange has ended, then runs the
 * callback if its reply was not stored. A device that is no ILinkSession is not watched, so the
 * callback never runs for it.
 */
#include "WriteConfirmation.h"

#include "IDEVICE.h"
#include "ILinkSession.h"

namespace {
constexpr int PollMs = 20;
}

WriteConfirmation::WriteConfirmation(IDEVICE &device, std::uint8_t command, std::function<void()> missed,
                                     QObject *parent)
    : QObject(parent), m_device(device), m_session(dynamic_cast<const ILinkSession *>(&device)), m_command(command),
      m_missed(std::move(missed))
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &WriteConfirmation::poll);
}

void WriteConfirmation::expect()
{
    if (!m_session)
        return;
    // Noted before the post; an exchange that ended ahead of this snapshot would pass for an old
    // one and go unseen.
    m_before = m_session->replyOutcome(m_command).finished;
    m_poll.start();
}

void WriteConfirmation::poll()
{
    const ILinkSession::ReplyOutcome outcome = m_session->replyOutcome(m_command);
    if (outcome.finished == m_before) {
        // Offline nothing goes out, so nothing ends: the ended session has
        // told the user.
        if (m_device.isOnline() <= 0)
            m_poll.stop();
        return;
    }
    m_poll.stop();
    if (!outcome.stored)
        m_missed();
}
