// The emulator on its pseudo-terminal, seen by a raw client on the slave.
#include "FrameCodec.h"
#include "UnitEmulator.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

using unitemu::Bytes;
using unitemu::Fault;
namespace frame = unitemu::frame;

// Needed for the fault table below, whose column holds Fault values that QFETCH reads back by
// type.
Q_DECLARE_METATYPE(unitemu::Fault)

namespace {

// A client that parses answers by their own length byte. Like the editor's
// port it locks the line, so that no other opener shares it meanwhile.
class RawClient {
public:
    // Opens, locks and then configures the line. If the open or the lock fails, fd_ is left at -1
    // and ok() returns false, so tests check ok() or let the first request fail.
    explicit RawClient(const std::string &path)
    {
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and
        // O_NONBLOCK keeps reads from hanging, so that readUntil can watch its deadline.
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0)
            return;
        // Another opener may still be letting go of the line, so the lock is tried again every 20
        // ms; after 100 waits, about two seconds, the client gives up.
        for (int i = 0; flock(fd_, LOCK_EX | LOCK_NB) != 0; ++i) {
            if (i == 100) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            QTest::qSleep(20);
        }
        // Raw mode is essential for binary frames. A terminal in its usual mode would echo input,
        // hold it back for a line end, and treat bytes such as 0x03, 0x11 and 0x13 as interrupt
        // and flow control.
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    // Closing the descriptor also releases the lock, so the next client can take the line as soon
    // as this one goes out of scope.
    ~RawClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    bool hungUp() const { return hungUp_; }

    // True only if the line took all bytes in a single write; there is no retry for the rest.
    bool send(const Bytes &bytes) { return ::write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    bool request(std::uint8_t command, const Bytes &data = {}) { return send(frame::buildRequest(command, data)); }

    // Reads until the stream received so far satisfies done, or the time is up.
    template<typename Done>
    Bytes readUntil(Done done, int timeoutMs = 5000)
    {
        // The steady clock is used so that a change of the system time can't stretch or cut the
        // wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The condition is tested before the first read, so bytes left over from an earlier call
        // can satisfy it without any waiting.
        while (!done(stream_) && !hungUp_ && std::chrono::steady_clock::now() < until) {
            // Waits at most 20 ms at a time, so the deadline is looked at again even while the
            // line is silent.
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, 20);
            std::uint8_t buffer[512];
            // The read is tried whatever poll said; with nothing there it fails at once and the
            // loop goes round. Received bytes are stored before a hang-up is considered, so what
            // the unit sent just before unplugging is kept. On Linux, EIO is how a slave's read
            // reports that the master is closed.
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                stream_.insert(stream_.end(), buffer, buffer + n);
            else if ((n < 0 && errno == EIO) || (p.revents & POLLHUP))
                hungUp_ = true;
        }
        // Returns a copy and consumes nothing: the same bytes appear again in the next call until
        // readReply or clear removes them.
        return stream_;
    }
    // May return more than count bytes if they came together, or fewer when the time ran out, so
    // callers check the size.
    Bytes readBytes(std::size_t count, int timeoutMs = 5000)
    {
        return readUntil([count](const Bytes &s) { return s.size() >= count; }, timeoutMs);
    }
    // Returns everything up to and including the tail, not the tail alone, which lets a test see
    // whether anything unexpected came before it. After a timeout the result simply doesn't end
    // with the tail.
    Bytes readEndingWith(const Bytes &tail, int timeoutMs = 5000)
    {
        return readUntil([&](const Bytes &s) {
            return s.size() >= tail.size() && std::equal(tail.begin(), tail.end(), s.end() - long(tail.size()));
        }, timeoutMs);
    }

