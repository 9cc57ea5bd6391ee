/*
 * Serves a pseudo-terminal as if a unit were attached to it, with faults that can be switched on.
 * One serving thread reads bytes, lets the parser cut them into requests, has the unit state
 * answer them, bends the answers as the fault settings ask, and queues them with a due time until
 * they are written. The public methods run on other threads and share state, log and settings with
 * it under one mutex, while port, parser and queue belong to the serving thread. Starting must
 * prepare those before the thread exists, and stopping must join it before they are closed.
 */
#include "UnitEmulator.h"

#include "FrameCodec.h"
#include "PtyPort.h"
#include "RequestParser.h"
#include "UnitState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace unitemu {

namespace {

using Clock = std::chrono::steady_clock;

// Line noise as a disturbed line delivers it; no 0x44, so it can never pass
// for the start of an answer.
const Bytes kNoise = {0x00, 0xFF, 0x11, 0x13, 0x0A, 0x7E, 0x22, 0x33};
// A frame left unfinished this long is given up: its sender went away (a
// writer pausing mid-frame on a busy machine must not lose its frame).
constexpr auto kPartialFrameTimeout = std::chrono::milliseconds(1000);
// Longest time a write to the line may take, and also the longest wait for a peer to read before a
// hang-up.
constexpr int kWriteTimeoutMs = 500;
// Upper limit for one poll, so the loop comes round to check the unfinished-frame timeout even
// when no byte arrives.
constexpr int kIdlePollMs = 50;
constexpr int kNoPeerPauseMs = 20;

// A command of -1 matches requests that have no rule of their own. A positive times is counted
// down with each use, and a negative one never runs out.
struct FaultRule {
    Fault fault;
    int command;
    int times;
};

// One byte at 38400 baud, 10 bits a byte.
constexpr Clock::duration kByteTime = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000LL * 10 / 38400));

// One queued answer. Because sent counts the bytes already written, byteDue(sent) is the moment
// the next byte may go out. With byteTime zero that is simply due.
struct Outgoing {
    Clock::time_point due;        // when the first byte starts on the line
    Bytes bytes;
    bool hangUpAfter = false;
    std::size_t sent = 0;         // bytes written so far
    Clock::duration byteTime{};   // zero: all at once, else the line's pace

    // When byte i has fully crossed the line.
    Clock::time_point byteDue(std::size_t i) const
    {
        // The + 1 is there because a byte has arrived only when its last bit has. At about 0.26 ms
        // a byte, byte 0 is due 0.26 ms after the start and byte 3 about 1.04 ms after it.
        return due + byteTime * static_cast<Clock::duration::rep>(i + 1);
    }
    Clock::time_point end() const { return bytes.empty() ? due : byteDue(bytes.size() - 1); }
};

// Text for the log, cut after limit bytes: 25 bytes give 24 pairs and then dots.
std::string hex(const Bytes &bytes, std::size_t limit = 24)
{
    std::string out;
    // Two digits, a space and the terminating zero fill the four bytes exactly.
    char b[4];
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(b, sizeof b, "%02X ", bytes[i]);
        out += b;
    }
    if (bytes.size() > limit)
        out += "...";
    return out;
}

// Copies only as far as both reach and never resizes dst, so the blocks of the state keep their
// size. A shorter source leaves the rest of dst as it was.
void fitInto(Bytes &dst, const Bytes &src)
{
    for (std::size_t i = 0; i < dst.size() && i < src.size(); ++i)
        dst[i] = src[i];
}

} // namespace

