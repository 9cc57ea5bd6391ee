#pragma once
// The karaoke processor played on a pseudo-terminal, for tests and for running
// the editor without the hardware.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace unitemu {

// Ways the unit can misbehave, switched per command (see setFault):
//  NoReply       the request is logged and not answered.
//  LateReply     the answer is sent replyDelayMs after the request.
//  BadChecksum   the answer's checksum byte is wrong (one more than right, low 7 bits).
//  NoiseBefore   eight noise bytes (no 0x44 among them) go out before the answer.
//  NoiseBetween  the same noise goes out after the answer, so it lies between
//                this answer and the next one.
//  CutReply      the answer is sent without its last byte (the final 0x33).
//  HangUp        the first half of the answer is sent and, once the editor has
//                read it (at most 500 ms), the unit is unplugged: the master is
//                closed (the editor's descriptor reports a hang-up, its reads and
//                writes fail), the link (if any) is removed, answers still queued
//                are lost, and hangUpMs later a fresh pseudo-terminal is opened
//                and the link points at it. Without a link, slavePath() changes.
//  WrongIndex    the numbers an answer echoes are out of range: a chunk read
//                (0xF1) names program + 100 and chunk + 8, an entry read (0xF6)
//                program + 100, a logo acknowledgement (0x12) block + 10. Other
//                answers are unchanged.
//  RepeatReply   the answer goes out again repeatDelayMs after the first.
//  ForeignFirst  a whole answer to another command, with data (the setup
//                block; the RS-232 table when the setup block was asked for),
//                goes out just ahead of the answer.
//  CutThenWhole  the answer is cut after its first four data bytes (its
//                header, command and length already sent), then the whole
//                answer follows.
//  FalseHeader   noise holding a false header for the same command and
//                length goes out ahead of the answer.
//  WrongLength   the answer's length byte is one more than its data (a zero
//                byte is added and the checksum fits), so only the length
//                shows the frame is wrong. No right answer follows.
//  RequestIndex  an answer that echoes what was asked for (0xF1 program and
//                chunk, 0xF6 program) names the next chunk or program instead,
//                in range, with that one's content.
//  Mangle        a whole frame that cannot be stored: as WrongIndex where the
//                answer names what it answers (0xF1, 0xF6, 0x12), else as
//                WrongLength
//  Garble        one bit (of the low seven) of one byte of the answer, drawn
//                at random, is flipped on its way, as line noise does: the
//                frame's markers, length or checksum always show it.
enum class Fault {
    None, NoReply, LateReply, BadChecksum, NoiseBefore, NoiseBetween, CutReply, HangUp, WrongIndex,
    RepeatReply, ForeignFirst, CutThenWhole, FalseHeader, WrongLength, RequestIndex, Garble,
    Mangle
};

struct LoggedFrame {
    double seconds;            // since start(), when the frame's last byte was read
    std::uint8_t command;
    std::vector<std::uint8_t> data;
    bool checksumOk;
};

class UnitEmulator {
public:
    UnitEmulator();
    ~UnitEmulator();
    UnitEmulator(const UnitEmulator &) = delete;
    UnitEmulator &operator=(const UnitEmulator &) = delete;

    // Opens the pseudo-terminal (raw, 38400 8N1), optionally points linkPath
    // at its slave, and serves on a thread of its own. False when already
    // running or when the line or the link could not be set up (see lastError).
    bool start(const std::string &linkPath = {});
    // Closes the master (the unit is unplugged) and removes the link.
    void stop();
    bool isRunning() const;
    std::string slavePath() const;  // the link path when one was given
    std::string ptyPath() const;    // the pseudo-terminal slave itself; empty while unplugged
    std::string lastError() const;

    // Requests received, in order. A request with a wrong checksum is logged
    // with checksumOk false and never answered; bytes outside frames and
    // frames whose end bytes are missing are not logged.
    std::vector<LoggedFrame> frames() const;
    void clearFrames();
    bool waitForFrames(std::size_t count, int timeoutMs) const;
    // Keeps only the latest `limit` requests (0, the default: all). For long
    // runs of the command; waitForFrames counts what is kept.
    void setFrameLogLimit(std::size_t limit);