    // The fields are filled by readReply, which overwrites all three, so one object can serve for
    // several answers.
    struct Reply {
        int command = -1;
        Bytes data;
        bool checksumOk = false;
    };
    // Takes the next whole answer out of the stream.
    bool readReply(Reply &reply, int timeoutMs = 5000)
    {
        // Both are set inside the lambda: where the frame starts and how long it is.
        std::size_t at = 0, total = 0;
        auto complete = [&](const Bytes &s) {
            // Seven bytes must be there before the length at offset 6 can be read, which is why
            // the search stops short of the stream's end.
            for (at = 0; at + 7 <= s.size(); ++at) {
                if (s[at] == 0x44 && s[at + 1] == 0x55 && s[at + 2] == 0x66 && s[at + 3] == 0x0A && s[at + 4] == 0x01) {
                    // Eleven bytes of framing plus the data length, so 8 data bytes make a frame
                    // of 19. The first start sequence found decides; if its frame is incomplete,
                    // the client goes on waiting for it.
                    total = 11 + s[at + 6];
                    return s.size() >= at + total;
                }
            }
            return false;
        };
        readUntil(complete, timeoutMs);
        // readUntil also returns on timeout or hang-up, so the stream is searched once more, which
        // also sets the position and length for the final contents.
        if (!complete(stream_))
            return false;
        const Bytes f(stream_.begin() + long(at), stream_.begin() + long(at + total));
        // Removes the frame and whatever stood before it, but leaves the bytes behind it for the
        // next call.
        stream_.erase(stream_.begin(), stream_.begin() + long(at + total));
        reply.command = f[5];
        reply.data.assign(f.begin() + 7, f.end() - 4);
        // The sum is worked out here without the codec's own checksum function, so an error there
        // would not hide itself.
        unsigned sum = 1 + f[5] + f[6];
        for (std::uint8_t b : reply.data)
            sum += b;
        // Covers the checksum and the three end bytes together. A mismatch doesn't make readReply
        // fail; the caller has to look at this flag.
        reply.checksumOk = f[f.size() - 4] == (sum & 0x7F) && f[f.size() - 3] == 0x11 && f[f.size() - 2] == 0x22
            && f[f.size() - 1] == 0x33;
        return true;
    }
    // Forgets only what has already been read; bytes still on their way turn up in the next read.
    void clear() { stream_.clear(); }

private:
    int fd_ = -1;
    bool hungUp_ = false;
    // Everything received and not yet taken by readReply or dropped by clear.
    Bytes stream_;
};

// Chunk 5, for example, is bytes 320 to 383. The chunk must be 0 to 7 and the image whole, as
// nothing is checked here.
Bytes chunkOf(const Bytes &image, int chunk)
{
    return Bytes(image.begin() + chunk * 64, image.begin() + chunk * 64 + 64);
}

} // namespace

class TestEmulatorLine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every test and every data row, so each one gets a unit
    // in its default state and no fault setting carries over.
    void init();
    void cleanup();
    void connectReportsVersion10();
    void programReadGivesValidImage_data();
    void programReadGivesValidImage();
    void badChecksumIsLoggedAndNotAnswered();
    void ignoredCommandsAreNeitherTakenNorAnswered();
    void survivesTheSlaveOpenedAndClosed();
    void halfFrameOfAVanishedClientIsGivenUp();
    void faults_data();
    void faults();
    void garbledAnswersAlwaysShowIt();
    void lateReplyKeepsTheOrder();
    void silenceThenAnotherVersion();
    void pacedLineTakesTheLinesTime();
    void hangUpUnplugsAndComesBackOnTheLink();
    void stalledUnitAnswersWhenResumed();
    void commandLineServesUntilTerminated();
    void commandLineMutesOnASignal();

private:
    // Clients open a link in a directory of their own: a pseudo-terminal's
    // number is soon reused by others, a removed link never is.
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the unit is gone before the directory holding
    // its link is removed.
    std::unique_ptr<unitemu::UnitEmulator> unit;
};

void TestEmulatorLine::init()
{
    unit.reset(new unitemu::UnitEmulator);
    QVERIFY2(unit->start(dir.filePath("unit").toStdString()), unit->lastError().c_str());
    // slavePath is the link that clients open, while ptyPath is the terminal device behind it, so
    // the two must differ.
    QVERIFY(unit->ptyPath() != unit->slavePath());
}

void TestEmulatorLine::cleanup() { unit.reset(); }

