// Program transfers: the blocking read and write of a program's chunks,
// and the chunks arriving from the unit.
#include "FormProg.h"
#include "FormProg_p.h"

#include "CLongFlowGuard.h"
#include "ConfirmedWrite.h"
#include "ProgramImage.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
constexpr int ReadPollMs = 1;
// How long a read's eight chunks may take.
constexpr int ReadWaitMs = 5500;
} // namespace

// ---- Transfers ----

bool FormProg::allChunksReceived(int prog) const
{
    if (prog < 0 || prog >= BufferedPrograms)
        return false;
    const auto &flags = chunkFlags[std::size_t(prog)];
    return std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

void FormProg::clearChunkFlags(int prog)
{
    if (prog >= 0 && prog < BufferedPrograms)
        chunkFlags[std::size_t(prog)].fill(false);
}

void FormProg::chunkArrived(int prog, int chunk)
{
    // Numbers come from the unit: anything outside the buffer is dropped.
    if (prog < 0 || prog >= BufferedPrograms || !ProgramImage::isValidChunk(chunk))
        return;
    device()->programChunk(prog, chunk, programBuffer.data() + prog * ProgramBytes + chunk * ChunkBytes);
    chunkFlags[std::size_t(prog)][std::size_t(chunk)] = true;
    // What plays now, read whole, is what the pages show.
    if (chunk == ChunkCount - 1 && prog == 0 && allChunksReceived(prog))
        takeAsLive(prog);
}

void FormProg::takeAsLive(int prog)
{
    const std::uint8_t *bytes = programData(prog);
    const std::optional<ProgramImage> image = ProgramImage::fromBytes(bytes, ProgramBytes);
    if (image && image->isValid()) {
        device()->liveImage() = *image;
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
    } else {
        // The live image stays as it was; the pages and the connect flow learn why.
        device()->broadcastRefresh(RefreshCode::ProgramImageInvalid, bytes[ProgramBytes - 2],
                                   bytes[ProgramBytes - 1]);
    }
}

bool FormProg::readProgramFromUnit(int prog)
{
    // Offline nothing would be sent, so there is nothing to wait for.
    if (m_transferRunning || !CLongFlowGuard::goesOn(device()))
        return false;
    if (prog < 0 || prog >= BufferedPrograms)
        prog = 1;
    m_transferRunning = true;
    {
        BusyLevel busy(*device());
        clearChunkFlags(prog);
        device()->readProgramFromDevice(prog, 0);
        // A session that ends meanwhile (the unit's port lost) or a closing
        // window ends the wait. The flow goes on as soon as the last chunk
        // is in: a whole-unit save reads 45 programs in a row.
        const FlowPace::Waits pace = WindowContext::of(this).pace();
        QElapsedTimer waited;
        waited.start();
        while (!allChunksReceived(prog) && waited.elapsed() < ReadWaitMs && CLongFlowGuard::goesOn(device()))
            pace.look(ReadPollMs);
    }
    m_transferRunning = false;
    return allChunksReceived(prog);
}

bool FormProg::writeProgramToUnit(const char *src, int prog)
{
    if (m_transferRunning || !CLongFlowGuard::goesOn(device()) || !src || prog < 0 || prog >= BufferedPrograms)
        return false;
    m_transferRunning = true;
    bool ok = true;
    bool sent = false;
    IDEVICE *dev = device();
    for (int c = 0; c < ChunkCount && ok; ++c) {
        const auto *chunk = reinterpret_cast<const unsigned char *>(src) + c * ChunkBytes;
        ok = ConfirmedWrite::send(*dev, ProtocolCommand::ProgramChunkWrite, [&] {
            const int posted = dev->writeProgramChunk(prog, c, chunk);
            sent = sent || posted;
            return posted;
        });
    }
    m_transferRunning = false;
    if (isProgram(prog)) {
        // Once a chunk went, a write that stops leaves the unit a mix.
        bool &half = m_halfWritten[std::size_t(prog)];
        half = !ok && (half || sent);
        showRow(prog);
    }
    return ok;
}

bool FormProg::deleteProgramFromUnit(int prog)
{
    IDEVICE *dev = device();
    return ConfirmedWrite::send(*dev, ProtocolCommand::ProgramDelete,
                                [dev, prog] { return dev->deleteProgramOnDevice(prog); });
}