    // The unit acts on a request whatever the fault; only its answer suffers.
    // Requests with a wrong checksum and commands the unit does not answer
    // do not count. command -1: every command; times -1: until cleared, else the next
    // `times` requests the rule matches. A later rule for the same command
    // replaces an earlier one; a command-specific rule wins over the -1 rule.
    // Fault::None removes the rule(s) for that command.
    void setFault(Fault fault, int command = -1, int times = -1);
    void clearFaults();
    void setReplyDelayMs(int ms);   // LateReply's delay; 1000 ms at start
    // LateReply's delay drawn for each answer between minMs and maxMs.
    void setReplyDelayMs(int minMs, int maxMs);
    // One answer in `oneIn`, drawn at random, is withheld as NoReply would
    // withhold it, whatever the other rules say (0, at start: none).
    void setLostReplies(int oneIn);
    // One answer in `oneIn`, drawn at random, suffers `fault` (BadChecksum,
    // Garble and the like), unless it is lost or another rule gives it a
    // fault; oneIn 0 removes it. Each fault draws on its own.
    void setRandomFault(Fault fault, int oneIn);
    // Seeds the random draws (lost answers, delays); 1 at start.
    void setSeed(unsigned seed);
    void setRepeatDelayMs(int ms);  // RepeatReply's delay; 60 ms at start
    // Entry reads (0xF6) of these programs are answered as WrongIndex
    // answers them (naming program + 100), whatever the other rules say:
    // the unit still talks, but those entries never arrive. An empty list
    // (at start) answers all rightly.
    void setUnreadableEntries(const std::vector<int> &programs);
    // The same for chunk reads (0xF1) of these program * 8 + chunk numbers.
    void setUnreadableChunks(const std::vector<int> &chunks);
    // Requests of these commands are logged and then dropped: the unit
    // neither acts on them nor answers, as one that never took them. An
    // empty list (at start) drops none.
    void setIgnoredCommands(const std::vector<std::uint8_t> &commands);
    // The unit falls silent after answering `requests` more requests (-1: never):
    // it still acts on requests but answers none. With forMs >= 0 it answers
    // again once it has been silent that long, then reporting versionAfter as
    // its software version when that is 0..255.
    void setSilentAfter(int requests, int forMs = -1, int versionAfter = -1);
    // Whether a request arriving now would go unanswered for the silence.
    bool isSilent() const;
    // Paced, the unit takes a request only once its bytes could have crossed
    // a 38400 baud line (10 bits a byte) and sends its answers at that pace;
    // unpaced (at start) bytes move as fast as the pseudo-terminal takes them.
    void setPaced(bool paced);
    void setHangUpMs(int ms);       // how long HangUp keeps the unit unplugged; 300 ms at start
    // While stalled the unit neither reads nor answers; requests wait in the
    // line and are read, logged and answered once the stall ends.
    void setStalled(bool stalled);
    // Answers decided but not yet written to the line (late ones, mostly).
    std::size_t answersWaiting() const;
    // Called on the serving thread with one line per event (for --verbose).
    void setLogger(std::function<void(const std::string &)> logger);

    // The unit's state. Sizes are what the unit keeps: setup block 33 bytes,
    // infrared table 58, RS-232 table 64, aux block 64, logo 576, status 64.
    void setVersion(std::uint8_t v);                 // status byte 6
    void setStatusByte(int index, std::uint8_t v);   // 0 and 1 are the lock flags; 60 the setup page's byte
    std::uint8_t statusByte(int index) const;
    std::vector<std::uint8_t> program(int number) const;   // 512 bytes; 0 is the program playing now, 1..45 stored
    void setProgram(int number, const std::vector<std::uint8_t> &image);
    std::vector<std::uint8_t> programName(int number) const; // 15 bytes
    void setProgramName(int number, const std::vector<std::uint8_t> &name);
    bool programUsed(int number) const;
    std::vector<std::uint8_t> setupBlock() const;
    void setSetupBlock(const std::vector<std::uint8_t> &block);
    std::vector<std::uint8_t> irTable() const;
    void setIrTable(const std::vector<std::uint8_t> &table);
    std::vector<std::uint8_t> rs232Table() const;
    void setRs232Table(const std::vector<std::uint8_t> &table);
    std::vector<std::uint8_t> auxBlock() const;
    void setAuxBlock(const std::vector<std::uint8_t> &block);
    std::vector<std::uint8_t> logo() const;
    std::string password() const;          // the stored lock password, trailing blanks dropped
    void setPassword(const std::string &password);
    // The last value written with a two-byte [id, value] command (0x28..0x34,
    // 0x40, 0x70, 0x80, 0x90, 0xB0, 0xC0, 0xD0); -1 when never written.
    int parameter(std::uint8_t command, std::uint8_t id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace unitemu