void TestEmulatorLine::connectReportsVersion10()
{
    RawClient client(unit->slavePath());
    QVERIFY(client.ok());
    QVERIFY(client.request(0x02));
    RawClient::Reply reply;
    QVERIFY(client.readReply(reply));
    QVERIFY(reply.checksumOk);
    QCOMPARE(reply.command, 0x02);
    QCOMPARE(reply.data.size(), std::size_t(8));
    QCOMPARE(int(reply.data[6]), 10);
    QCOMPARE(int(reply.data[0]) | int(reply.data[1]), 0);

    // The log is filled on the unit's side, so the test waits for the entry before looking at it.
    QVERIFY(unit->waitForFrames(1, 2000));
    const auto log = unit->frames();
    QCOMPARE(int(log[0].command), 0x02);
    QVERIFY(log[0].checksumOk);
    QVERIFY(log[0].seconds >= 0);

    // The lock flags and the version follow the unit's state.
    unit->setVersion(9);
    unit->setStatusByte(1, 0x20);
    QVERIFY(client.request(0x02));
    QVERIFY(client.readReply(reply));
    QCOMPARE(int(reply.data[6]), 9);
    QCOMPARE(int(reply.data[1]), 0x20);
}

void TestEmulatorLine::programReadGivesValidImage_data()
{
    QTest::addColumn<int>("program");
    QTest::newRow("current") << 0;
    QTest::newRow("user") << 17;
    // Slot 45 is the upper end of the range, where a wrong bound would show.
    QTest::newRow("last preset") << 45;
}

void TestEmulatorLine::programReadGivesValidImage()
{
    QFETCH(int, program);
    RawClient client(unit->slavePath());
    QVERIFY(client.ok());
    // The editor posts the eight reads at once.
    for (int c = 0; c < 8; ++c)
        QVERIFY(client.request(0xF1, {std::uint8_t(program), std::uint8_t(c)}));
    Bytes image;
    for (int c = 0; c < 8; ++c) {
        RawClient::Reply reply;
        QVERIFY(client.readReply(reply));
        QVERIFY(reply.checksumOk);
        QCOMPARE(reply.data.size(), std::size_t(66));
        // Each answer repeats its program and chunk number, which proves that the eight answers
        // come in the order of the requests.
        QCOMPARE(int(reply.data[0]), program);
        QCOMPARE(int(reply.data[1]), c);
        image.insert(image.end(), reply.data.begin() + 2, reply.data.end());
    }
    QCOMPARE(image.size(), std::size_t(512));
    QCOMPARE(int(image[510]), 0xA5);
    QCOMPARE(int(image[511]), 0x5A);
    QCOMPARE(image, unit->program(program));
    // Another slot's image must differ, or an answer from the wrong slot would go unnoticed.
    // Program 17 is compared with 18, and 45 with 44, as there is no 46.
    if (program != 0)
        QVERIFY(image != unit->program(program == 45 ? 44 : program + 1));
}

void TestEmulatorLine::badChecksumIsLoggedAndNotAnswered()
{
    RawClient client(unit->slavePath());
    Bytes bad = frame::buildRequest(0xD3, {});
    // With no data, index 7 is the checksum: 0x54 for command 0xD3 becomes 0x55.
    bad[7] = static_cast<std::uint8_t>(bad[7] + 1);
    QVERIFY(client.send(bad));
    // The probe command marks the end of the wait: once its answer is there, an answer to the
    // earlier request would have had to come before it.
    const Bytes probe = frame::buildReply(0x01, {});
    QVERIFY(client.request(0x01));
    // Only the probe is answered.
    QCOMPARE(client.readEndingWith(probe), probe);
    QVERIFY(unit->waitForFrames(2, 2000));
    const auto log = unit->frames();
    QCOMPARE(int(log[0].command), 0xD3);
    QVERIFY(!log[0].checksumOk);
    QCOMPARE(int(log[1].command), 0x01);
    QVERIFY(log[1].checksumOk);
    QVERIFY(log[1].seconds >= log[0].seconds);
}

