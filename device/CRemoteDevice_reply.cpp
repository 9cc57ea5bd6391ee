#include "CRemoteDevice.h"

#include "DeviceMessage.h"
#include "RefreshCode.h"
#include "SentLedger.h"
#include "StatusRecord.h"

#include "IPROTOCOL.h"

#include <QMutexLocker>
#include <algorithm>
#include <mutex>

using ProtocolTable::RefreshArgs;
using ProtocolTable::ReplyRow;
using ProtocolTable::Store;
using ProtocolTable::Text;
using ProtocolTable::When;

namespace {

// Set before a bulk reply is stored.
constexpr unsigned char DataReceived = 100;
constexpr int MaxSendOkDots = 6;

// Whether the reply's own indexes fit the model, and whether the request
// asked for as much reply data as the handling reads.
bool acceptable(const ReplyRow &row, const DeviceMessage &m)
{
    if (m.replyLength < row.replyBytes)
        return false;
    // A reply about another program or chunk than the one asked for (a late
    // answer to an earlier read) would land in the wrong place.
    if (!std::equal(m.replyData.begin(), m.replyData.begin() + row.echoedBytes, m.data.begin()))
        return false;
    if (row.r0Max >= 0 && m.replyData[0] > row.r0Max)
        return false;
    if (row.r1Max >= 0 && m.replyData[1] > row.r1Max)
        return false;
    return true;
}

} // namespace

void CRemoteDevice::onProtocolEvent(std::unique_ptr<DeviceMessage> &m)
{
    if (!m)
        return;
    const std::unique_ptr<DeviceMessage> finished = std::move(m);
    m_model.sentLedger().finished(finished->sequence);
    const bool wasOnline = m_model.isOnline();
    // The probe's reply only tells that the unit still answers: nothing in
    // the model or on screen changes for it, and no flow waits for it.
    const bool probe = finished->command == ProbeCommand;
    const bool stored = !probe && handleReply(*finished);
    if (!probe)
        noteOutcome(*finished, stored);
    followUp(*finished, wasOnline, stored);
}

CRemoteDevice::ReplyOutcome CRemoteDevice::replyOutcome(std::uint8_t command) const
{
    QMutexLocker locker(&m_outcomeLock);
    return m_outcomes[command];
}

void CRemoteDevice::noteOutcome(const DeviceMessage &m, bool stored)
{
    // A write the unit confirmed is not asked again: its next one starts
    // from the table's wait.
    const ReplyRow *row = ProtocolTable::replyRow(m.command);
    if (stored && row && row->namedBytes > 0)
        m_awaited.answer(m.command, m.data.data(), row->namedBytes);
    QMutexLocker locker(&m_outcomeLock);
    ReplyOutcome &o = m_outcomes[m.command];
    ++o.finished;
    o.stored = stored;
}

void CRemoteDevice::onLineLost()
{
    endSession(LineLossReason::PortGone);
}

void CRemoteDevice::endSession(int reason)
{
    m_silence.reset(0);
    m_awaited.clear();
    {
        std::lock_guard locker(m_model.modelLock());
        m_model.setOnline(0);
        m_model.setStatusByte(StatusRecord::LockFlagsA, 0);
        m_model.setStatusByte(StatusRecord::LockFlagsB, 0);
    }
    // What was queued for the unit cannot reach it now.
    dropQueue();
    ++m_lostSessions;
    m_model.setBusyCount(0);
    showText(Text::Disconnect);
    m_model.broadcastRefresh(RefreshCode::Connected, 0, 0);
    m_model.broadcastRefresh(RefreshCode::LineLost, reason, 0);
}

void CRemoteDevice::goOfflineAtOnce()
{
    {
        std::lock_guard locker(m_model.modelLock());
        m_model.setOnline(0);
    }
    // What the next session asks for it asks afresh.
    m_awaited.clear();
    dropQueue();
}

void CRemoteDevice::dropQueue()
{
    if (IPROTOCOL *protocol = m_protocol.load()) {
        const DroppedSends dropped = protocol->dropQueued();
        m_model.sentLedger().dropped(dropped.first, dropped.last);
    }
}

bool CRemoteDevice::disconnectAtOnce()
{
    goOfflineAtOnce();
    return sendDisconnect() == 1;
}

bool CRemoteDevice::handleReply(const DeviceMessage &m)
{
    m_model.setBusyCount(0);
    const ReplyRow *row = ProtocolTable::replyRow(m.command);
    if (!row)
        return false;
    // A lost line has already ended the session and said so.
    if (m.lineLost && row->store == Store::GoOffline)
        return false;
    showText(row->alwaysText);
    // A read begins with its first request for chunk 0, answered or not.
    if (row->store == Store::ProgramChunk && m.data[1] == 0 && m.retry == 0)
        startProgramRead(m.data[0]);
    if (row->when == When::Complete && !m.isComplete())
        return false;
    if (!acceptable(*row, m))
        return false;

    showText(row->firstText);
    if (row->store == Store::ProgramChunk) {
        storeProgramChunk(m);
        return true;
    }
    {
        // One reply's data goes in as a whole; the refresh follows unlocked.
        std::lock_guard locker(m_model.modelLock());
        if (row->markReceived)
            m_model.setDataReceivedMark(DataReceived);
        applyStore(row->store, m);
    }
    if (row->refresh >= 0) {
        const int arg1 = row->refreshArgs == RefreshArgs::Zero ? 0 : m.replyData[0];
        const int arg2 = row->refreshArgs == RefreshArgs::R0R1 ? m.replyData[1] : 0;
        m_model.broadcastRefresh(row->refresh, arg1, arg2);
    }
    showText(row->lastText);
    return true;
}