struct UnitEmulator::Impl {
    // Guards everything below up to the serving thread's own members.
    mutable std::mutex mutex;
    // Signalled for every request put into the log; waitForFrames sleeps on it.
    mutable std::condition_variable frameLogged;
    UnitState state;
    std::vector<LoggedFrame> log;
    // Zero means the log may grow without limit.
    std::size_t logLimit = 0;
    std::vector<FaultRule> rules;
    int replyDelayMs = 1000;
    int replyDelayMaxMs = 1000;
    // Zero turns random loss off; 1 would hit every answer.
    int lostOneIn = 0;
    // Faults drawn at random, each with its share (one answer in n).
    std::vector<std::pair<Fault, int>> randomFaults;
    // Starts from a fixed seed, so the same requests under the same settings draw the same faults
    // in each run. Drawn from only with the mutex held.
    std::mt19937 draws{1};
    int repeatDelayMs = 60;
    // Numbers compared with the first data byte of an F6 request.
    std::vector<int> unreadableEntries;
    // Numbers made of the first two data bytes of an F1 request, as first * 8 + second.
    std::vector<int> unreadableChunks;
    std::vector<std::uint8_t> ignoredCommands;
    // Silence: answers left before it starts (-1: none planned), how long it
    // lasts (-1: for good), the version reported after it, and when it began.
    int answersBeforeSilence = -1;
    int silenceMs = -1;
    int versionAfterSilence = -1;
    bool silent = false;
    Clock::time_point silentSince;
    bool paced = false;
    // How long the line stays away after a hang-up before it is opened again.
    int hangUpMs = 300;
    bool stalled = false;
    // Counts stall changes asked for and those the serving thread has taken
    // up, so a stall is in force, not merely asked for, when setStalled returns.
    std::uint64_t stallAsked = 0;
    std::uint64_t stallSeen = 0;
    std::condition_variable stallTaken;
    std::string linkPath;
    // The pseudo-terminal's own path, kept beside linkPath because a hang-up replaces the terminal
    // while the link name stays the same. Empty while none is open.
    std::string ptyPath;
    std::string error;
    std::function<void(const std::string &)> logger;
    // Zero point for the times in the frame log, set anew by each successful start.
    Clock::time_point origin = Clock::now();

    // Used by the serving thread only (and by start/stop while it is not running).
    PtyPort port;
    RequestParser parser;
    std::deque<Outgoing> outgoing;
    // outgoing's size, for other threads.
    std::atomic<std::size_t> answersWaiting{0};
    // Time of the last read, against which the timeout for an unfinished frame is measured.
    Clock::time_point lastByte;
    Clock::time_point lineIn; // paced: when the bytes read so far have crossed the line
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    // Pipe that ends a poll early: other threads write to index 1 and the serving thread polls
    // index 0. Both are -1 while there is no pipe.
    int wake[2] = {-1, -1};

    void run();
    void readLine();
    void process(const ParsedRequest &request, Clock::time_point when);
    void sendDue();
    void hangUp();
    // Sleeps on the wake-up pipe, so a stop cuts it short.
    bool pauseFor(int ms); // false when stopping
    void wakeUp();
    void note(const std::string &line);
    // Changes the rules, so the caller must hold the mutex.
    Fault takeFault(int command);
};

UnitEmulator::UnitEmulator() : d(new Impl) {}

UnitEmulator::~UnitEmulator() { stop(); }

// Opens the port, places the link if a path is given, and makes the wake-up pipe, each step only
// if the one before it worked. The reason for a failure is left for lastError. A second start
// while running returns false and changes nothing.
bool UnitEmulator::start(const std::string &linkPath)
{
    if (d->running)
        return false;
    std::string error;
    bool ok = d->port.open(error);
    if (ok && !linkPath.empty())
        ok = pointLink(linkPath, d->port.slavePath(), error);
    // Neither end may block: the reader empties the pipe until a read fails, and a writer must not
    // hang on a full one.
    if (ok && pipe2(d->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = "wake-up pipe could not be made";
        // The link was already placed at this point, so it has to be taken back.
        removeLink(linkPath, d->port.slavePath());
        ok = false;
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Stored on success too, which clears the message of an earlier failure.
        d->error = error;
        if (ok) {
            d->linkPath = linkPath;
            d->ptyPath = d->port.slavePath();
            d->origin = Clock::now();
        }
    }
    if (!ok) {
        d->port.close();
        return false;
    }
    // No lock is needed here, as the serving thread that owns these does not exist yet.
    d->parser.reset();
    d->outgoing.clear();
    d->answersWaiting = 0;
    // Must be cleared before the thread starts, or its loop would end at once after an earlier
    // stop.
    d->stopping = false;
    d->running = true;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

void UnitEmulator::stop()
{
    if (!d->running)
        return;
    // Set before the wake-up, so that the thread finds it when its poll returns.
    d->stopping = true;
    d->wakeUp();
    // The port and the pipe are in use until the thread has ended, so they are closed only after
    // this.
    d->thread.join();
    d->port.close();
    ::close(d->wake[0]);
    ::close(d->wake[1]);
    d->wake[0] = d->wake[1] = -1;
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->linkPath.empty())
        removeLink(d->linkPath, d->ptyPath);
    d->ptyPath.clear();
    // Set last, so isRunning stays true until the link has been removed.
    d->running = false;
}

bool UnitEmulator::isRunning() const { return d->running; }

// Gives the link when one was asked for, since that name stays valid when a hang-up brings a
// different terminal.
std::string UnitEmulator::slavePath() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->linkPath.empty() ? d->ptyPath : d->linkPath;
}