// A unit that drops some writes: they are logged, the unit keeps what it
// had and says nothing; other commands go on as ever.
void TestEmulatorLine::ignoredCommandsAreNeitherTakenNorAnswered()
{
    unit->setIgnoredCommands({0xD2, 0xF4});
    // The slot must be in use at the start, or finding it so after the delete request would say
    // nothing.
    QVERIFY(unit->programUsed(3));
    // The snapshot shows later that the 33 bytes sent with 0xD2 were not taken over.
    const Bytes setup = unit->setupBlock();
    RawClient client(unit->slavePath());
    QVERIFY(client.ok());
    QVERIFY(client.request(0xD2, Bytes(33, 0x07)));
    QVERIFY(client.request(0xF4, {3}));
    const Bytes probe = frame::buildReply(0x01, {});
    QVERIFY(client.request(0x01));
    QCOMPARE(client.readEndingWith(probe), probe);
    QVERIFY(unit->waitForFrames(3, 2000));
    const auto log = unit->frames();
    QCOMPARE(int(log[0].command), 0xD2);
    QCOMPARE(int(log[1].command), 0xF4);
    QCOMPARE(unit->setupBlock(), setup);
    QVERIFY(unit->programUsed(3));
    // Once the list is empty again, they are taken and answered.
    unit->setIgnoredCommands({});
    QVERIFY(client.request(0xF4, {3}));
    const Bytes deleted = frame::buildReply(0xF4, {});
    // The stream still holds the probe's answer, because readEndingWith removes nothing. So only
    // the end is compared, back to front, once the length is known to suffice.
    const Bytes heard = client.readEndingWith(deleted);
    QVERIFY(heard.size() >= deleted.size() && std::equal(deleted.rbegin(), deleted.rend(), heard.rbegin()));
    QVERIFY(!unit->programUsed(3));
}

void TestEmulatorLine::survivesTheSlaveOpenedAndClosed()
{
    // Several rounds, because each client that leaves closes the slave side, and the unit has to
    // cope with the line being dead until the next one opens it.
    for (int round = 0; round < 3; ++round) {
        { RawClient idle(unit->slavePath()); QVERIFY(idle.ok()); } // open and close without a word
        RawClient client(unit->slavePath());
        QVERIFY(client.ok());
        QVERIFY(client.request(0x02));
        RawClient::Reply reply;
        QVERIFY2(client.readReply(reply), qPrintable(QString("round %1").arg(round)));
        QCOMPARE(int(reply.data[6]), 10);
    }
    // One frame per round: opening and closing without sending must not leave anything in the log.
    QCOMPARE(unit->frames().size(), std::size_t(3));
}

void TestEmulatorLine::halfFrameOfAVanishedClientIsGivenUp()
{
    {
        RawClient gone(unit->slavePath());
        // The whole frame has 77 bytes. Cut to 20, it keeps the seven up to the length and 13 of
        // its 66 data bytes.
        Bytes half = frame::buildRequest(0xF0, Bytes(66, 0));
        half.resize(20);
        QVERIFY(gone.send(half));
    }
    RawClient client(unit->slavePath());
    // If the unit still counted on the old frame, these 11 bytes would be taken as its data, 13 +
    // 11 = 24 of 66, and no answer would come.
    QVERIFY(client.request(0x02));
    RawClient::Reply reply;
    QVERIFY(client.readReply(reply));
    QCOMPARE(reply.command, 0x02);
    QCOMPARE(unit->frames().size(), std::size_t(1));
}

void TestEmulatorLine::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("no reply") << Fault::NoReply;
    QTest::newRow("bad checksum") << Fault::BadChecksum;
    QTest::newRow("noise before") << Fault::NoiseBefore;
    QTest::newRow("noise between") << Fault::NoiseBetween;
    QTest::newRow("cut reply") << Fault::CutReply;
    QTest::newRow("wrong index") << Fault::WrongIndex;
    QTest::newRow("repeat reply") << Fault::RepeatReply;
    QTest::newRow("foreign first") << Fault::ForeignFirst;
    QTest::newRow("cut then whole") << Fault::CutThenWhole;
    QTest::newRow("false header") << Fault::FalseHeader;
    QTest::newRow("wrong length") << Fault::WrongLength;
    QTest::newRow("request index") << Fault::RequestIndex;
}

