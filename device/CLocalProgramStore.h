#pragma once

#include <cstdint>
#include <cstdio>

struct OutputChannelRecord;

// The model's own small program store: 18 programs of 26 records of 16 bytes,
// and the record file they move to and from through a C file handle.
//
// Record layout of one program (values wider than 7 bits are two 7-bit
// halves, high half first):
//   4ch, 4ch+1  the PEQ bands 0 to 4 of output ch, 6 bytes each: frequency
//               (halves), gain (halves), Q, type + 16 when bypassed
//   4ch+2       level, H, I (halves), high-pass frequency (halves) and type,
//               low-pass frequency (halves) and type, settings A to F
//   4ch+3       setting G
//   24          the program name
//   25          link mode, partner map, used mark, input link
//
// Not thread-safe by itself: the owning model's lock guards it.
class CLocalProgramStore
{
public:
    static constexpr int ProgramCount = 18;
    static constexpr int RecordCount = 26;
    static constexpr int RecordSize = 16;
    static constexpr int ProgramSize = RecordCount * RecordSize;
    static constexpr int NameRecord = 24;
    static constexpr int InfoRecord = 25;
    static constexpr int StoredBands = 5;
    // The all-programs file holds programs 1 to 16.
    static constexpr int FileFirstProgram = 1;
    static constexpr int FileLastProgram = 16;

    // Bytes of the info record.
    static constexpr int LinkModeByte = 2;
    static constexpr int PartnerMapByte = 3;
    static constexpr int UsedMarkByte = 4;
    static constexpr int InputLinkByte = 5;
    static constexpr std::uint8_t UsedMark = 90; // 'Z'

    CLocalProgramStore() = default;
    ~CLocalProgramStore();
    CLocalProgramStore(const CLocalProgramStore &) = delete;
    CLocalProgramStore &operator=(const CLocalProgramStore &) = delete;

    static constexpr bool isValidProgram(int prog) { return prog >= 0 && prog < ProgramCount; }
    static constexpr bool isValidRecord(int rec) { return rec >= 0 && rec < RecordCount; }

    // Copies one record; out of range: out gets zeros, the store is untouched.
    bool record(int prog, int rec, std::uint8_t *out) const;
    bool setRecord(int prog, int rec, const std::uint8_t *src);
    std::uint8_t recordByte(int prog, int rec, int i) const;
    bool setRecordByte(int prog, int rec, int i, std::uint8_t v);

    // A channel's records from and into an output record (bands 0 to 4,
    // levels, filters and settings; no EQ mode, EQ bypass or GEQ gains).
    bool storeChannel(int prog, int ch, const OutputChannelRecord &channel);
    bool loadChannel(int prog, int ch, OutputChannelRecord &channel) const;

    // The record file. The store owns a handle given to it and closes it.
    void attachFile(std::FILE *file);
    bool hasFile() const { return m_file != nullptr; }
    void closeFile();
    bool writeRecordToFile(int prog, int rec);
    bool readRecordFromFile(int prog, int rec);
    bool writeProgramToFile(int prog);
    bool readProgramFromFile(int prog);
    bool writeAllProgramsToFile();
    bool readAllProgramsFromFile();

    static void putHalves(std::uint8_t *dst, int v);
    static int halves(const std::uint8_t *src);

private:
    std::uint8_t *recordData(int prog, int rec);
    const std::uint8_t *recordData(int prog, int rec) const;

    std::uint8_t m_records[ProgramCount][RecordCount][RecordSize] = {};
    std::FILE *m_file = nullptr;
};