std::string UnitEmulator::ptyPath() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->ptyPath;
}

std::string UnitEmulator::lastError() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->error;
}

// Returns a copy, so the caller can go through it while the serving thread adds to the log.
std::vector<LoggedFrame> UnitEmulator::frames() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log;
}

void UnitEmulator::clearFrames()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

void UnitEmulator::setFrameLogLimit(std::size_t limit)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->logLimit = limit;
    // Removes the oldest entries: with 5 logged and a limit of 3, the first two go.
    if (limit && d->log.size() > limit)
        d->log.erase(d->log.begin(), d->log.end() - static_cast<long>(limit));
}

// Compares with the present size of the log, not with frames since the call, so it returns at once
// if enough are there. With a log limit below count it can only time out and return false.
bool UnitEmulator::waitForFrames(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->mutex);
    return d->frameLogged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return d->log.size() >= count; });
}

// Keeps at most one rule per command by removing the old one first. Passing Fault::None or zero
// times therefore just removes the rule.
void UnitEmulator::setFault(Fault fault, int command, int times)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    auto &rules = d->rules;
    rules.erase(std::remove_if(rules.begin(), rules.end(),
                               [&](const FaultRule &r) { return r.command == command; }),
                rules.end());
    if (fault != Fault::None && times != 0)
        rules.push_back({fault, command, times});
}

void UnitEmulator::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->rules.clear();
}

void UnitEmulator::setPaced(bool paced)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->paced = paced;
}

// Takes no lock itself, because the overload it calls does and the mutex cannot be locked twice by
// one thread.
void UnitEmulator::setReplyDelayMs(int ms)
{
    setReplyDelayMs(ms, ms);
}

// Range for late replies; other answers do not use it. Negative values become 0, and a maximum
// below the minimum is raised to it, so 500 and 200 give exactly 500. The uniform draw relies on
// that order.
void UnitEmulator::setReplyDelayMs(int minMs, int maxMs)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->replyDelayMs = std::max(0, minMs);
    d->replyDelayMaxMs = std::max(d->replyDelayMs, maxMs);
}

void UnitEmulator::setLostReplies(int oneIn)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->lostOneIn = std::max(0, oneIn);
}

// Holds one share per fault, so a new call replaces the old share, and a share of 0 or less
// removes it. Fault::None is not stored.
void UnitEmulator::setRandomFault(Fault fault, int oneIn)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    auto &faults = d->randomFaults;
    faults.erase(std::remove_if(faults.begin(), faults.end(), [&](const auto &f) { return f.first == fault; }),
                 faults.end());
    if (fault != Fault::None && oneIn > 0)
        faults.emplace_back(fault, oneIn);
}

void UnitEmulator::setSeed(unsigned seed)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->draws.seed(seed);
}

void UnitEmulator::setUnreadableEntries(const std::vector<int> &programs)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->unreadableEntries = programs;
}

void UnitEmulator::setUnreadableChunks(const std::vector<int> &chunks)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->unreadableChunks = chunks;
}

void UnitEmulator::setIgnoredCommands(const std::vector<std::uint8_t> &commands)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->ignoredCommands = commands;
}

void UnitEmulator::setRepeatDelayMs(int ms)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->repeatDelayMs = std::max(0, ms);
}

// Zero requests start the silence at once, and a negative number plans none. With 3, the third
// answer still goes through and silence begins right after it. A negative forMs makes it last for
// good.
void UnitEmulator::setSilentAfter(int requests, int forMs, int versionAfter)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->answersBeforeSilence = requests;
    d->silenceMs = forMs;
    d->versionAfterSilence = versionAfter;
    d->silent = requests == 0;
    d->silentSince = Clock::now();
}

bool UnitEmulator::isSilent() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Checks the time as well as the flag, because the flag is cleared only when the next good
    // request arrives after the silence has run out.
    return d->silent
           && (d->silenceMs < 0 || Clock::now() - d->silentSince < std::chrono::milliseconds(d->silenceMs));
}

void UnitEmulator::setHangUpMs(int ms)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->hangUpMs = std::max(0, ms);
}