// A faulty answer to a chunk read, then a sound answer to a probe: the
// stream shows exactly what the fault did.
void TestEmulatorLine::faults()
{
    QFETCH(Fault, fault);
    // The fault is bound to command 0xF1 and to one request, so the probe and the second read are
    // answered normally.
    unit->setFault(fault, 0xF1, 1);
    RawClient client(unit->slavePath());
    QVERIFY(client.request(0xF1, {2, 5}));
    QVERIFY(client.request(0x01));
    QVERIFY(client.request(0xF1, {2, 5})); // the fault was for one request only

    Bytes data = {2, 5};
    const Bytes chunk = chunkOf(unit->program(2), 5);
    data.insert(data.end(), chunk.begin(), chunk.end());
    const Bytes sound = frame::buildReply(0xF1, data);
    const Bytes probe = frame::buildReply(0x01, {});
    // The end of the stream is known for every fault, the probe's answer and then a sound chunk,
    // so whatever stands before it is the faulty answer.
    Bytes tail = probe;
    tail.insert(tail.end(), sound.begin(), sound.end());
    const Bytes stream = client.readEndingWith(tail);
    QVERIFY(stream.size() >= tail.size());
    // The size check above has to come first, since the subtraction would otherwise reach before
    // the start of the stream.
    const Bytes faulty(stream.begin(), stream.end() - long(tail.size()));

    // Starts from the sound answer, and each case changes only what its fault does. The two noise
    // faults fall to the default and are checked after the switch.
    Bytes expected = sound;
    switch (fault) {
    case Fault::NoReply:
        expected.clear();
        break;
    case Fault::BadChecksum:
        // Stays within 7 bits like the checksum itself, so 0x7F would become 0 and not 0x80.
        expected[expected.size() - 4] = std::uint8_t((expected[expected.size() - 4] + 1) & 0x7F);
        break;
    case Fault::CutReply:
        expected.pop_back();
        break;
    // Only the two numbers in the data are wrong. The frame is built anew with a matching
    // checksum, so a client can notice it only by comparing them with its request.
    case Fault::WrongIndex:
        data[0] = 102;
        data[1] = 13;
        expected = frame::buildReply(0xF1, data);
        break;
    case Fault::RepeatReply:
        expected.insert(expected.end(), sound.begin(), sound.end());
        break;
    case Fault::ForeignFirst:
        expected = frame::buildReply(0xD3, unit->setupBlock());
        expected.insert(expected.end(), sound.begin(), sound.end());
        break;
    case Fault::CutThenWhole:
        // Eleven bytes are the seven up to the length, the two numbers and the first two bytes of
        // the chunk. The whole answer follows directly.
        expected = Bytes(sound.begin(), sound.begin() + 11);
        expected.insert(expected.end(), sound.begin(), sound.end());
        break;
    case Fault::FalseHeader:
        // A header that promises 66 data bytes, with only three bytes before the real answer
        // begins. A reader that trusts the length swallows the start of the real one.
        expected = {0x13, 0x44, 0x55, 0x66, 0x0A, 0x01, 0xF1, 66, 0x00, 0x44, 0x00};
        expected.insert(expected.end(), sound.begin(), sound.end());
        break;
    case Fault::WrongLength:
        // One byte too many, 67 in place of 66, with length and checksum that agree with it.
        data.push_back(0);
        expected = frame::buildReply(0xF1, data);
        break;
    case Fault::RequestIndex: {
        // A sound answer for the neighbouring chunk, 6 where 5 was asked, with that chunk's real
        // contents.
        const Bytes next = chunkOf(unit->program(2), 6);
        Bytes other = {2, 6};
        other.insert(other.end(), next.begin(), next.end());
        expected = frame::buildReply(0xF1, other);
        break;
    }
    default:
        break;
    }
    // The values of the noise bytes are not fixed, so their number and place are checked: with a
    // 77-byte answer they are bytes 0 to 7 before it, or 77 to 84 behind it.
    if (fault == Fault::NoiseBefore || fault == Fault::NoiseBetween) {
        QCOMPARE(faulty.size(), sound.size() + 8);
        const bool before = fault == Fault::NoiseBefore;
        const Bytes noise(faulty.begin() + (before ? 0 : long(sound.size())),
                          faulty.begin() + (before ? 8 : long(faulty.size())));
        // Without 0x44, the first byte of an answer, the noise can't form a start sequence of its
        // own.
        QVERIFY(std::find(noise.begin(), noise.end(), 0x44) == noise.end());
        QCOMPARE(Bytes(faulty.begin() + (before ? 8 : 0), faulty.begin() + (before ? long(faulty.size()) : long(sound.size()))),
                 sound);
    } else {
        QCOMPARE(faulty, expected);
    }
    QCOMPARE(unit->frames().size(), std::size_t(3));
}

