// The program directory and the program copies read from the unit, the name
// table, and the model's side of its local program store.
#include "CLocalDevice.h"

#include <QMutexLocker>
#include <QString>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
constexpr std::uint8_t Space = 0x20;
using Store = CLocalProgramStore;
}

// Program directory: program numbers above the last entry and byte indexes
// above the last used byte address the last one.
void CLocalDevice::setProgramEntryByte(int prog, int i, unsigned char v)
{
    if (prog < 0 || i < 0)
        return;
    std::lock_guard lock(m_mutex);
    // The clamp means a write past the end replaces data in the last entry: prog =
    // DirectoryEntries + 3 lands in entry DirectoryEntries - 1. Negative arguments were turned
    // away above, since std::min would let them through.
    m_directory[std::min(prog, DirectoryEntries - 1)][std::min(i, DirectoryMaxByte)] = v;
}

unsigned char CLocalDevice::programEntryByte(int prog, int i)
{
    if (prog < 0 || i < 0)
        return 0;
    std::lock_guard lock(m_mutex);
    return m_directory[std::min(prog, DirectoryEntries - 1)][std::min(i, DirectoryMaxByte)];
}

// Program copies. A chunk is read by its place in the copies area, so chunks
// past 7 read into the next program; nothing past the area is read.
void CLocalDevice::programChunk(int prog, int chunk, unsigned char *out)
{
    if (!out)
        return;
    const long offset = long(prog) * ImageSize + long(chunk) * ChunkSize;
    // The whole chunk must fit inside the area. A refused read still fills out with zeros, so the
    // caller gets ChunkSize defined bytes in both cases.
    if (prog < 0 || chunk < 0 || offset + ChunkSize > ProgramCopiesSize) {
        std::memset(out, 0, ChunkSize);
        return;
    }
    std::lock_guard lock(m_mutex);
    std::memcpy(out, m_programCopies + offset, ChunkSize);
}

// Stricter than programChunk: a chunk number may not run on into the next program here, and a bad
// index drops the byte.
void CLocalDevice::setProgramChunkByte(int prog, int chunk, int i, unsigned char b)
{
    if (prog < 0 || prog >= DeviceProgramCount || chunk < 0 || chunk >= ChunkCount || i < 0
        || i >= ChunkSize)
        return;
    const int inImage = chunk * ChunkSize + i;
    std::lock_guard lock(m_mutex);
    m_programCopies[prog * ImageSize + inImage] = b;
    // There is one current image for all programs, so it mirrors the bytes last written, whatever
    // their program. If program 2 is written after program 1, the image holds program 2's bytes as
    // far as they have come and program 1's beyond them.
    m_currentImage[inImage] = b;
}

// Fills ImageSize bytes at out and returns the same pointer; null is returned as null with nothing
// copied. The second argument is ignored.
unsigned char *CLocalDevice::currentProgramImage(unsigned char *out, int)
{
    if (out) {
        std::lock_guard lock(m_mutex);
        std::memcpy(out, m_currentImage, ImageSize);
    }
    return out;
}

// Name table.
void CLocalDevice::appendName17(int i, QString &text)
{
    if (i < 0 || i >= NameTableEntries)
        return;
    std::lock_guard lock(m_mutex);
    // Adds to what text already holds and takes NameUsedSize characters without stopping at a zero
    // byte or trimming padding.
    for (int k = 0; k < NameUsedSize; ++k)
        text.append(QChar(m_nameTable[i][k]));
}

void CLocalDevice::setName17(int i, const unsigned char *src)
{
    if (!src || i < 0 || i >= NameTableEntries)
        return;
    std::lock_guard lock(m_mutex);
    // src must supply NameUsedSize bytes, as no terminator is looked for.
    std::memcpy(m_nameTable[i], src, NameUsedSize);
}

// Local program store.
void CLocalDevice::setProgramName(int prog, const unsigned char *name)
{
    if (!name)
        return;
    std::lock_guard lock(m_mutex);
    // Copies a full 16-byte record, so name must be at least that long. The used mark is not
    // touched, and an out-of-range prog is ignored by the store.
    m_store.setRecord(prog, Store::NameRecord, name);
}

void CLocalDevice::programName(int prog, unsigned char *out)
{
    if (!out)
        return;
    std::lock_guard lock(m_mutex);
    // isProgramUsed takes m_mutex again on this thread, so the mutex has to be recursive.
    // Out-of-range programs count as unused and also give spaces.
    if (isProgramUsed(prog))
        m_store.record(prog, Store::NameRecord, out);
    else
        std::memset(out, Space, NameSize);
}

bool CLocalDevice::isProgramUsed(int prog)
{
    std::lock_guard lock(m_mutex);
    return Store::isValidProgram(prog)
        && m_store.recordByte(prog, Store::InfoRecord, Store::UsedMarkByte) == Store::UsedMark;
}

void CLocalDevice::setProgramUsed(int prog, bool used)
{
    std::lock_guard lock(m_mutex);
    // Changes the mark byte alone. Clearing it leaves name, channels and settings in the store, so
    // recallProgram can still load them.
    m_store.setRecordByte(prog, Store::InfoRecord, Store::UsedMarkByte, used ? Store::UsedMark : 0);
}

void CLocalDevice::clearProgramUsed(int prog)
{
    setProgramUsed(prog, false);
}

void CLocalDevice::saveNameToProgram(int prog)
{
    std::lock_guard lock(m_mutex);
    // Does not mark the program used, so programName goes on giving spaces until setProgramUsed is
    // called.
    m_store.setRecord(prog, Store::NameRecord, m_programName);
}