// During a stall the serving thread neither reads requests nor sends queued answers; both go on
// when it ends.
void UnitEmulator::setStalled(bool stalled)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->stalled = stalled;
    // Works as a ticket: if two callers get 1 and 2, a thread that has seen 2 releases both.
    const std::uint64_t asked = ++d->stallAsked;
    // Without a serving thread nobody would take up the change, and the wait would not end. A
    // later start reads the flag by itself.
    if (!d->running)
        return;
    d->wakeUp();
    // The serving thread may be between its stall check and its read: wait
    // until it has seen this change, so no request written after this call
    // is read during a stall.
    d->stallTaken.wait(lock, [&] { return d->stallSeen >= asked; });
}

// Reads the atomic copy of the count, as the queue itself must not be touched from another thread.
// An answer to be repeated counts twice.
std::size_t UnitEmulator::answersWaiting() const
{
    return d->answersWaiting;
}

void UnitEmulator::setLogger(std::function<void(const std::string &)> logger)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->logger = std::move(logger);
}

// The version is byte 6 of the status block.
void UnitEmulator::setVersion(std::uint8_t v) { setStatusByte(6, v); }

void UnitEmulator::setStatusByte(int index, std::uint8_t v)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (index >= 0 && index < static_cast<int>(kStatusSize))
        d->state.status[static_cast<std::size_t>(index)] = v;
}

std::uint8_t UnitEmulator::statusByte(int index) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (index < 0 || index >= static_cast<int>(kStatusSize))
        return 0;
    return d->state.status[static_cast<std::size_t>(index)];
}

std::vector<std::uint8_t> UnitEmulator::program(int number) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Numbers run from 0 to kProgramCount inclusive, so this is not an off-by-one; the same range
    // holds for the names and the used flags.
    if (number < 0 || number > kProgramCount)
        return {};
    return d->state.programs[static_cast<std::size_t>(number)];
}

// An image shorter than the stored one overwrites only its beginning.
void UnitEmulator::setProgram(int number, const std::vector<std::uint8_t> &image)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (number < 0 || number > kProgramCount)
        return;
    const auto p = static_cast<std::size_t>(number);
    fitInto(d->state.programs[p], image);
    // Follows the first byte of the stored program, where 1 means used, so flag and contents agree
    // even after an empty image.
    d->state.used[p] = d->state.programs[p][0] == 1;
}

std::vector<std::uint8_t> UnitEmulator::programName(int number) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (number < 0 || number > kProgramCount)
        return {};
    return d->state.names[static_cast<std::size_t>(number)];
}

void UnitEmulator::setProgramName(int number, const std::vector<std::uint8_t> &name)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (number < 0 || number > kProgramCount)
        return;
    // Begins from blanks rather than the old name, so a shorter name leaves no rest of the
    // previous one. Anything beyond kNameSize is cut off.
    Bytes padded(kNameSize, ' ');
    fitInto(padded, name);
    d->state.names[static_cast<std::size_t>(number)] = padded;
}

bool UnitEmulator::programUsed(int number) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return number >= 0 && number <= kProgramCount && d->state.used[static_cast<std::size_t>(number)];
}

std::vector<std::uint8_t> UnitEmulator::setupBlock() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->state.setup;
}

void UnitEmulator::setSetupBlock(const std::vector<std::uint8_t> &block)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    fitInto(d->state.setup, block);
}

std::vector<std::uint8_t> UnitEmulator::irTable() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->state.ir;
}

void UnitEmulator::setIrTable(const std::vector<std::uint8_t> &table)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    fitInto(d->state.ir, table);
}

std::vector<std::uint8_t> UnitEmulator::rs232Table() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->state.rs232;
}

void UnitEmulator::setRs232Table(const std::vector<std::uint8_t> &table)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    fitInto(d->state.rs232, table);
}

std::vector<std::uint8_t> UnitEmulator::auxBlock() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->state.aux;
}

void UnitEmulator::setAuxBlock(const std::vector<std::uint8_t> &block)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    fitInto(d->state.aux, block);
}

std::vector<std::uint8_t> UnitEmulator::logo() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->state.logo;
}

// Strips the blanks that setPassword pads with: "AB" is stored as four bytes and comes back as
// "AB".
std::string UnitEmulator::password() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    std::string text(d->state.password.begin(), d->state.password.end());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void UnitEmulator::setPassword(const std::string &password)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    Bytes padded(4, ' ');
    fitInto(padded, Bytes(password.begin(), password.end()));
    d->state.password = padded;
}

// Looks up command and id packed into one key, so command 0x12 with id 0x03 is 0x1203. Returns -1
// when nothing is stored, which no byte value can be mistaken for.
int UnitEmulator::parameter(std::uint8_t command, std::uint8_t id) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    const auto it = d->state.parameters.find((command << 8) | id);
    return it == d->state.parameters.end() ? -1 : it->second;
}