// Garbled at random, every answer still arrives whole in length but one bit
// of one byte off, where the frame's markers, length or checksum show it.
void TestEmulatorLine::garbledAnswersAlwaysShowIt()
{
    // A fixed seed gives the random fault a fixed starting point, and the rate of 1 garbles every
    // answer.
    unit->setSeed(3);
    unit->setRandomFault(Fault::Garble, 1);
    RawClient client(unit->slavePath());
    QVERIFY(client.ok());
    Bytes data = {2, 5};
    const Bytes chunk = chunkOf(unit->program(2), 5);
    data.insert(data.end(), chunk.begin(), chunk.end());
    const Bytes sound = frame::buildReply(0xF1, data);
    for (int i = 0; i < 40; ++i) {
        client.clear();
        QVERIFY(client.request(0xF1, {2, 5}));
        const Bytes got = client.readBytes(sound.size());
        QCOMPARE(got.size(), sound.size());
        // Collects the positions that differ from the sound answer; there must be exactly one.
        std::vector<std::size_t> off;
        for (std::size_t b = 0; b < got.size(); ++b)
            if (got[b] != sound[b])
                off.push_back(b);
        QCOMPARE(off.size(), std::size_t(1));
        const std::uint8_t flipped = got[off[0]] ^ sound[off[0]];
        // A power of two has no bit in common with the number below it: 0x10 & 0x0F is 0, but 0x11
        // & 0x10 is not. The top bit is ruled out because flipping it in the data changes the sum
        // by 128, which a 7-bit checksum can't show.
        QVERIFY2(flipped < 0x80 && (flipped & (flipped - 1)) == 0, qPrintable(QString::number(flipped, 16)));
    }
    unit->setRandomFault(Fault::Garble, 0);
    client.clear();
    QVERIFY(client.request(0xF1, {2, 5}));
    QCOMPARE(client.readBytes(sound.size()), sound);
}

// The unit answers one request, falls silent (acting on what it gets), and
// after the silence answers again with another software version.
void TestEmulatorLine::silenceThenAnotherVersion()
{
    // One answer, then 300 ms of silence, then version 9 in place of 10.
    unit->setSilentAfter(1, 300, 9);
    RawClient client(unit->slavePath());
    QVERIFY(client.request(0x02));
    RawClient::Reply reply;
    QVERIFY(client.readReply(reply));
    QCOMPARE(int(reply.data.at(6)), 10);
    QVERIFY(client.request(0x02));
    QVERIFY(client.request(0xD1, {5, 77}));
    // Waiting 400 ms outlasts the silence, so this also shows that withheld answers are not sent
    // later.
    QVERIFY(!client.readReply(reply, 400));
    QVERIFY(unit->waitForFrames(3, 5000));
    // Setup byte 5 was changed by the 0xD1 request during the silence, so the unit did act on what
    // it didn't answer.
    QCOMPARE(int(unit->setupBlock()[5]), 77);
    QVERIFY(client.request(0x02));
    QVERIFY(client.readReply(reply));
    QCOMPARE(reply.command, 0x02);
    QCOMPARE(int(reply.data.at(6)), 9);
}

void TestEmulatorLine::lateReplyKeepsTheOrder()
{
    unit->setReplyDelayMs(300);
    unit->setFault(Fault::LateReply, 0x02);
    RawClient client(unit->slavePath());
    const auto sent = std::chrono::steady_clock::now();
    QVERIFY(client.request(0x02));
    QVERIFY(client.request(0x01));
    RawClient::Reply first, second;
    QVERIFY(client.readReply(first));
    const auto waited = std::chrono::steady_clock::now() - sent;
    QVERIFY(client.readReply(second));
    // The delay is 300 ms; the bound is set 50 ms lower to leave room for timing differences.
    QVERIFY(waited >= std::chrono::milliseconds(250));
    QCOMPARE(first.command, 0x02);
    QCOMPARE(second.command, 0x01);
    // Both requests were logged when they came, not when they were answered.
    const auto log = unit->frames();
    // Lists each command in hex with its time, so that a failure shows what the log held.
    QString seen;
    for (const auto &f : log)
        seen += QString(" %1@%2").arg(f.command, 2, 16).arg(f.seconds);
    QVERIFY2(log.size() == 2, qPrintable(seen));
    // Had the second request been logged only after the delayed answer, the two would lie about
    // 0.3 seconds apart.
    QVERIFY(log[1].seconds - log[0].seconds < 0.25);
}

