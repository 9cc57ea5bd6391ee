#pragma once

// The command codes of a refresh broadcast. Codes raised by replies carry the
// number of the protocol command answered; the rest are the program's own.
namespace RefreshCode {
enum : int {
    StartUp = 0,
    SearchAnswered = 1,        // reply to 0x01 or 0x05
    Connected = 2,             // reply to the connect request 0x02
    SearchAnsweredAlt = 5,     // handled like 1, never raised
    LogoBlockWritten = 18,     // 0x12; arg1 = block index echoed
    InputInfo = 20,            // 0x14
    BandReload = 33,           // never raised
    GeqCurve = 34,             // never raised
    StatusRead = 65,           // 0x41
    SetupBlockRead = 211,      // 0xD3
    IrTableRead = 213,         // 0xD5
    Rs232TableRead = 215,      // 0xD7
    AuxBlockRead = 219,        // 0xDB
    CurrentChannel = 224,      // arg1 = channel
    ProgramImageLoaded = 225,
    SetupValueChanged = 226,   // arg1 = value, arg2 = which limit
    ProgramImageInvalid = 227, // arg1 = byte 510, arg2 = byte 511
    ShowDevicePage = 228,      // arg1: 0 setup page, 1 program page, 2 system setup page
    BandData = 229,
    HighPassFreq = 230,        // arg1 = channel
    HighPassType = 231,
    LowPassFreq = 232,
    LowPassType = 233,
    PageGroup = 234,           // arg1 = page group
    ChannelPage = 235,         // arg1 = channel page
    CurveData = 236,
    ProgramChunkWritten = 240, // 0xF0
    ProgramChunkRead = 241,    // 0xF1; arg1 = program, arg2 = chunk
    ProgramEntryRead = 246,    // 0xF6; arg1 = program
    ProgramUnused = 247,       // never raised
    LineLost = 248,            // the session has ended: arg1 a LineLossReason
    QueueLetGo = 249,          // the user's goodbye let go of what was queued
};
}

// Why a session ended by itself (the LineLost refresh's first argument).
namespace LineLossReason {
enum : int {
    PortGone = 0,   // the serial device went away
    UnitSilent = 1, // the port is there, the unit stopped answering
};
}