// ---- serving thread ----

void UnitEmulator::Impl::wakeUp()
{
    if (wake[1] >= 0) {
        const char c = 1;
        // The result does not matter: if the pipe is full, the bytes in it already wake the
        // reader.
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &c, 1);
    }
}

// Copies the logger under the lock but calls it after releasing, so a logger may use methods that
// lock the mutex. For the same reason this must not be called with the mutex held.
void UnitEmulator::Impl::note(const std::string &line)
{
    std::function<void(const std::string &)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex);
        sink = logger;
    }
    if (sink)
        sink(line);
}

// Returns true once the time is up. A wake-up for another reason, such as a stall change, only
// empties the pipe, and the rest of the time is then worked out afresh.
bool UnitEmulator::Impl::pauseFor(int ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!stopping) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return true;
        pollfd p{wake[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) > 0) {
            char sink[64];
            while (::read(wake[0], sink, sizeof sink) > 0) {
            }
        }
    }
    return false;
}

Fault UnitEmulator::Impl::takeFault(int command)
{
    auto pick = [&](int c) {
        return std::find_if(rules.begin(), rules.end(), [&](const FaultRule &r) { return r.command == c; });
    };
    // A rule for this very command wins over the one for -1.
    auto it = pick(command);
    if (it == rules.end())
        it = pick(-1);
    if (it == rules.end())
        return Fault::None;
    const Fault fault = it->fault;
    // With times 2 the rule serves two answers and is erased on the second. The fault was copied
    // before, as erasing makes the iterator invalid.
    if (it->times > 0 && --it->times == 0)
        rules.erase(it);
    return fault;
}

// Each round takes up the settings, waits for a byte, a wake-up or the next due answer, handles
// what was read, and then sends what is due.
void UnitEmulator::Impl::run()
{
    std::uint8_t buffer[1024];
    while (!stopping) {
        bool stalledNow;
        bool pacedNow;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stalledNow = stalled;
            pacedNow = paced;
            // Taken in the same locked block as the stall flag, so a count seen here proves that
            // its change is in force for this round.
            stallSeen = stallAsked;
        }
        stallTaken.notify_all();
        int timeout = kIdlePollMs;
        if (!stalledNow && !outgoing.empty()) {
            const Outgoing &next = outgoing.front();
            // Rounded up: a paced byte goes out no earlier than its time.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                next.byteDue(next.sent) - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, kIdlePollMs));
        }
        pollfd fds[2] = {{wake[0], POLLIN, 0}, {port.masterFd(), POLLIN, 0}};
        // While stalled, the port is left out of the poll; otherwise unread bytes would end each
        // wait at once and the loop would spin.
        const nfds_t count = (!stalledNow && port.isOpen()) ? 2 : 1;
        ::poll(fds, count, timeout);
        // Emptied completely, or the leftover bytes would end the next poll immediately.
        if (fds[0].revents & POLLIN) {
            char sink[64];
            while (::read(wake[0], sink, sizeof sink) > 0) {
            }
        }
        if (stopping)
            break;
        if (stalledNow)
            continue;
        if (count == 2 && fds[1].revents != 0) {
            std::size_t n = 0;
            switch (port.read(buffer, sizeof buffer, n)) {
            case PtyPort::ReadResult::Data: {
                const auto now = Clock::now();
                lastByte = now;
                // Read again: the pace may have been set while the poll waited.
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    pacedNow = paced;
                }
                // Paced, a request is complete once its bytes have crossed the line.
                lineIn = pacedNow ? std::max(lineIn, now) + kByteTime * static_cast<Clock::duration::rep>(n) : now;
                std::vector<ParsedRequest> requests;
                parser.feed(buffer, n, requests);
                for (const ParsedRequest &r : requests)
                    process(r, lineIn);
                break;
            }
            case PtyPort::ReadResult::NoPeer:
                // Nobody has the slave open: wait for an opener without spinning.
                pauseFor(kNoPeerPauseMs);
                break;
            case PtyPort::ReadResult::Nothing:
                // A hang-up or error state makes poll return at once, so the pause keeps the loop
                // from spinning.
                if (fds[1].revents & (POLLHUP | POLLERR))
                    pauseFor(kNoPeerPauseMs);
                break;
            }
        }
        // Gives up one start per timeout, and may uncover whole requests that the unfinished frame
        // had swallowed.
        if (parser.hasPartial() && Clock::now() - lastByte > kPartialFrameTimeout) {
            std::vector<ParsedRequest> requests;
            parser.abandonPartial(requests);
            for (const ParsedRequest &r : requests)
                process(r, Clock::now());
            // Restarts the timeout, so a later partial frame found in the remaining bytes gets its
            // full time too.
            lastByte = Clock::now();
        }
        sendDue();
    }
}