// Paced, the requests and answers of a program read take at least their
// bytes' time at 38400 baud (10 bits a byte), and the answers are unchanged.
// The line carries both directions at once, so the answers may cross while
// later requests still arrive: the bound is the longer direction, where the
// answers start only once the first request has crossed.
void TestEmulatorLine::pacedLineTakesTheLinesTime()
{
    // The pace is set while the unit waits on the open line, once it has
    // answered.
    RawClient client(unit->slavePath());
    QVERIFY(client.ok());
    QVERIFY(client.request(0x02));
    RawClient::Reply hello;
    QVERIFY(client.readReply(hello));
    unit->setPaced(true);
    std::size_t requestBytes = 0;
    std::size_t firstRequestBytes = 0;
    std::size_t replyBytes = 0;
    const auto sent = std::chrono::steady_clock::now();
    for (int c = 0; c < 8; ++c) {
        const Bytes request = frame::buildRequest(0xF1, {std::uint8_t(3), std::uint8_t(c)});
        requestBytes += request.size();
        if (c == 0)
            firstRequestBytes = request.size();
        QVERIFY(client.send(request));
    }
    for (int c = 0; c < 8; ++c) {
        RawClient::Reply reply;
        QVERIFY(client.readReply(reply));
        QVERIFY(reply.checksumOk);
        QCOMPARE(int(reply.data[1]), c);
        replyBytes += frame::buildReply(0xF1, reply.data).size();
    }
    const auto took = std::chrono::steady_clock::now() - sent;
    // Eight requests of 13 bytes are 104 bytes, or about 27 ms. The first request plus eight
    // answers of 77 bytes are 629 bytes, or about 164 ms.
    const auto lineTime = [](std::size_t bytes) { return std::chrono::microseconds(bytes * 10 * 1000000 / 38400); };
    QVERIFY(took >= lineTime(requestBytes));
    QVERIFY(took >= lineTime(firstRequestBytes + replyBytes));
}

void TestEmulatorLine::hangUpUnplugsAndComesBackOnTheLink()
{
    // Replaces the unit made by init with one on a link of its own, so the test can follow that
    // link through the unplugging.
    unit.reset(new unitemu::UnitEmulator);
    const std::string link = dir.filePath("replugged").toStdString();
    QVERIFY(unit->start(link));
    QCOMPARE(unit->slavePath(), link);
    unit->setHangUpMs(200);
    unit->setFault(Fault::HangUp, 0x02, 1);
    {
        // This client lives in its own block because its descriptor belongs to the unplugged
        // terminal; it has to be closed and the link opened afresh.
        RawClient client(link);
        QVERIFY(client.ok());
        QVERIFY(client.request(0x02));
        // The condition is never true, so reading ends only with the hang-up or after five
        // seconds, and hungUp tells which it was.
        const Bytes half = client.readUntil([](const Bytes &) { return false; }, 5000);
        QVERIFY(client.hungUp());
        const Bytes whole = frame::buildReply(0x02, Bytes(8, 0));
        // The whole answer has 19 bytes, so integer division gives 9 before the line goes dead.
        QCOMPARE(half.size(), whole.size() / 2);
        QCOMPARE(int(half[0]), 0x44);
    }
    // Plugged in again: the link leads to a working line.
    RawClient::Reply reply;
    bool answered = false;
    // While the unit is unplugged, the open, the request or the answer may fail. Each attempt
    // therefore opens the link again, with a pause of 50 ms between them.
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        RawClient client(link);
        if (client.ok() && client.request(0x02))
            answered = client.readReply(reply, 500);
        if (!answered)
            QTest::qWait(50);
    }
    QVERIFY(answered);
    QCOMPARE(int(reply.data[6]), 10);
    unit->stop();
    // exists follows a link and is also false for one that leads nowhere, so isSymLink is needed
    // to show that the link itself is gone.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(link)) && !QFileInfo(QString::fromStdString(link)).isSymLink());
}

