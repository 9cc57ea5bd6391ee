/*
 * Describes the unit's command protocol as two constant tables, one for what is sent and one for
 * what a reply leads to, with the lookups that read them. A Send value picks its send row by
 * position; that row's command can then be looked up in the reply table by a linear search, which
 * may find nothing. dataLength turns a send row's layout into a byte count. Nothing here changes
 * at run time, so the returned pointers and references stay valid while the program runs. Reply
 * sizes appear in both tables and have to be kept in step.
 */
#include "ProtocolCommandTable.h"

#include "RefreshCode.h"

namespace ProtocolTable {
namespace {

namespace C = ProtocolCommand;


// Shorthands for the layouts.
constexpr Segment arg(int n) { return {Field::Arg, std::uint8_t(n)}; }
// Counts 16-bit values, not bytes: word(1) takes two bytes in dataLength.
constexpr Segment word(int n) { return {Field::Word, std::uint8_t(n)}; }
// The count is cast to one byte here and in the other counting helpers, so n must stay within 0 to
// 255; 256 would wrap to 0.
constexpr Segment block(int n) { return {Field::Block, std::uint8_t(n)}; }
// Makes up a fixed size after a shorter block: the IrTableWrite row has a block of
// IrTableSentBytes and fills the difference, so its data comes to IrTableBytes in total.
constexpr Segment fill(int n) { return {Field::Fill, std::uint8_t(n)}; }
constexpr Segment zero(int n) { return {Field::Zero, std::uint8_t(n)}; }
// The second member holds the byte's value here, not a count: id(19) is one byte. Such a leading
// byte lets several rows share a command, as MicHighPass and MicLowPass both use EffectParam and
// differ in 2 and 3.
constexpr Segment id(int v) { return {Field::Const, std::uint8_t(v)}; }
// Has no length of its own, hence the 0; dataLength adds the caller's rawLength in its place.
constexpr Segment rest() { return {Field::Rest, 0}; }

constexpr Online R = Online::Required;
// Used by Handshake, Connect, Disconnect and Cmd05. Connect belongs here because its own reply row
// carries Store::GoOnline, so it cannot depend on being online already.
constexpr Online A = Online::Always;

// Sets the last two members to -1 and 0. The SetupByte row needs 4 and 300 there and is therefore
// written out in full. Wait and tries belong to the row, not to the command: EffectParam has 150
// and 1, while MicHighPass sends the same command with 100 and 2.
#define ROW(send, cmd, sender, layout, reply, wait, tries, online) \
    {Send::send, cmd, sender, layout, reply, wait, tries, online, -1, 0}
// Commas inside a bare brace list would split it into several ROW arguments. The parentheses of L
// keep the list together until it expands to braces.
#define L(...) {__VA_ARGS__}

// In the order of the Send enumeration (checked by sendRow).
const SendRow sendTable[] = {
    ROW(Query00, C::Query00, "sendQuery00", L(), 15, 100, 2, R),
    ROW(Handshake, C::Handshake, "sendHandshake", L(), 0, 120, 1, A),
    ROW(Connect, C::Connect, "sendConnect", L(), 8, 300, 1, A),
    ROW(Disconnect, C::Disconnect, "sendDisconnect", L(), 0, 100, 2, A),
    ROW(Cmd05, C::Cmd05, "sendCmd05", L(), 0, 120, 1, A),
    ROW(SystemPassword, C::SystemPassword, "sendSystemPassword", L(block(6)), 0, 300, 2, R),
    ROW(LogoBlock, C::LogoBlock, "sendLogoBlock", L(arg(1), block(64)), 1, 200, 2, R),
    ROW(Block20, C::Block20, "sendBlock20", L(block(20)), 0, 200, 2, R),
    ROW(InputInfo, C::InputInfo, "readInputInfo", L(), 8, 100, 2, R),
    ROW(PeqBand, C::PeqBand, "sendPeqBand", L(arg(2), block(6)), 0, 200, 2, R),
    ROW(EqSwitch, C::EqSwitch, "setEqSwitch", L(arg(3)), 1, 300, 2, R),
    ROW(GeqGain, C::GeqGain, "sendGeqGain", L(arg(2), word(1), zero(1)), 0, 100, 2, R),
    ROW(CompressorOn, C::CompressorOn, "sendCompressorOn", L(arg(2)), 0, 100, 2, R),
    ROW(CompressorThreshold, C::CompressorThreshold, "sendCompressorThreshold", L(arg(2)), 0, 100, 2, R),
    ROW(CompressorRatio, C::CompressorRatio, "sendCompressorRatio", L(arg(2)), 0, 100, 2, R),
    ROW(Group29, C::Group29, "sendGroup29Param", L(arg(2)), 0, 100, 2, R),
    ROW(Group2A, C::Group2A, "sendGroup2AParam", L(arg(2)), 0, 100, 2, R),
    ROW(Group2D, C::Group2D, "sendGroup2DParam", L(arg(2)), 0, 100, 2, R),
    ROW(Group2E, C::Group2E, "sendGroup2EParam", L(arg(2)), 0, 100, 2, R),
    ROW(Group30, C::Group30, "sendGroup30Param", L(arg(2)), 0, 100, 2, R),
    ROW(Group31, C::Group31, "sendGroup31Param", L(arg(2)), 0, 100, 2, R),
    ROW(Group32, C::Group32, "sendGroup32Param", L(arg(2)), 0, 100, 2, R),
    ROW(Group33, C::Group33, "sendGroup33Param", L(arg(2)), 0, 100, 2, R),
    ROW(Group34, C::Group34, "sendGroup34Param", L(arg(2)), 0, 100, 2, R),
    ROW(EffectParam, C::EffectParam, "sendEffectParam", L(arg(2)), 0, 150, 1, R),
    ROW(EffectParams, C::EffectParams, "readEffectParams", L(), 39, 100, 2, R),
    ROW(MainParam, C::MainParam, "sendMainParam", L(arg(2)), 0, 100, 2, R),
    ROW(Group80, C::Group80, "sendGroup80Param", L(arg(2)), 0, 100, 2, R),
    ROW(SurroundParam, C::SurroundParam, "sendSurroundParam", L(arg(2)), 0, 100, 2, R),
    ROW(SubParam, C::SubParam, "sendSubParam", L(arg(2)), 0, 100, 2, R),
    ROW(CenterParam, C::CenterParam, "sendCenterParam", L(arg(2)), 0, 100, 2, R),
    ROW(ModeParam, C::ModeParam, "sendModeParam", L(arg(2)), 0, 100, 1, R),
    {Send::SetupByte, C::SetupByte, "setSetupByte", L(arg(2)), 0, 100, 2, R, 4, 300},
    ROW(SetupBlockWrite, C::SetupBlockWrite, "setSetupBlock", L(block(SetupBlockBytes)), 0, 500, 2, R),
    ROW(SetupBlockRead, C::SetupBlockRead, "readSetupBlock", L(), SetupBlockBytes, 300, 2, R),
    ROW(IrTableWrite, C::IrTableWrite, "setIrKeyTable", L(block(IrTableSentBytes), fill(IrTableBytes - IrTableSentBytes)), 0, 100, 2, R),
    ROW(IrTableRead, C::IrTableRead, "readIrKeyTable", L(), IrTableBytes, 300, 2, R),
    ROW(Rs232TableWrite, C::Rs232TableWrite, "setRs232Table", L(block(Rs232TableBytes)), 0, 500, 2, R),
    ROW(Rs232TableRead, C::Rs232TableRead, "readRs232Table", L(), Rs232TableBytes, 300, 2, R),
    ROW(AuxParam, C::AuxParam, "sendAuxParam", L(arg(2)), 1, 200, 2, R),
    ROW(AuxBlockRead, C::AuxBlockRead, "readAuxBlock", L(), AuxBlockBytes, 500, 2, R),
    ROW(ProgramChunkWrite, C::ProgramChunkWrite, "writeProgramChunk", L(arg(2), block(ChunkBytes)), 0, 200, 2, R),
    ROW(ProgramChunkRead, C::ProgramChunkRead, "readProgramFromDevice", L(arg(2)), 2 + ChunkBytes, 200, 2, R),
    ROW(ProgramStore, C::ProgramStore, "storeProgramOnDevice", L(arg(1), block(15)), 0, 200, 2, R),
    ROW(ProgramRecall, C::ProgramRecall, "recallProgramOnDevice", L(arg(1)), 0, 3500, 2, R),
    ROW(ProgramDelete, C::ProgramDelete, "deleteProgramOnDevice", L(arg(1)), 0, 210, 2, R),
    ROW(Block13, C::Block13, "sendBlock13", L(arg(1), block(12)), 0, 100, 2, R),
    ROW(ProgramEntryRead, C::ProgramEntryRead, "readProgramEntry", L(arg(1)), EntryBytes, 100, 2, R),
    ROW(Raw, 0, "sendRaw", L(rest()), 0, 200, 2, R),
    ROW(MicHighPass, C::EffectParam, "setHighPassFreq", L(id(2), arg(1)), 0, 100, 2, R),
    ROW(MicLowPass, C::EffectParam, "setLowPassFreq", L(id(3), arg(1)), 0, 100, 2, R),
    ROW(MusicHighPass, C::MainParam, "setHighPassFreq", L(id(1), arg(1)), 0, 100, 2, R),
    ROW(MusicLowPass, C::MainParam, "setLowPassFreq", L(id(2), arg(1)), 0, 100, 2, R),
    ROW(SubHighPass, C::SubParam, "setHighPassFreq", L(id(5), word(1), arg(1)), 0, 100, 2, R),
    ROW(SubLowPass, C::SubParam, "setLowPassFreq", L(id(6), word(1), arg(1)), 0, 100, 2, R),
    ROW(CentreHighPass, C::CenterParam, "setHighPassFreq", L(id(5), arg(1)), 0, 100, 2, R),
    ROW(CentreLowPass, C::CenterParam, "setLowPassFreq", L(id(6), arg(1)), 0, 100, 2, R),
    ROW(SurroundHighPass, C::EffectParam, "setHighPassFreq", L(id(19), arg(1)), 0, 100, 2, R),
    ROW(SurroundLowPass, C::EffectParam, "setLowPassFreq", L(id(20), arg(1)), 0, 100, 2, R),
};

#undef ROW
#undef L

// A Send value added without a row, or a row without a value, stops the build. Only the counts are
// compared, so a new row must also go in at the position of its Send value.
static_assert(sizeof(sendTable) / sizeof(sendTable[0]) == int(Send::Count),
              "one send row per Send value");

constexpr When Cpl = When::Complete;
// Only the Disconnect row uses this; the other reply rows use Cpl.
constexpr When Any = When::Always;
// Fills the refresh column of rows that name no RefreshCode.
constexpr int NoRefresh = -1;

// One row per command, since replyRow stops at the first match and a second row would never be
// found. The two max columns hold the highest index, not a count, hence LogoBlocks - 1 and
// ChunksPerProgram - 1. The leading 2 in the ProgramChunkRead size covers r[0] and r[1], the
// program and chunk numbers, and is repeated in its send row.
const ReplyRow replyTable[] = {
    // command, reply bytes read, r[0] max, r[1] max, always, when, first, mark, store, refresh, args, last[, echoed[, named]]
    {C::Handshake, 0, -1, -1, Text::None, Cpl, Text::SendOk, false, Store::None, RefreshCode::SearchAnswered, RefreshArgs::Zero, Text::None, 0},
    {C::Cmd05, 0, -1, -1, Text::None, Cpl, Text::SendOk, false, Store::None, RefreshCode::SearchAnswered, RefreshArgs::Zero, Text::None, 0},
    {C::Connect, StatusConnectBytes, -1, -1, Text::None, Cpl, Text::Connected, false, Store::GoOnline, RefreshCode::Connected, RefreshArgs::Zero, Text::None, 0},
    {C::Disconnect, 0, -1, -1, Text::None, Any, Text::None, false, Store::GoOffline, NoRefresh, RefreshArgs::Zero, Text::Disconnect, 0},
    {C::SystemPassword, 0, -1, -1, Text::Busy, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0},
    {C::Block20, 0, -1, -1, Text::Busy, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0},
    {C::ProgramRecall, 0, -1, -1, Text::Busy, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0},
    {C::LogoBlock, 1, LogoBlocks - 1, -1, Text::None, Cpl, Text::None, false, Store::None, RefreshCode::LogoBlockWritten, RefreshArgs::R0, Text::None, 0},
    {C::InputInfo, InputInfoBytes, -1, -1, Text::None, Cpl, Text::None, false, Store::InputInfo, RefreshCode::InputInfo, RefreshArgs::Zero, Text::SendOk, 0},
    {C::EffectParams, StatusEntryLast - StatusEntryFirst + 1, -1, -1, Text::None, Cpl, Text::None, true, Store::StatusEntries, RefreshCode::StatusRead, RefreshArgs::Zero, Text::None, 0},
    {C::SetupBlockWrite, 0, -1, -1, Text::None, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::SendOk, 0},
    // The tables' writes and a program's delete and store store nothing;
    // their answer only tells the flow that the unit took them.
    {C::IrTableWrite, 0, -1, -1, Text::None, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0},
    {C::Rs232TableWrite, 0, -1, -1, Text::None, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0},
    {C::ProgramDelete, 0, -1, -1, Text::None, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0, 1},
    {C::ProgramStore, 0, -1, -1, Text::None, Cpl, Text::None, false, Store::None, NoRefresh, RefreshArgs::Zero, Text::None, 0, 1},
    {C::SetupBlockRead, SetupBlockBytes, -1, -1, Text::None, Cpl, Text::None, true, Store::SetupBlock, RefreshCode::SetupBlockRead, RefreshArgs::Zero, Text::SendOk, 0},
    {C::IrTableRead, IrTableBytes, -1, -1, Text::Busy, Cpl, Text::None, true, Store::IrTable, RefreshCode::IrTableRead, RefreshArgs::Zero, Text::SendOk, 0},
    {C::Rs232TableRead, Rs232TableBytes, -1, -1, Text::None, Cpl, Text::None, true, Store::Rs232Table, RefreshCode::Rs232TableRead, RefreshArgs::Zero, Text::SendOk, 0},
    {C::AuxBlockRead, AuxBlockBytes, -1, -1, Text::None, Cpl, Text::None, true, Store::AuxBlock, RefreshCode::AuxBlockRead, RefreshArgs::Zero, Text::SendOk, 0},
    {C::ProgramChunkWrite, 0, -1, -1, Text::None, Cpl, Text::None, false, Store::None, RefreshCode::ProgramChunkWritten, RefreshArgs::Zero, Text::None, 0, 2},
    {C::ProgramChunkRead, 2 + ChunkBytes, MaxProgram, ChunksPerProgram - 1, Text::None, Cpl, Text::None, false, Store::ProgramChunk, RefreshCode::ProgramChunkRead, RefreshArgs::R0R1, Text::None, 2},
    {C::ProgramEntryRead, EntryBytes, MaxEntry, -1, Text::None, Cpl, Text::None, true, Store::ProgramEntry, RefreshCode::ProgramEntryRead, RefreshArgs::R0, Text::None, 1},
};

// Taken from the array itself, so a new reply row is counted without further edits.
constexpr int replyCount = int(sizeof(replyTable) / sizeof(replyTable[0]));

} // namespace

// The enum value is the array index, so send must be a real row's value; Send::Count is already
// one past the end.
const SendRow &sendRow(Send send)
{
    return sendTable[int(send)];
}

// Finds the row by command byte. Several send rows can share one command, so they also share its
// reply row, if there is one.
const ReplyRow *replyRow(std::uint8_t command)
{
    for (const ReplyRow &row : replyTable)
        if (row.command == command)
            return &row;
    // An ordinary result, not an error: PeqBand, for example, is sent but has no reply row.
    // Callers must test for null before using the row.
    return nullptr;
}

const SendRow *sendRows() { return sendTable; }
// Equals the array's length because of the static_assert above, so it is the right bound for
// walking sendRows().
int sendRowCount() { return int(Send::Count); }
const ReplyRow *replyRows() { return replyTable; }
int replyRowCount() { return replyCount; }

// Adds up the data bytes that a row's layout describes. GeqGain has arg(2), word(1) and zero(1),
// giving 2 + 2 + 1 = 5; an empty layout gives 0. rawLength matters only for a layout with rest(),
// such as Raw, and is added unchecked.
int dataLength(const SendRow &row, int rawLength)
{
    int n = 0;
    for (const Segment &s : row.layout) {
        switch (s.field) {
        // End closes the layout early, so segments after it add nothing.
        case Field::End: return n;
        // Adds 1 and leaves s.count alone, because for Const that member is the byte's value.
        // SubHighPass, with id(5), word(1) and arg(1), comes to 1 + 2 + 1 = 4; adding the value
        // would give 8.
        case Field::Const: n += 1; break;
        case Field::Arg:
        case Field::Block:
        case Field::Fill:
        case Field::Zero: n += s.count; break;
        case Field::Word: n += 2 * s.count; break;
        case Field::Rest: n += rawLength; break;
        }
    }
    // Reached when the layout runs out of segments without an End.
    return n;
}

} // namespace ProtocolTable
