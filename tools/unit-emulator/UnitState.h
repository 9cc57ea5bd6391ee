#pragma once
// The unit's memory and how it answers each command. Not thread-safe: the
// emulator serialises access.
#include "DefaultContent.h"

#include <array>
#include <map>
#include <string>

namespace unitemu {

class UnitState {
public:
    UnitState();

    // Carries out a request. Returns false when the unit gives no answer
    // (a command it does not know, or data too short for the command);
    // otherwise replyData holds exactly the bytes the editor expects back.
    bool handle(std::uint8_t command, const Bytes &data, Bytes &replyData);
    // Reply data bytes the command's answer carries; -1 for unknown commands.
    static int replyLength(std::uint8_t command);

    Bytes status;                    // 64 status bytes; 0 and 1 are the lock flags, 6 the version
    Bytes setup;                     // 33 bytes
    Bytes ir;                        // 58 bytes
    Bytes rs232;                     // 64 bytes
    Bytes aux;                       // 64 bytes
    Bytes inputInfo;                 // 8 bytes (command 0x14)
    Bytes logo;                      // 576 bytes
    Bytes block20;                   // last data of command 0x13
    std::array<Bytes, kProgramCount + 1> programs;  // [0] is the program playing now
    std::array<Bytes, kProgramCount + 1> names;     // 15 bytes each
    std::array<bool, kProgramCount + 1> used{};
    Bytes password;                  // 4 bytes, blank-padded
    std::map<int, std::uint8_t> parameters; // (command << 8 | id) -> last value written

private:
    struct Command;
    static const Command *find(std::uint8_t command);

    void status00(const Bytes &in, Bytes &out);
    void connect(const Bytes &in, Bytes &out);
    void lock(const Bytes &in, Bytes &out);
    void logoBlock(const Bytes &in, Bytes &out);
    void storeBlock20(const Bytes &in, Bytes &out);
    void readInputInfo(const Bytes &in, Bytes &out);
    void eqSwitch(const Bytes &in, Bytes &out);
    void parameter(const Bytes &in, Bytes &out);
    void effectParams(const Bytes &in, Bytes &out);
    void setupByte(const Bytes &in, Bytes &out);
    void writeSetup(const Bytes &in, Bytes &out);
    void readSetup(const Bytes &in, Bytes &out);
    void writeIr(const Bytes &in, Bytes &out);
    void readIr(const Bytes &in, Bytes &out);
    void writeRs232(const Bytes &in, Bytes &out);
    void readRs232(const Bytes &in, Bytes &out);
    void auxParam(const Bytes &in, Bytes &out);
    void readAux(const Bytes &in, Bytes &out);
    void writeChunk(const Bytes &in, Bytes &out);
    void readChunk(const Bytes &in, Bytes &out);
    void storeProgram(const Bytes &in, Bytes &out);
    void recallProgram(const Bytes &in, Bytes &out);
    void deleteProgram(const Bytes &in, Bytes &out);
    void readEntry(const Bytes &in, Bytes &out);
    void acknowledge(const Bytes &in, Bytes &out);

    std::uint8_t lastCommand_ = 0;
};

} // namespace unitemu