void TestEmulatorLine::stalledUnitAnswersWhenResumed()
{
    unit->setStalled(true);
    RawClient client(unit->slavePath());
    QVERIFY(client.request(0x02));
    // A stalled unit doesn't even log the request; the bytes wait in the terminal until it
    // resumes.
    QVERIFY(!unit->waitForFrames(1, 200));
    unit->setStalled(false);
    RawClient::Reply reply;
    QVERIFY(client.readReply(reply));
    QCOMPARE(reply.command, 0x02);
    QString seen;
    for (const auto &f : unit->frames())
        seen += QString(" %1@%2").arg(f.command, 2, 16).arg(f.seconds);
    // The waiting request must be taken exactly once.
    QVERIFY2(unit->frames().size() == 1, qPrintable(seen));
}

void TestEmulatorLine::commandLineServesUntilTerminated()
{
    // The path of the program to run comes from the environment; without it the test is skipped,
    // not failed.
    const QString program = qEnvironmentVariable("VOXDESK_UNIT");
    if (program.isEmpty())
        QSKIP("VOXDESK_UNIT is not set");
    const QString link = dir.filePath("com1");
    QProcess process;
    process.start(program, {"--link", link});
    QVERIFY(process.waitForStarted());
    // The program prints its link once the line can be opened, so this line of output is the
    // signal to connect.
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 5000);
    QCOMPARE(QString::fromUtf8(process.readLine()).trimmed(), link);
    {
        RawClient client(link.toStdString());
        QVERIFY(client.ok());
        QVERIFY(client.request(0x02));
        RawClient::Reply reply;
        QVERIFY(client.readReply(reply));
        QCOMPARE(int(reply.data[6]), 10);
    }
    // On Unix this sends SIGTERM. NormalExit with code 0 then proves that the program caught it
    // and shut down in order, as an uncaught signal would count as a crash.
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!QFileInfo(link).isSymLink());
}

// SIGUSR1 mutes the unit behind its open port, SIGUSR2 lets it answer again.
void TestEmulatorLine::commandLineMutesOnASignal()
{
    const QString program = qEnvironmentVariable("VOXDESK_UNIT");
    if (program.isEmpty())
        QSKIP("VOXDESK_UNIT is not set");
    const QString link = dir.filePath("com1");
    QProcess process;
    // The verbose log goes to standard error and is the only sign by which the test can tell that
    // the muting has begun.
    process.start(program, {"--link", link, "--verbose"});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 5000);
    RawClient client(link.toStdString());
    QVERIFY(client.ok());
    RawClient::Reply reply;
    QVERIFY(client.request(0x01));
    QVERIFY(client.readReply(reply));
    ::kill(pid_t(process.processId()), SIGUSR1);
    // Asked until the unit's log says it withheld an answer.
    QByteArray log;
    // A signal takes effect at some later moment, so the first requests may still be answered. Up
    // to 50 are sent, 50 ms apart.
    for (int i = 0; i < 50 && !log.contains("answer withheld"); ++i) {
        QVERIFY(client.request(0x01));
        QTest::qWait(50);
        log += process.readAllStandardError();
    }
    QVERIFY(log.contains("answer withheld"));
    client.readBytes(1, 200);
    // Answers sent before the muting may be in the stream; left there, one of them would pass for
    // an answer to the next request.
    client.clear();
    QVERIFY(client.request(0x01));
    QVERIFY(!client.readReply(reply, 300));
    ::kill(pid_t(process.processId()), SIGUSR2);
    bool answered = false;
    // The second signal also needs a moment, and requests sent before it takes effect stay
    // unanswered, so the probe is repeated.
    for (int i = 0; i < 50 && !answered; ++i) {
        QVERIFY(client.request(0x01));
        answered = client.readReply(reply, 200);
    }
    QVERIFY(answered);
    // The process must have lived through both signals, whose default action would end it.
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
}

// QProcess and qWait need an application object with an event loop, but no display.
QTEST_GUILESS_MAIN(TestEmulatorLine)
#include "tst_emulator_line.moc"