// Logs the request, decides on answer and fault in one locked block, then builds the bytes and
// queues them without the lock. The locked block copies out whatever is needed later, so a setting
// changed meanwhile takes effect from the next request on.
void UnitEmulator::Impl::process(const ParsedRequest &request, Clock::time_point when)
{
    Bytes replyData;
    bool answer = false;
    Fault fault = Fault::None;
    int delayMs = 0;
    int repeatMs = 0;
    std::uint8_t foreignCommand = 0;
    Bytes foreignData;
    bool verbose;
    bool pacedNow;
    bool ignored = false;
    std::size_t garbleAt = 0;
    int garbleBit = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Logged before any check, so requests with a bad checksum and ignored ones show up in the
        // log as well.
        log.push_back({std::chrono::duration<double>(when - origin).count(), request.command, request.data,
                       request.checksumOk});
        if (logLimit && log.size() > logLimit)
            log.erase(log.begin());
        frameLogged.notify_all();
        ignored = std::find(ignoredCommands.begin(), ignoredCommands.end(), request.command) != ignoredCommands.end();
        if (request.checksumOk && !ignored) {
            // Silence is ended here by the next good request, not by a timer. It comes before the
            // request is handled, so a status request that ends it already sees the new version.
            if (silent && silenceMs >= 0 && Clock::now() - silentSince >= std::chrono::milliseconds(silenceMs)) {
                silent = false;
                if (versionAfterSilence >= 0 && versionAfterSilence <= 255)
                    state.status[6] = static_cast<std::uint8_t>(versionAfterSilence);
            }
            // The request takes effect on the state here, even if a fault later withholds or
            // spoils the answer.
            answer = state.handle(request.command, request.data, replyData);
            // takeFault is not called while silent, so rules with a limited count are not used up
            // then.
            if (answer && silent)
                fault = Fault::NoReply;
            else if (answer)
                fault = takeFault(request.command);
            if (answer && request.command == 0xF6 && !request.data.empty()
                && std::find(unreadableEntries.begin(), unreadableEntries.end(), request.data[0])
                       != unreadableEntries.end())
                fault = Fault::WrongIndex;
            // Data bytes 2 and 3 make chunk 2 * 8 + 3 = 19.
            if (answer && request.command == 0xF1 && request.data.size() >= 2
                && std::find(unreadableChunks.begin(), unreadableChunks.end(), request.data[0] * 8 + request.data[1])
                       != unreadableChunks.end())
                fault = Fault::WrongIndex;
            if (answer && lostOneIn > 0 && std::uniform_int_distribution<int>(1, lostOneIn)(draws) == 1)
                fault = Fault::NoReply;
            // Tried in the order they were set, and only while no fault is chosen: the first hit
            // wins, and rules and lost replies take precedence.
            for (const auto &[drawn, oneIn] : randomFaults)
                if (answer && fault == Fault::None && std::uniform_int_distribution<int>(1, oneIn)(draws) == 1)
                    fault = drawn;
            if (fault == Fault::Garble) {
                // The position is drawn over the frame's overhead plus its data, and both draws
                // happen here because the generator needs the mutex.
                garbleAt = std::uniform_int_distribution<std::size_t>(
                    0, frame::kOverhead + std::min<std::size_t>(replyData.size(), 255) - 1)(draws);
                // Stops at bit 6, so the top bit of a byte is never flipped.
                garbleBit = std::uniform_int_distribution<int>(0, 6)(draws);
            }
            // Turned into a fault that suits the command: the three listed get a shifted index in
            // their data, the others an answer one byte too long.
            if (fault == Fault::Mangle)
                fault = request.command == 0xF1 || request.command == 0xF6 || request.command == 0x12
                    ? Fault::WrongIndex : Fault::WrongLength;
            if (answer && !silent && answersBeforeSilence > 0 && --answersBeforeSilence == 0) {
                // This one is the last answered.
                silent = true;
                silentSince = Clock::now();
            }
            if (answer && fault == Fault::ForeignFirst) {
                // D3 is swapped for D7, so the foreign answer always belongs to a different
                // command than the one asked.
                foreignCommand = request.command == 0xD3 ? 0xD7 : 0xD3;
                state.handle(foreignCommand, {}, foreignData);
            }
            if (answer && fault == Fault::RequestIndex && request.data.size() >= 2 && request.command == 0xF1) {
                Bytes asked = request.data;
                // Asks for the neighbouring index within 0 to 7, so 7 goes to 0. Unlike
                // WrongIndex, the answer comes from a request the state was really given.
                asked[1] = static_cast<std::uint8_t>((asked[1] + 1) % 8);
                state.handle(0xF1, asked, replyData);
            } else if (answer && fault == Fault::RequestIndex && !request.data.empty() && request.command == 0xF6) {
                Bytes asked = request.data;
                // Next number within 1 to kProgramCount; the last one wraps to 1.
                asked[0] = static_cast<std::uint8_t>(asked[0] % kProgramCount + 1);
                state.handle(0xF6, asked, replyData);
            }
        }
        // Drawn only for a late reply, so other answers do not advance the random sequence.
        delayMs = fault == Fault::LateReply
            ? std::uniform_int_distribution<int>(replyDelayMs, replyDelayMaxMs)(draws) : replyDelayMs;
        repeatMs = repeatDelayMs;
        verbose = static_cast<bool>(logger);
        pacedNow = paced;
    }
    char head[64];
    std::snprintf(head, sizeof head, "request %02X [%zu] ", request.command, request.data.size());
    // A lock request carries the password: the log shows only its flags.
    Bytes shown = request.data;
    if (request.command == 0x10 && shown.size() > 2)
        shown.resize(2);
    if (!request.checksumOk) {
        if (verbose)
            note(head + hex(shown) + "- bad checksum, not answered");
        return;
    }
    if (!answer) {
        if (verbose)
            note(head + hex(shown) + (ignored ? "- ignored" : "- not a command the unit answers"));
        return;
    }
    if (fault == Fault::NoReply) {
        if (verbose)
            note(head + hex(shown) + "- answer withheld");
        return;
    }
    // Changes the data before the frame is built, so the frame is made for the wrong index. For F1
    // an index pair of 2 and 3 becomes 102 and 11. Other commands pass unchanged.
    if (fault == Fault::WrongIndex) {
        if (request.command == 0xF1 && replyData.size() >= 2) {
            replyData[0] = static_cast<std::uint8_t>(replyData[0] + 100);
            replyData[1] = static_cast<std::uint8_t>(replyData[1] + 8);
        } else if (request.command == 0xF6 && !replyData.empty()) {
            replyData[0] = static_cast<std::uint8_t>(replyData[0] + 100);
        } else if (request.command == 0x12 && !replyData.empty()) {
            replyData[0] = static_cast<std::uint8_t>(replyData[0] + 10);
        }
    }
    Outgoing out;
    // When paced, the request may finish crossing the line later than now, and the answer must not
    // start before that.
    out.due = std::max(Clock::now(), when);
    out.bytes = frame::buildReply(request.command, replyData);
    if (pacedNow)
        out.byteTime = kByteTime;
    switch (fault) {
    case Fault::BadChecksum: {
        std::uint8_t &sum = out.bytes[out.bytes.size() - 4];
        // Adding one always changes the value, and the mask keeps it within seven bits: 0x7F
        // becomes 0x00.
        sum = static_cast<std::uint8_t>((sum + 1) & 0x7F);
        break;
    }
    case Fault::CutReply:
        out.bytes.pop_back();
        break;
    case Fault::Garble:
        out.bytes[garbleAt] = static_cast<std::uint8_t>(out.bytes[garbleAt] ^ (1u << garbleBit));
        break;
    case Fault::NoiseBefore:
        out.bytes.insert(out.bytes.begin(), kNoise.begin(), kNoise.end());
        break;
    case Fault::NoiseBetween:
        out.bytes.insert(out.bytes.end(), kNoise.begin(), kNoise.end());
        break;
    case Fault::LateReply:
        out.due += std::chrono::milliseconds(delayMs);
        break;
    case Fault::HangUp:
        // The peer gets the first half of the answer, then the line goes away.
        out.bytes.resize(out.bytes.size() / 2);
        out.hangUpAfter = true;
        break;
    case Fault::ForeignFirst: {
        const Bytes foreign = frame::buildReply(foreignCommand, foreignData);
        out.bytes.insert(out.bytes.begin(), foreign.begin(), foreign.end());
        break;
    }
    case Fault::CutThenWhole: {
        const Bytes whole = out.bytes;
        // At most the first 11 bytes, followed directly by the complete answer.
        out.bytes.resize(std::min(whole.size(), std::size_t(7 + 4)));
        out.bytes.insert(out.bytes.end(), whole.begin(), whole.end());
        break;
    }
    // The bytes put in front name the real command and data size; the true answer follows them
    // unchanged.
    case Fault::FalseHeader: {
        const Bytes noise = {0x13, 0x44, 0x55, 0x66, 0x0A, 0x01, request.command,
                             static_cast<std::uint8_t>(replyData.size()), 0x00, 0x44, 0x00};
        out.bytes.insert(out.bytes.begin(), noise.begin(), noise.end());
        break;
    }
    case Fault::WrongLength: {
        Bytes longer = replyData;
        // The frame is rebuilt around the extra byte rather than having one appended behind it.
        longer.push_back(0);
        out.bytes = frame::buildReply(request.command, longer);
        break;
    }
    default:
        break;
    }
    // One answer after the other, as the unit works through its requests.
    if (!outgoing.empty())
        out.due = std::max(out.due, outgoing.back().byteTime.count() ? outgoing.back().end() : outgoing.back().due);
    if (verbose)
        note(head + hex(shown) + "-> " + hex(out.bytes));
    if (fault == Fault::RepeatReply) {
        Outgoing again = out;
        // Counted from the start of the first copy, not from its end.
        again.due = out.due + std::chrono::milliseconds(repeatMs);
        outgoing.push_back(std::move(out));
        outgoing.push_back(std::move(again));
    } else {
        outgoing.push_back(std::move(out));
    }
    answersWaiting = outgoing.size();
}

