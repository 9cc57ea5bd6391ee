/*
 * Keeps programs as raw 16-byte records and converts output channels to and from that form. Access
 * to the record array goes through recordData, whose null answer for a bad index makes the callers
 * fail without touching memory. storeChannel and loadChannel are mirror images that share the byte
 * offsets below, so a layout change must be made in both. File transfers move records in sequence
 * from the current file position, and the program and all-program versions are loops over the
 * single-record ones.
 */
#include "CLocalProgramStore.h"

#include "ChannelIndex.h"
#include "OutputChannelRecord.h"
#include "ParameterLimits.h"

#include <cstring>

namespace {
// Bytes of a channel's settings record (4ch + 2).
enum SettingsByte {
    LevelAt = 0,
    SettingHAt = 1,
    // Takes bytes 2 and 3, as it is stored in halves; the two frequencies likewise take two bytes
    // each.
    SettingIAt = 2,
    HighPassFreqAt = 4,
    HighPassTypeAt = 6,
    LowPassFreqAt = 7,
    LowPassTypeAt = 9,
    // Six bytes from 10 to 15, which fills the record to its end.
    SettingsAToFAt = 10,
};
constexpr int SettingGAt = 0; // in record 4ch + 3
// Five bands take 30 of the 32 bytes in two records. Band 2 starts at byte 12 and crosses the
// boundary: its frequency and gain end the first record, its Q and type begin the second.
constexpr int BandBytes = 6;

// Settings A to F in record order.
std::uint8_t OutputChannelRecord::*const SettingsAToF[6] = {
    &OutputChannelRecord::settingA, &OutputChannelRecord::settingB, &OutputChannelRecord::settingC,
    &OutputChannelRecord::settingD, &OutputChannelRecord::settingE, &OutputChannelRecord::settingF,
};
}

CLocalProgramStore::~CLocalProgramStore()
{
    // The store owns an attached handle, so it is closed here if still open.
    closeFile();
}

std::uint8_t *CLocalProgramStore::recordData(int prog, int rec)
{
    return isValidProgram(prog) && isValidRecord(rec) ? m_records[prog][rec] : nullptr;
}

const std::uint8_t *CLocalProgramStore::recordData(int prog, int rec) const
{
    return isValidProgram(prog) && isValidRecord(rec) ? m_records[prog][rec] : nullptr;
}

bool CLocalProgramStore::record(int prog, int rec, std::uint8_t *out) const
{
    if (!out)
        return false;
    const std::uint8_t *data = recordData(prog, rec);
    if (!data) {
        std::memset(out, 0, RecordSize);
        return false;
    }
    std::memcpy(out, data, RecordSize);
    return true;
}

bool CLocalProgramStore::setRecord(int prog, int rec, const std::uint8_t *src)
{
    std::uint8_t *data = recordData(prog, rec);
    // A refused write leaves the record unchanged. src must otherwise supply 16 bytes.
    if (!data || !src)
        return false;
    std::memcpy(data, src, RecordSize);
    return true;
}

std::uint8_t CLocalProgramStore::recordByte(int prog, int rec, int i) const
{
    const std::uint8_t *data = recordData(prog, rec);
    // The 0 for a bad index looks the same as a stored 0, so callers that must tell them apart
    // check the index first.
    return data && i >= 0 && i < RecordSize ? data[i] : 0;
}

bool CLocalProgramStore::setRecordByte(int prog, int rec, int i, std::uint8_t v)
{
    std::uint8_t *data = recordData(prog, rec);
    if (!data || i < 0 || i >= RecordSize)
        return false;
    data[i] = v;
    return true;
}

// Splits v into bits 7 to 14 and bits 0 to 6: 300 becomes 2 and 44, and halves() gives 2 * 128 +
// 44 = 300. Values from 0 to 32767 survive the round trip.
void CLocalProgramStore::putHalves(std::uint8_t *dst, int v)
{
    dst[0] = std::uint8_t((v >> 7) & 0xFF);
    dst[1] = std::uint8_t(v & 0x7F);
}

int CLocalProgramStore::halves(const std::uint8_t *src)
{
    // The low byte is not masked, so bytes that putHalves did not write can give up to 255 * 128 +
    // 255 = 32895.
    return src[0] * 128 + src[1];
}

bool CLocalProgramStore::storeChannel(int prog, int ch, const OutputChannelRecord &channel)
{
    if (!isValidProgram(prog) || !ChannelIndex::isValid(ch))
        return false;
    // The band records 4ch and 4ch + 1 follow each other in memory.
    std::uint8_t bands[2 * RecordSize] = {};
    for (int b = 0; b < StoredBands; ++b) {
        std::uint8_t *p = bands + b * BandBytes;
        putHalves(p, channel.peqFreq[b]);
        putHalves(p + 2, channel.peqGain[b]);
        p[4] = channel.peqQ[b];
        // Type and bypass share a byte: type 3 bypassed is stored as 19, and loadChannel splits it
        // into 3 and 1. The type must stay below 16 to keep clear of the bypass bit.
        p[5] = std::uint8_t(channel.peqType[b] + (channel.peqBypass[b] ? 16 : 0));
    }
    // Four records per channel put channel 5 at records 20 to 23, just below the name record 24,
    // so there is no room for a further channel.
    setRecord(prog, 4 * ch, bands);
    setRecord(prog, 4 * ch + 1, bands + RecordSize);

    std::uint8_t settings[RecordSize] = {};
    settings[LevelAt] = channel.level;
    settings[SettingHAt] = channel.settingH;
    putHalves(settings + SettingIAt, int(channel.settingI));
    putHalves(settings + HighPassFreqAt, channel.highPassFreq);
    settings[HighPassTypeAt] = std::uint8_t(channel.highPassType);
    putHalves(settings + LowPassFreqAt, channel.lowPassFreq);
    settings[LowPassTypeAt] = std::uint8_t(channel.lowPassType);
    for (int i = 0; i < 6; ++i)
        settings[SettingsAToFAt + i] = channel.*SettingsAToF[i];
    setRecord(prog, 4 * ch + 2, settings);

    std::uint8_t extra[RecordSize] = {};
    extra[SettingGAt] = channel.settingG;
    setRecord(prog, 4 * ch + 3, extra);
    return true;
}

