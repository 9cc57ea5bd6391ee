/*
 * Carries out requests against the unit's memory, driven by one table of command codes. handle()
 * finds the row, refuses an unknown code or too little data, sizes the reply with zeros and runs
 * the row's handler, which changes the state, fills the reply, or both. Handlers index the request
 * and reply without checking sizes, relying on the lengths in their row. Program slot 0 is the
 * working copy: a store copies it into a numbered slot and a recall copies a slot back over it.
 */
#include "UnitState.h"

#include <algorithm>

namespace unitemu {

struct UnitState::Command {
    std::uint8_t code;
    std::uint8_t dataLength;  // least request data the unit acts on
    std::uint8_t replyLength; // reply data bytes (0: an empty acknowledgement)
    // Called on the object serving the request, so the table itself can be static and shared by
    // all instances.
    void (UnitState::*handler)(const Bytes &, Bytes &);
};

const UnitState::Command *UnitState::find(std::uint8_t command)
{
    // A row's lengths are a contract with its handler: raising an index in a handler without
    // raising dataLength or replyLength here would run past the end of a buffer.
    static const Command table[] = {
        {0x00, 0, 15, &UnitState::status00},
        {0x01, 0, 0, &UnitState::acknowledge},      // probe
        {0x02, 0, 8, &UnitState::connect},
        {0x03, 0, 0, &UnitState::acknowledge},      // disconnect
        {0x05, 0, 0, &UnitState::acknowledge},
        {0x10, 6, 0, &UnitState::lock},
        {0x12, 65, 1, &UnitState::logoBlock},
        {0x13, 20, 0, &UnitState::storeBlock20},
        {0x14, 0, 8, &UnitState::readInputInfo},
        {0x20, 8, 0, &UnitState::acknowledge},      // PEQ band
        {0x21, 3, 1, &UnitState::eqSwitch},
        {0x22, 5, 0, &UnitState::acknowledge},      // GEQ gain
        {0x28, 2, 0, &UnitState::parameter},
        {0x29, 2, 0, &UnitState::parameter},
        {0x2A, 2, 0, &UnitState::parameter},
        {0x2B, 2, 0, &UnitState::parameter},
        {0x2C, 2, 0, &UnitState::parameter},
        {0x2D, 2, 0, &UnitState::parameter},
        {0x2E, 2, 0, &UnitState::parameter},
        {0x30, 2, 0, &UnitState::parameter},
        {0x31, 2, 0, &UnitState::parameter},
        {0x32, 2, 0, &UnitState::parameter},
        {0x33, 2, 0, &UnitState::parameter},
        {0x34, 2, 0, &UnitState::parameter},
        {0x40, 2, 0, &UnitState::parameter},
        {0x41, 0, 39, &UnitState::effectParams},
        {0x70, 2, 0, &UnitState::parameter},
        {0x80, 2, 0, &UnitState::parameter},
        {0x90, 2, 0, &UnitState::parameter},
        {0xB0, 2, 0, &UnitState::parameter},
        {0xC0, 2, 0, &UnitState::parameter},
        {0xD0, 2, 0, &UnitState::parameter},
        {0xD1, 2, 0, &UnitState::setupByte},
        {0xD2, 33, 0, &UnitState::writeSetup},
        {0xD3, 0, 33, &UnitState::readSetup},
        {0xD4, 58, 0, &UnitState::writeIr},
        {0xD5, 0, 58, &UnitState::readIr},
        {0xD6, 64, 0, &UnitState::writeRs232},
        {0xD7, 0, 64, &UnitState::readRs232},
        {0xD9, 2, 1, &UnitState::auxParam},
        {0xDB, 0, 64, &UnitState::readAux},
        {0xF0, 66, 0, &UnitState::writeChunk},
        {0xF1, 2, 66, &UnitState::readChunk},
        {0xF2, 16, 0, &UnitState::storeProgram},
        {0xF3, 1, 0, &UnitState::recallProgram},
        {0xF4, 1, 0, &UnitState::deleteProgram},
        {0xF5, 13, 0, &UnitState::acknowledge},
        {0xF6, 1, 17, &UnitState::readEntry},
    };
    // The first matching row wins, so a second row with the same code would never be reached.
    for (const Command &c : table)
        if (c.code == command)
            return &c;
    return nullptr;
}

UnitState::UnitState()
    : status(defaultStatus()), setup(defaultSetupBlock()), ir(defaultIrTable()),
      rs232(defaultRs232Table()), aux(defaultAuxBlock()), inputInfo(8, 0), logo(kLogoSize, 0),
      block20(20, 0), password(4, ' ')
{
    // Slot 0 is left out because it has no default of its own; it is copied from slot 1 after the
    // loop, once that is filled.
    for (int p = 1; p <= kProgramCount; ++p) {
        programs[p] = defaultProgramImage(p);
        names[p] = defaultProgramName(p);
        used[p] = true;
    }
    // The unit plays program 1 after leaving the factory.
    programs[0] = programs[1];
    names[0] = names[1];
    used[0] = true;
}

// An empty acknowledgement gives 0, so callers must test for -1, not for zero, to detect an
// unknown command.
int UnitState::replyLength(std::uint8_t command)
{
    const Command *c = find(command);
    return c ? c->replyLength : -1;
}

bool UnitState::handle(std::uint8_t command, const Bytes &data, Bytes &replyData)
{
    const Command *c = find(command);
    // Longer requests pass too; bytes beyond those the handler reads are ignored.
    if (!c || data.size() < c->dataLength)
        return false;
    // Whatever the caller left in replyData is wiped here. Handlers count on the zeros: readChunk
    // and readEntry leave bytes unwritten for programs that do not exist.
    replyData.assign(c->replyLength, 0);
    // Must be set before the handler runs, since parameter() serves many codes and learns from
    // this which one was sent.
    lastCommand_ = command;
    (this->*c->handler)(data, replyData);
    return true;
}

namespace {

// Stops at the shorter of the two and never resizes dst, so a short source leaves the tail of dst
// as it was and the block sizes stay fixed.
void copyInto(Bytes &dst, const Bytes &src, std::size_t srcOffset = 0)
{
    for (std::size_t i = 0; i < dst.size() && srcOffset + i < src.size(); ++i)
        dst[i] = src[srcOffset + i];
}

bool storedProgram(int p) { return p >= 1 && p <= kProgramCount; }

} // namespace

void UnitState::acknowledge(const Bytes &, Bytes &) {}

void UnitState::status00(const Bytes &, Bytes &out) { copyInto(out, status); }

void UnitState::connect(const Bytes &, Bytes &out)
{
    copyInto(out, status);
    // Replaces the last of the eight bytes just copied, so the reply is status bytes 0 to 6
    // followed by byte 60.
    out[7] = status[60];
}

// A lock request (any flag set) takes when the unit is unlocked, or when it is
// locked and the password matches; an unlock request (no flags) needs the
// password the unit was locked with.
void UnitState::lock(const Bytes &in, Bytes &)
{
    // The password is request bytes 2 to 5, after the two flags; the row's minimum of six bytes
    // guarantees they are there.
    const Bytes given(in.begin() + 2, in.begin() + 6);
    const bool locked = status[0] != 0 || status[1] != 0;
    const bool requestLock = in[0] != 0 || in[1] != 0;
    if (requestLock) {
        if (locked && given != password)
            return;
        status[0] = in[0];
        status[1] = in[1];
        // When the unit was unlocked, any password is accepted here and becomes the one needed to
        // unlock. Unlocking clears the flags but keeps the password stored.
        password = given;
    } else if (locked && given == password) {
        status[0] = 0;
        status[1] = 0;
    }
}

void UnitState::logoBlock(const Bytes &in, Bytes &out)
{
    const std::size_t block = in[0];
    // Block 3, for example, fills logo bytes 192 to 255. A block number out of range stores
    // nothing but is still echoed.
    if (block < kLogoBlocks)
        std::copy(in.begin() + 1, in.begin() + 65, logo.begin() + static_cast<long>(block * 64));
    out[0] = in[0];
}

void UnitState::storeBlock20(const Bytes &in, Bytes &) { copyInto(block20, in); }

void UnitState::readInputInfo(const Bytes &, Bytes &out) { copyInto(out, inputInfo); }

void UnitState::eqSwitch(const Bytes &in, Bytes &out)
{
    // The key packs both low nibbles below the command: bytes 2 and 5 give 0x2125. High nibbles
    // are dropped, so 0x12 and 0x02 as first byte share an entry.
    parameters[(0x21 << 8) | ((in[0] & 0x0F) << 4) | (in[1] & 0x0F)] = in[2];
    out[0] = in[2];
}

void UnitState::parameter(const Bytes &in, Bytes &)
{
    // Command 0x28 with id 3 is filed under 0x2803, so equal ids of different commands stay apart.
    parameters[(lastCommand_ << 8) | in[0]] = in[1];
}

// The 39 reply bytes are status bytes 20 to 58.
void UnitState::effectParams(const Bytes &, Bytes &out) { copyInto(out, status, 20); }

void UnitState::setupByte(const Bytes &in, Bytes &)
{
    // An index beyond the block changes nothing, yet the request is still acknowledged.
    if (in[0] < kSetupSize)
        setup[in[0]] = in[1];
}

void UnitState::writeSetup(const Bytes &in, Bytes &) { copyInto(setup, in); }
void UnitState::readSetup(const Bytes &, Bytes &out) { copyInto(out, setup); }
void UnitState::writeIr(const Bytes &in, Bytes &) { copyInto(ir, in); }
void UnitState::readIr(const Bytes &, Bytes &out) { copyInto(out, ir); }
void UnitState::writeRs232(const Bytes &in, Bytes &) { copyInto(rs232, in); }
void UnitState::readRs232(const Bytes &, Bytes &out) { copyInto(out, rs232); }

void UnitState::auxParam(const Bytes &in, Bytes &out)
{
    // The value is echoed even when the index is out of range and nothing was stored.
    if (in[0] < kAuxSize)
        aux[in[0]] = in[1];
    out[0] = in[1];
}

void UnitState::readAux(const Bytes &, Bytes &out) { copyInto(out, aux); }

void UnitState::writeChunk(const Bytes &in, Bytes &)
{
    const int p = in[0];
    const std::size_t chunk = in[1];
    // Program 0 passes on purpose of the range test, so the working copy can be written chunk by
    // chunk.
    if (p > kProgramCount || chunk >= kChunkCount)
        return;
    std::copy(in.begin() + 2, in.begin() + 66,
              programs[p].begin() + static_cast<long>(chunk * kChunkSize));
    // Only chunk 0 holds the image's first byte, which marks a slot as used when it is exactly 1.
    // Slot 0 keeps its flag whatever is written.
    if (chunk == 0 && storedProgram(p))
        used[p] = programs[p][0] == 1;
}

// Programs the unit does not have read as zeros, under the numbers asked for.
void UnitState::readChunk(const Bytes &in, Bytes &out)
{
    const int p = in[0];
    const std::size_t chunk = in[1];
    out[0] = in[0];
    out[1] = in[1];
    if (p <= kProgramCount && chunk < kChunkCount)
        std::copy(programs[p].begin() + static_cast<long>(chunk * kChunkSize),
                  programs[p].begin() + static_cast<long>((chunk + 1) * kChunkSize), out.begin() + 2);
}

void UnitState::storeProgram(const Bytes &in, Bytes &)
{
    const int p = in[0];
    if (!storedProgram(p))
        return;
    programs[p] = programs[0];
    // The working copy's first byte may hold something else; setting it keeps the image in step
    // with the used flag.
    programs[p][0] = 1;
    names[p].assign(in.begin() + 1, in.begin() + 16);
    used[p] = true;
}

void UnitState::recallProgram(const Bytes &in, Bytes &)
{
    const int p = in[0];
    // Recalling an empty slot leaves the working program alone, though the request is acknowledged
    // all the same.
    if (!storedProgram(p) || !used[p])
        return;
    programs[0] = programs[p];
    names[0] = names[p];
}

void UnitState::deleteProgram(const Bytes &in, Bytes &)
{
    const int p = in[0];
    if (!storedProgram(p))
        return;
    // Flag, first byte and name are cleared together, while the rest of the image stays and can
    // still be read by chunk. The working copy is untouched.
    used[p] = false;
    programs[p][0] = 0;
    names[p].assign(kNameSize, ' ');
}

void UnitState::readEntry(const Bytes &in, Bytes &out)
{
    const int p = in[0];
    out[0] = in[0];
    if (p > kProgramCount) {
        // The used flag in byte 1 stays at the zero handle() put there, so an unknown number reads
        // as an empty slot with a blank name.
        std::fill(out.begin() + 2, out.end(), ' ');
        return;
    }
    out[1] = used[p] ? 1 : 0;
    // Copies the name at its own length, so it must not exceed the 15 bytes left in the reply.
    std::copy(names[p].begin(), names[p].end(), out.begin() + 2);
}

} // namespace unitemu