// Sends from the front until it meets an answer that is not yet fully due. A paced answer may take
// many calls, with sent remembering how far it got.
void UnitEmulator::Impl::sendDue()
{
    while (!outgoing.empty() && !stopping) {
        Outgoing &front = outgoing.front();
        // Unpaced all bytes at once; paced those that have crossed the line by now.
        std::size_t ready = front.bytes.size();
        if (front.byteTime.count()) {
            ready = front.sent;
            // If 1 ms has passed since due, bytes 0 to 2 are ready and byte 3, due at about 1.04
            // ms, has to wait.
            while (ready < front.bytes.size() && front.byteDue(ready) <= Clock::now())
                ++ready;
        } else if (front.due > Clock::now()) {
            ready = 0;
        }
        if (ready > front.sent) {
            if (port.isOpen() && !port.write(front.bytes.data() + front.sent, ready - front.sent, kWriteTimeoutMs))
                note("answer dropped: the line took no more bytes");
            // Counted as sent even if the write failed or the port is closed, so a peer that does
            // not read cannot block the queue.
            front.sent = ready;
        }
        if (front.sent < front.bytes.size())
            return;
        // Moved out first, because popping destroys the element that front refers to and
        // hangUpAfter is still needed.
        Outgoing out = std::move(front);
        outgoing.pop_front();
        answersWaiting = outgoing.size();
        if (out.hangUpAfter) {
            // Gives the peer up to 500 ms to fetch the half answer before closing.
            port.waitUntilRead(kWriteTimeoutMs);
            hangUp();
            return;
        }
    }
}