void CRemoteDevice::applyStore(Store store, const DeviceMessage &m)
{
    const std::uint8_t *r = m.replyData.data();
    switch (store) {
    case Store::None:
    case Store::ProgramChunk:
        break;
    case Store::GoOnline:
        m_model.setOnline(1);
        for (int i = 0; i <= StatusRecord::SoftwareVersion; ++i)
            m_model.setStatusByte(i, r[i]);
        m_model.setStatusByte(StatusRecord::ConnectExtra, r[ProtocolTable::StatusConnectBytes - 1]);
        break;
    case Store::GoOffline:
        m_model.setOnline(0);
        break;
    case Store::InputInfo:
        for (int i = 0; i < ProtocolTable::InputInfoBytes; ++i)
            m_model.setInputInfoByte(i, r[i]);
        break;
    case Store::StatusEntries:
        for (int t = ProtocolTable::StatusEntryFirst; t <= ProtocolTable::StatusEntryLast; ++t)
            m_model.setStatusByte(t, r[t - ProtocolTable::StatusEntryFirst]);
        break;
    case Store::SetupBlock:
        for (int i = 0; i < ProtocolTable::SetupBlockBytes; ++i)
            m_model.setSetupByteChecked(i, r[i]);
        break;
    case Store::IrTable:
        m_model.setIrKeyTable(r);
        break;
    case Store::Rs232Table:
        m_model.setRs232Table(r);
        break;
    case Store::AuxBlock:
        for (int i = 0; i < ProtocolTable::AuxBlockBytes; ++i)
            m_model.setAuxByte(i, r[i]);
        break;
    case Store::ProgramEntry:
        for (int i = 0; i < ProtocolTable::EntryBytes; ++i)
            m_model.setProgramEntryByte(r[0], i, r[i]);
        break;
    }
}

void CRemoteDevice::startProgramRead(int prog)
{
    if (prog < 0 || prog > ProtocolTable::MaxProgram)
        return;
    QMutexLocker locker(&m_readsLock);
    ProgramRead &read = (*m_reads)[std::size_t(prog)];
    read.chunks.reset();
    read.active = true;
}

void CRemoteDevice::storeChunks(int prog, const ProgramImage &image, int first, int count)
{
    constexpr int chunkBytes = ProtocolTable::ChunkBytes;
    {
        std::lock_guard locker(m_model.modelLock());
        for (int c = first; c < first + count; ++c)
            for (int i = 0; i < chunkBytes; ++i)
                m_model.setProgramChunkByte(prog, c, i, image.data()[c * chunkBytes + i]);
    }
    for (int c = first; c < first + count; ++c)
        m_model.broadcastRefresh(RefreshCode::ProgramChunkRead, prog, c);
}

// A chunk of a program being read is held until that read has all eight;
// only then does the model's copy change, and the eight refreshes follow in
// chunk order. A read that misses a chunk leaves the model's copy as it was
// and raises nothing. A chunk of a program nobody reads is stored at once.
void CRemoteDevice::storeProgramChunk(const DeviceMessage &m)
{
    const int prog = m.replyData[0];
    const int chunk = m.replyData[1];
    const std::uint8_t *src = m.replyData.data() + 2;

    ProgramImage image;
    bool whole = false;
    {
        QMutexLocker locker(&m_readsLock);
        ProgramRead &read = (*m_reads)[std::size_t(prog)];
        if (read.active) {
            read.chunks.addChunk(chunk, src);
            if (!read.chunks.isComplete())
                return;
            whole = true;
            read.active = false;
            image = read.chunks.image();
            read.chunks.reset();
        } else {
            image.setChunk(chunk, src);
        }
    }
    if (whole)
        storeChunks(prog, image, 0, ProtocolTable::ChunksPerProgram);
    else
        storeChunks(prog, image, chunk, 1);
}

QString CRemoteDevice::nextSendOkText()
{
    m_sendOkDots = m_sendOkDots < MaxSendOkDots - 1 ? m_sendOkDots + 1 : 0;
    const QString base = m_model.language() ? QStringLiteral("发送成功") : QStringLiteral("Send is OK");
    return base + QString(m_sendOkDots + 1, QLatin1Char('.'));
}

void CRemoteDevice::showText(Text text)
{
    if (text == Text::None)
        return;
    const bool chinese = m_model.language() != 0;
    QString shown;
    switch (text) {
    case Text::None:
        return;
    case Text::SendOk:
        shown = nextSendOkText();
        break;
    case Text::Connected:
        shown = chinese ? QStringLiteral("连机成功") : QStringLiteral("Connected");
        break;
    case Text::Busy:
        shown = chinese ? QStringLiteral("连机中") : QStringLiteral("Connected");
        break;
    case Text::Disconnect:
        shown = chinese ? QStringLiteral("离线") : QStringLiteral("Disconnect");
        break;
    }
    m_status.show(shown);
}