void CLocalDevice::loadNameFromProgram(int prog)
{
    std::lock_guard lock(m_mutex);
    // Without this check, record() would answer a bad program number by zeroing m_programName.
    if (Store::isValidProgram(prog))
        m_store.record(prog, Store::NameRecord, m_programName);
}

void CLocalDevice::storeInputLink(int prog, int)
{
    std::lock_guard lock(m_mutex);
    // The info record is replaced whole, which also zeroes link mode, partner map and used mark.
    // Code that needs those bytes must write them after this call, as storeProgram does.
    std::uint8_t info[Store::RecordSize] = {};
    info[Store::InputLinkByte] = m_flags.inputLink;
    m_store.setRecord(prog, Store::InfoRecord, info);
}

void CLocalDevice::loadInputLink(int prog, int)
{
    std::lock_guard lock(m_mutex);
    // recordByte gives 0 for a bad program, which would otherwise overwrite the current input
    // link.
    if (Store::isValidProgram(prog))
        m_flags.inputLink = m_store.recordByte(prog, Store::InfoRecord, Store::InputLinkByte);
}

void CLocalDevice::storeChannelToProgram(int prog, int ch)
{
    std::lock_guard lock(m_mutex);
    // The channel is checked before it indexes m_records. The dance records in m_altRecords are
    // not stored.
    if (ChannelIndex::isValid(ch))
        m_store.storeChannel(prog, ch, m_records[ch]);
}

void CLocalDevice::loadChannelFromProgram(int prog, int ch)
{
    std::lock_guard lock(m_mutex);
    // A bad program number leaves the channel's record as it was.
    if (ChannelIndex::isValid(ch))
        m_store.loadChannel(prog, ch, m_records[ch]);
}

void CLocalDevice::storeProgram(int prog, const unsigned char *name)
{
    if (!Store::isValidProgram(prog) || !name)
        return;
    // Held over all the steps, with the called methods locking again inside it, so other threads
    // cannot see a half-stored program.
    std::lock_guard lock(m_mutex);
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        storeChannelToProgram(prog, ch);
    // Has to come before the link mode, partner map and used mark below, because it zeroes the
    // rest of the info record.
    storeInputLink(prog, 0);
    setProgramName(prog, name);
    m_store.setRecordByte(prog, Store::InfoRecord, Store::LinkModeByte, m_flags.linkMode);
    m_store.setRecordByte(prog, Store::InfoRecord, Store::PartnerMapByte, m_flags.partnerMap);
    setProgramUsed(prog, true);
}

// Loads the program whether or not it is marked used; raises no refresh.
void CLocalDevice::recallProgram(int prog)
{
    if (!Store::isValidProgram(prog))
        return;
    std::lock_guard lock(m_mutex);
    // EQ mode, EQ bypass, GEQ gains and bands from 5 up are not in the store, so they keep their
    // present values through a recall.
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        loadChannelFromProgram(prog, ch);
    loadInputLink(prog, 0);
    loadNameFromProgram(prog);
    // The program number was checked above, so a 0 here is the stored byte and not recordByte's
    // out-of-range answer.
    m_flags.partnerMap = m_store.recordByte(prog, Store::InfoRecord, Store::PartnerMapByte);
    m_flags.linkMode = m_store.recordByte(prog, Store::InfoRecord, Store::LinkModeByte);
}

void CLocalDevice::programRecord(int prog, int rec, unsigned char *out)
{
    if (!out)
        return;
    std::lock_guard lock(m_mutex);
    // out needs room for 16 bytes; a bad program or record number fills it with zeros.
    m_store.record(prog, rec, out);
}

void CLocalDevice::setProgramRecord(int prog, int rec, const unsigned char *src)
{
    std::lock_guard lock(m_mutex);
    // A raw write with no clamping: record 25 carries the used mark, so writing it can change
    // whether the program counts as used. A null src is ignored.
    m_store.setRecord(prog, rec, src);
}

// The record file. Nothing decides yet which file to open, so opening only
// reports that the store is ready; transfers fail until a file is attached.
bool CLocalDevice::openProgramFile(const QString &, int)
{
    return true;
}

void CLocalDevice::attachProgramFile(std::FILE *file)
{
    std::lock_guard lock(m_mutex);
    // The store takes over the handle and closes it later, so the caller must not close it.
    m_store.attachFile(file);
}

void CLocalDevice::closeProgramFile()
{
    std::lock_guard lock(m_mutex);
    m_store.closeFile();
}

bool CLocalDevice::writeProgramRecordToFile(int prog, int rec)
{
    std::lock_guard lock(m_mutex);
    // The record goes to the file's current position; prog and rec choose the data, not the place
    // in the file. The lock is held during file access, so other methods that take it wait.
    return m_store.writeRecordToFile(prog, rec);
}

bool CLocalDevice::readProgramRecordFromFile(int prog, int rec)
{
    std::lock_guard lock(m_mutex);
    return m_store.readRecordFromFile(prog, rec);
}

bool CLocalDevice::readProgramFromFile(int prog)
{
    std::lock_guard lock(m_mutex);
    // On failure, records read before the failing one have already replaced those in the store.
    return m_store.readProgramFromFile(prog);
}

bool CLocalDevice::writeProgramToFile(int prog)
{
    std::lock_guard lock(m_mutex);
    return m_store.writeProgramToFile(prog);
}

bool CLocalDevice::readAllProgramsFromFile()
{
    std::lock_guard lock(m_mutex);
    // Programs 0 and 17 lie outside the file's range and keep their contents.
    return m_store.readAllProgramsFromFile();
}

bool CLocalDevice::writeAllProgramsToFile()
{
    std::lock_guard lock(m_mutex);
    return m_store.writeAllProgramsToFile();
}