bool CLocalProgramStore::loadChannel(int prog, int ch, OutputChannelRecord &channel) const
{
    if (!isValidProgram(prog) || !ChannelIndex::isValid(ch))
        return false;
    namespace PL = ParameterLimits;
    // Needs no initial values: the indexes are checked, so the two record() calls fill all 32
    // bytes. Joining them first lets band 2 be read in one piece.
    std::uint8_t bands[2 * RecordSize];
    record(prog, 4 * ch, bands);
    record(prog, 4 * ch + 1, bands + RecordSize);
    // Records may come from a file: keep every value in its range.
    for (int b = 0; b < StoredBands; ++b) {
        const std::uint8_t *p = bands + b * BandBytes;
        channel.peqFreq[b] = PL::clampFrequency(halves(p));
        channel.peqGain[b] = PL::clampGain(halves(p + 2));
        channel.peqQ[b] = std::uint8_t(PL::clampQ(p[4]));
        channel.peqType[b] = p[5] & 0x0F;
        channel.peqBypass[b] = (p[5] & 0x10) ? 1 : 0;
    }

    std::uint8_t settings[RecordSize];
    record(prog, 4 * ch + 2, settings);
    channel.level = settings[LevelAt];
    channel.settingH = settings[SettingHAt];
    channel.settingI = std::uint32_t(halves(settings + SettingIAt));
    channel.highPassFreq = PL::clampFrequency(halves(settings + HighPassFreqAt));
    channel.highPassType = settings[HighPassTypeAt];
    channel.lowPassFreq = PL::clampFrequency(halves(settings + LowPassFreqAt));
    channel.lowPassType = settings[LowPassTypeAt];
    for (int i = 0; i < 6; ++i)
        channel.*SettingsAToF[i] = settings[SettingsAToFAt + i];

    channel.settingG = recordByte(prog, 4 * ch + 3, SettingGAt);
    return true;
}

void CLocalProgramStore::attachFile(std::FILE *file)
{
    // Attaching the same handle again must do nothing, or closeFile would close the handle about
    // to be kept. A null file just closes the current one.
    if (file == m_file)
        return;
    closeFile();
    m_file = file;
}

void CLocalProgramStore::closeFile()
{
    if (m_file) {
        std::fclose(m_file);
        // Cleared so that a later close or the destructor does not close the handle twice.
        m_file = nullptr;
    }
}

bool CLocalProgramStore::writeRecordToFile(int prog, int rec)
{
    const std::uint8_t *data = recordData(prog, rec);
    if (!m_file || !data)
        return false;
    // ftell gives -1 on failure, in which case the position is not restored below.
    const long start = std::ftell(m_file);
    if (std::fwrite(data, 1, RecordSize, m_file) != std::size_t(RecordSize)) {
        // Leave the file where the failed record began.
        if (start >= 0)
            std::fseek(m_file, start, SEEK_SET);
        return false;
    }
    return true;
}

bool CLocalProgramStore::readRecordFromFile(int prog, int rec)
{
    if (!m_file || !recordData(prog, rec))
        return false;
    const long start = std::ftell(m_file);
    // Read into a buffer first, so a short read leaves the stored record whole.
    std::uint8_t buffer[RecordSize];
    if (std::fread(buffer, 1, RecordSize, m_file) != std::size_t(RecordSize)) {
        // Clears the end-of-file and error marks, so they do not linger into a later read.
        std::clearerr(m_file);
        if (start >= 0)
            std::fseek(m_file, start, SEEK_SET);
        return false;
    }
    return setRecord(prog, rec, buffer);
}

bool CLocalProgramStore::writeProgramToFile(int prog)
{
    if (!m_file || !isValidProgram(prog))
        return false;
    // A program is 26 * 16 = 416 bytes in record order. The first failure ends the loop, with
    // earlier records already in the file.
    for (int rec = 0; rec < RecordCount; ++rec)
        if (!writeRecordToFile(prog, rec))
            return false;
    return true;
}

bool CLocalProgramStore::readProgramFromFile(int prog)
{
    if (!m_file || !isValidProgram(prog))
        return false;
    // Not all or nothing: if record 10 fails, records 0 to 9 are new and the rest old.
    for (int rec = 0; rec < RecordCount; ++rec)
        if (!readRecordFromFile(prog, rec))
            return false;
    return true;
}

bool CLocalProgramStore::writeAllProgramsToFile()
{
    // Sixteen programs make 16 * 416 = 6656 bytes, starting wherever the file stands, as nothing
    // rewinds it here.
    for (int prog = FileFirstProgram; prog <= FileLastProgram; ++prog)
        if (!writeProgramToFile(prog))
            return false;
    return true;
}

bool CLocalProgramStore::readAllProgramsFromFile()
{
    // Must start at the position where program 1 was written, since the file's bytes are taken in
    // order with no program numbers to check.
    for (int prog = FileFirstProgram; prog <= FileLastProgram; ++prog)
        if (!readProgramFromFile(prog))
            return false;
    return true;
}
