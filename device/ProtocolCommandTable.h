#pragma once

#include <cstdint>

// The commands the program sends to the unit, and what it does with their
// replies, kept as data: the device proxy builds every message from a send
// row and handles every finished message from the reply row of its command.
namespace ProtocolCommand {
enum : std::uint8_t {
    Query00 = 0x00,
    Handshake = 0x01,
    Connect = 0x02,
    Disconnect = 0x03,
    Cmd05 = 0x05,
    SystemPassword = 0x10,
    LogoBlock = 0x12,
    Block20 = 0x13,
    InputInfo = 0x14,
    PeqBand = 0x20,
    EqSwitch = 0x21,
    GeqGain = 0x22,
    CompressorOn = 0x28,
    Group29 = 0x29,
    Group2A = 0x2A,
    CompressorThreshold = 0x2B,
    CompressorRatio = 0x2C,
    Group2D = 0x2D,
    Group2E = 0x2E,
    Group30 = 0x30,
    Group31 = 0x31,
    Group32 = 0x32,
    Group33 = 0x33,
    Group34 = 0x34,
    EffectParam = 0x40,
    EffectParams = 0x41,
    MainParam = 0x70,
    Group80 = 0x80,
    SurroundParam = 0x90,
    SubParam = 0xB0,
    CenterParam = 0xC0,
    ModeParam = 0xD0,
    SetupByte = 0xD1,
    SetupBlockWrite = 0xD2,
    SetupBlockRead = 0xD3,
    IrTableWrite = 0xD4,
    IrTableRead = 0xD5,
    Rs232TableWrite = 0xD6,
    Rs232TableRead = 0xD7,
    AuxParam = 0xD9,
    AuxBlockRead = 0xDB,
    ProgramChunkWrite = 0xF0,
    ProgramChunkRead = 0xF1,
    ProgramStore = 0xF2,
    ProgramRecall = 0xF3,
    ProgramDelete = 0xF4,
    Block13 = 0xF5,
    ProgramEntryRead = 0xF6,
};
}