// Plays pulling the plug and putting it back: link and terminal vanish, and after a pause a new
// terminal opens behind the same link. Runs on the serving thread, so nothing is read or sent
// meanwhile.
void UnitEmulator::Impl::hangUp()
{
    std::string link;
    int pause;
    {
        std::lock_guard<std::mutex> lock(mutex);
        link = linkPath;
        pause = hangUpMs;
        // Done before the port is closed, while ptyPath still names the terminal the link belongs
        // to.
        if (!link.empty())
            removeLink(link, ptyPath);
        ptyPath.clear();
    }
    port.close();
    // A half-received request and the waiting answers belong to the old connection and must not
    // reach the next peer.
    parser.reset();
    outgoing.clear();
    answersWaiting = 0;
    note("unplugged");
    // Stopped during the pause: the port stays closed and no link is made again.
    if (!pauseFor(pause))
        return;
    std::string error;
    bool ok = port.open(error);
    if (ok && !link.empty())
        ok = pointLink(link, port.slavePath(), error);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The new terminal may have another path, so ptyPath must be renewed for the callers and
        // for removing the link later.
        ptyPath = port.slavePath();
        if (!ok)
            this->error = error;
    }
    note(ok ? "plugged in again on " + port.slavePath() : "could not come back: " + error);
}

} // namespace unitemu
