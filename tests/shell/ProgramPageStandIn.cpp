/*
 * Listens to the device's refresh codes, confirms table reads through the shared reply mark and
 * gathers the eight chunks of a program read. Each notification passes through a signal, so one
 * raised on another thread is handled on this object's own thread. readProgramFromUnit starts a
 * read and waits for the flags that onRefresh sets.
 */
#include "ProgramPageStandIn.h"

#include "CHALDENQ.h"
#include "IDEVICE.h"
#include "RefreshCode.h"
#include "delayMs.h"

#include <algorithm>

ProgramPageStandIn::ProgramPageStandIn()
{
    connect(this, &ProgramPageStandIn::notifyRefresh, this, &ProgramPageStandIn::onRefresh);
    appObject->device->addDispWidget(this);
}

ProgramPageStandIn::~ProgramPageStandIn()
{
    appObject->device->removeDispWidget(this);
}

void ProgramPageStandIn::dispRefresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void ProgramPageStandIn::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::SetupBlockRead:
    case RefreshCode::IrTableRead:
    case RefreshCode::Rs232TableRead:
        appObject->replyMark = ReplyMark::Arrived;
        break;
    case RefreshCode::ProgramEntryRead:
        appObject->replyMark = ReplyMark::Arrived;
        ++entriesSeen;
        break;
    case RefreshCode::ProgramChunkRead:
        if (arg1 != m_program || arg2 < 0 || arg2 > 7)
            break;
        m_chunks[std::size_t(arg2)] = true;
        if (arg2 == 7) {
            // Chunks are 64 bytes, so bytes 62 and 63 of chunk 7 are image bytes 510 and 511, the
            // mark of a valid image.
            unsigned char last[64];
            appObject->device->programChunk(arg1, 7, last);
            if (last[62] == 0xA5 && last[63] == 0x5A)
                appObject->device->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
            else
                appObject->device->broadcastRefresh(RefreshCode::ProgramImageInvalid, last[62], last[63]);
        }
        break;
    default:
        break;
    }
}

bool ProgramPageStandIn::readProgramFromUnit(int program)
{
    IDEVICE *device = appObject->device;
    device->setBusyLevel(100);
    // Set before the request, because onRefresh drops chunks of any other program.
    m_program = program;
    m_chunks.fill(false);
    device->readProgramFromDevice(program, 0);
    auto all = [this] { return std::all_of(m_chunks.begin(), m_chunks.end(), [](bool b) { return b; }); };
    // Gives up after 100 rounds of 55 ms, about 5.5 s.
    for (int i = 0; i < 100 && !all(); ++i) {
        delayMs(5);
        delayMs(50);
    }
    device->setBusyLevel(0);
    return all();
}