namespace ProtocolTable {

// One row per way the proxy sends; several rows may share a command byte
// (the filter setters reuse the page commands with their own waits).
enum class Send : std::uint8_t {
    Query00,
    Handshake,
    Connect,
    Disconnect,
    Cmd05,
    SystemPassword,
    LogoBlock,
    Block20,
    InputInfo,
    PeqBand,
    EqSwitch,
    GeqGain,
    CompressorOn,
    CompressorThreshold,
    CompressorRatio,
    Group29,
    Group2A,
    Group2D,
    Group2E,
    Group30,
    Group31,
    Group32,
    Group33,
    Group34,
    EffectParam,
    EffectParams,
    MainParam,
    Group80,
    SurroundParam,
    SubParam,
    CenterParam,
    ModeParam,
    SetupByte,
    SetupBlockWrite,
    SetupBlockRead,
    IrTableWrite,
    IrTableRead,
    Rs232TableWrite,
    Rs232TableRead,
    AuxParam,
    AuxBlockRead,
    ProgramChunkWrite,
    ProgramChunkRead,
    ProgramStore,
    ProgramRecall,
    ProgramDelete,
    Block13,
    ProgramEntryRead,
    Raw,
    MicHighPass,
    MicLowPass,
    MusicHighPass,
    MusicLowPass,
    SubHighPass,
    SubLowPass,
    CentreHighPass,
    CentreLowPass,
    SurroundHighPass,
    SurroundLowPass,
    Count
};

// How one stretch of the request data is made.
enum class Field : std::uint8_t {
    End,   // no further data
    Const, // one byte: count holds its value
    Arg,   // count bytes, each the low 8 bits of the next integer argument
    Word,  // count integer arguments, each as two bytes, low byte first
    Block, // count bytes copied from the caller's byte block
    Fill,  // count bytes 0xFF
    Zero,  // count bytes 0x00
    Rest,  // the caller's byte block, as long as the caller says (raw sends)
};

struct Segment
{
    Field field = Field::End;
    std::uint8_t count = 0;
};

constexpr int MaxSegments = 4;

enum class Online : std::uint8_t {
    Required, // nothing is sent while the unit is offline
    Always,   // handshake, connect, disconnect: sent whatever the online flag says
};

struct SendRow
{
    Send send;
    std::uint8_t command;
    const char *sender; // the operation that sends it
    Segment layout[MaxSegments];
    std::uint8_t replyLength;
    std::uint16_t waitMs;
    std::uint8_t tries;
    Online online;
    // The wait becomes slowWaitMs when the first argument equals slowArg
    // (the setup byte that makes the unit rework its outputs); -1: never.
    std::int16_t slowArg;
    std::uint16_t slowWaitMs;
};

// What the reply handler writes into the model.
enum class Store : std::uint8_t {
    None,
    GoOnline,      // online; status entries 0..6 and 60 from the reply
    GoOffline,
    InputInfo,     // input info bytes 0..7
    StatusEntries, // status entries 20..58
    SetupBlock,    // setup bytes 0..32
    IrTable,       // 58 table bytes
    Rs232Table,    // 64 table bytes
    AuxBlock,      // aux bytes 0..63
    ProgramChunk,  // program r[0], chunk r[1], 64 bytes from r[2]; held back
                   // until all eight chunks of the program are in, then all
                   // are stored and refreshed in chunk order
    ProgramEntry,  // entry r[0], 17 bytes
};

enum class Text : std::uint8_t {
    None,
    SendOk,     // "Send is OK" with its cycling dots
    Connected,  // the connect answer
    Busy,       // the unit is working on a request
    Disconnect,
};

enum class When : std::uint8_t {
    Complete, // only for a message that got its whole reply
    Always,   // for every finished message
};

enum class RefreshArgs : std::uint8_t {
    Zero,     // (0, 0)
    R0,       // (r[0], 0)
    R0R1,     // (r[0], r[1])
};

// Handling of a finished message, chosen by its request command. In order:
// alwaysText (any message), then, when 'when' allows and the reply is
// acceptable: firstText, the data-received mark, the store, the refresh,
// lastText.
struct ReplyRow
{
    std::uint8_t command;
    // Reply data bytes the handling reads; a request that expects fewer
    // (a raw send of the same command) gets only the texts.
    std::uint8_t replyBytes;
    // Highest r[0] and r[1] the handling accepts where it takes them as
    // indexes; -1: not an index. A reply beyond them is dropped whole.
    std::int16_t r0Max;
    std::int16_t r1Max;
    Text alwaysText;
    When when;
    Text firstText;
    bool markReceived;
    Store store;
    int refresh; // a RefreshCode, or -1
    RefreshArgs refreshArgs;
    Text lastText;
    // Leading reply bytes that must repeat the request's data (the program
    // and chunk a read asked for); a reply naming others is dropped whole.
    std::uint8_t echoedBytes = 0;
    // Leading request bytes that name what a confirmed write is for (the
    // program and chunk of a chunk write): written again for the same thing
    // while the unit has not confirmed it, it listens longer each time.
    std::uint8_t namedBytes = 0;
};

const SendRow &sendRow(Send send);
// The reply handling of a command, or null when its replies are not handled.
const ReplyRow *replyRow(std::uint8_t command);

// Every row, for walks over the table (tests, documentation).
const SendRow *sendRows();
int sendRowCount();
const ReplyRow *replyRows();
int replyRowCount();

// Bytes of request data a row makes (raw sends: rawLength).
int dataLength(const SendRow &row, int rawLength = 0);

// Reply data bytes each store reads; indexes the handler takes from the
// reply itself are checked against these limits before the model is touched.
constexpr int StatusConnectBytes = 8;
constexpr int InputInfoBytes = 8;
constexpr int StatusEntryFirst = 20;
constexpr int StatusEntryLast = 58;
constexpr int SetupBlockBytes = 33;
constexpr int IrTableBytes = 58;
constexpr int Rs232TableBytes = 64;
constexpr int AuxBlockBytes = 64;
constexpr int ChunkBytes = 64;
constexpr int ChunksPerProgram = 8;
constexpr int ProgramBytes = ChunkBytes * ChunksPerProgram;
constexpr int MaxProgram = 57;      // the model keeps copies of programs 0..57
constexpr int EntryBytes = 17;
constexpr int MaxEntry = 50;        // the model's directory holds entries 0..50
constexpr int LogoBlocks = 9;
constexpr int IrTableSentBytes = 53; // the rest of the 58 goes out as 0xFF

} // namespace ProtocolTable
