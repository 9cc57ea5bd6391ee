// The proxy against a recording protocol: the bytes each sender posts, the
// online rule, and what each kind of reply does to the model, the refreshes
// and the status texts.
#include "ProxyTestSupport.h"

#include "CRemoteDevice.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"
#include "StatusRecord.h"

#include <QtTest>

#include <functional>

using Call = std::function<int(CRemoteDevice &)>;
// QTest keeps a column's value in a QVariant, so the std::function type has to be known to the
// meta-type system before addColumn and QFETCH can carry it. The int a Call gives back is the
// sender's own result, 1 for posted and 0 for refused; rows around a method that returns nothing
// give -1 so the tests skip that check.
Q_DECLARE_METATYPE(Call)

namespace {

// Takes ints so that rows can write values such as 0xEE without a narrowing error; the cast to
// char keeps the low eight bits of each.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray a;
    for (int v : list)
        a.append(char(v));
    return a;
}

// QByteArray copies from the pointer here, so the result stays valid after a temporary vector such
// as pattern(33, 5) is gone.
QByteArray bytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

// Only the first dataLength bytes count as the message's data; whatever the buffer holds beyond
// them is not compared.
QByteArray dataOf(const DeviceMessage &m)
{
    return QByteArray(reinterpret_cast<const char *>(m.data.data()), m.dataLength);
}

// Has namespace scope so that lambdas without a capture can pass p64.data(). The row lambdas run
// long after senderRows() has returned, so a pointer into one of its locals would dangle.
const std::vector<std::uint8_t> p64 = pattern(64, 1);

} // namespace

// Each test drives a real CRemoteDevice by hand: a call posts messages into the recording
// protocol, the test takes the oldest one, marks it answered or failed and passes it back through
// onProtocolEvent(). The effects are then read from the model getters, the recorded texts and the
// recorded refreshes. Nothing is answered unless the test does it, so messages left in the queue
// are still waiting.
class ProxyMessages : public QObject
{
    Q_OBJECT

    std::unique_ptr<CRemoteDevice> device;
    // Lives as long as the test object, not for one test, so init() has to empty its queue; the
    // device is new each time.
    RecordingProtocol protocol;
    RecordingStatus status;
    // Built on the raw device pointer, so it must be made after the device and destroyed before
    // it.
    std::unique_ptr<RefreshRecorder> refreshes;

    // Runs a whole connect exchange, then clears the texts and refreshes it caused, so that a test
    // sees only its own. A QVERIFY that fails in here returns from this helper alone: the test is
    // marked failed, but its remaining lines still run.
    void goOnline(const std::vector<std::uint8_t> &record = {0, 0, 0, 0, 0, 0, 10, 0})
    {
        QVERIFY(device->sendConnect());
        std::unique_ptr<DeviceMessage> m = protocol.take();
        answer(*m, record);
        device->onProtocolEvent(m);
        // onProtocolEvent() takes the pointer by reference and has to leave it empty, which shows
        // that the proxy has taken over the message.
        QVERIFY(!m);
        QVERIFY(device->isOnline());
        status.clear();
        refreshes->events.clear();
    }

    // Answers the oldest posted message and hands it to the proxy. The
    // proxy's own probes of a silent line ahead of it are answered first.
    void reply(const std::vector<std::uint8_t> &data, bool ok = true)
    {
        // take() hands out the oldest message whatever it is. Without this step the data meant for
        // a read could end up as the answer to a probe.
        answerProbes();
        std::unique_ptr<DeviceMessage> m = protocol.take();
        QVERIFY(m);
        // With ok false the data is ignored, so callers may pass an empty list or the very data a
        // good answer would carry.
        if (ok)
            answer(*m, data);
        else
            fail(*m);
        device->onProtocolEvent(m);
    }

    // Shared by sender() and offlineSendsNothing(), so a row added there is checked both online
    // and offline. It is defined below the class because of its length.
    static void senderRows();

    // The command that sendQuery00() posts. The 15 zero bytes used as its answer match the reply
    // length in the "query 00" row.
    static constexpr int ProbeCommand = 0x00;
    void answerProbes()
    {
        // Answers only the probes at the head of the queue and stops at the first other message; a
        // probe further back stays until it reaches the front.
        while (!protocol.posted.empty() && protocol.posted.front()->command == ProbeCommand) {
            std::unique_ptr<DeviceMessage> probe = protocol.take();
            answer(*probe, std::vector<std::uint8_t>(15, 0));
            device->onProtocolEvent(probe);
        }
    }
    // Leaves unanswered every read the proxy posts again by itself.
    void failWhatTheProxyRetries()
    {
        // Failing a message can make the proxy post it again, so the queue is looked at afresh on
        // each pass. The loop ends at an empty queue or at a message with retry 0, and therefore
        // relies on the proxy giving up after a finite number of repeats.
        for (;;) {
            answerProbes();
            if (protocol.posted.empty() || protocol.posted.front()->retry == 0)
                return;
            reply({}, false);
        }
    }

    // An entry's reply data: its number, then 16 bytes of fill.
    static std::vector<std::uint8_t> entry(int prog, std::uint8_t fill)
    {
        std::vector<std::uint8_t> data(17, fill);
        // Only byte 0 is the number. entry(5, 0x41) gives 05 followed by sixteen times 41, so
        // index 3 of a stored entry reads back as the fill and tells which answer was kept.
        data[0] = std::uint8_t(prog);
        return data;
    }
    // As the parser hands on a frame it heard: the command, then the data.
    static std::vector<std::uint8_t> framed(std::vector<std::uint8_t> data)
    {
        // 0xF6 is the command readProgramEntry() posts. The vector comes in by value, so the
        // insert does not touch the caller's data; framed(entry(5, 0x41)) is 18 bytes, F6 05 41
        // and so on.
        data.insert(data.begin(), 0xF6);
        return data;
    }

private slots:
    // QtTest calls this before every test function and again before every data row, so each row
    // starts with a new device that is offline and has an empty model.
    void init()
    {
        device = std::make_unique<CRemoteDevice>();
        protocol.posted.clear();
        status.clear();
        device->setProtocol(&protocol);
        device->setCommStatus(&status);
        refreshes = std::make_unique<RefreshRecorder>(device.get());
    }

    // The recorder goes first because it was made on the device's pointer; the other order would
    // leave it holding a destroyed device for a moment.
    void cleanup()
    {
        refreshes.reset();
        device.reset();
    }

    // Send rows are looked up by position, so row i must carry enumeration value i; a row inserted
    // out of order would give a sender another command's timing. For replies the addresses are
    // compared: looking up a row's command must return that same row, which fails if two rows
    // share a command.
    void tableRowsFollowTheirEnumeration()
    {
        for (int i = 0; i < ProtocolTable::sendRowCount(); ++i)
            QCOMPARE(int(ProtocolTable::sendRows()[i].send), i);
        for (int i = 0; i < ProtocolTable::replyRowCount(); ++i)
            QCOMPARE(ProtocolTable::replyRow(ProtocolTable::replyRows()[i].command), &ProtocolTable::replyRows()[i]);
    }

    void sender_data() { senderRows(); }
    void sender()
    {
        QFETCH(Call, call);
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(int, replyLength);
        QFETCH(int, waitMs);
        QFETCH(int, tries);
        goOnline();
        // Cleared after the connect so that the 100 checked at the end can only come from the call
        // under test.
        device->setBusyCount(0);
        const int result = call(*device);
        if (result >= 0)
            QCOMPARE(result, 1);
        // Some rows call one setter to prepare the model and a second one to send, so the last
        // message posted is the one compared. Earlier messages are not looked at.
        QVERIFY(!protocol.posted.empty());
        const DeviceMessage &m = *protocol.posted.back();
        QCOMPARE(int(m.command), command);
        QCOMPARE(dataOf(m).toHex(' '), data.toHex(' '));
        QCOMPARE(int(m.replyLength), replyLength);
        QCOMPARE(int(m.waitMs), waitMs);
        QCOMPARE(int(m.tries), tries);
        QCOMPARE(int(m.unitId), 1);
        QCOMPARE(int(device->busyCount()), 100);
    }

    void offlineSendsNothing_data() { senderRows(); }
    // init() leaves the device offline and goOnline() is not called, so each sender meets the
    // online rule here.
    void offlineSendsNothing()
    {
        QFETCH(Call, call);
        QFETCH(int, command);
        // These four go out without a connection: handshake, connect, disconnect and 0x05. The
        // query 0x00 is not among them and is refused offline like the ordinary writes.
        const bool always = command == 0x01 || command == 0x02 || command == 0x03 || command == 0x05;
        const int result = call(*device);
        if (always) {
            QCOMPARE(int(protocol.posted.size()), 1);
            if (result >= 0)
                QCOMPARE(result, 1);
        } else {
            QVERIFY(protocol.posted.empty());
            if (result >= 0)
                QCOMPARE(result, 0);
        }
    }

    // Calls that must leave the queue empty even while online. The filter types are sent for index
    // 2 only, as the sender rows show, so indexes 1 and 3 post nothing. setPeqGain() posts when
    // its last argument is 0 and stays silent with 1, yet the gain of 180 still reaches the model
    // and is read back through geqGain(). setOnline(0) leaves the device online.
    void settersThatSendNothing()
    {
        goOnline();
        device->setLowPassFreq(5, 100);
        device->setHighPassFreq(5, 100);
        device->setHighPassType(1, 2);
        device->setLowPassType(3, 2);
        device->setPeqGain(0, 0, 180, 1);
        device->setHighPassFreqModelOnly(0, 7);
        device->setLowPassFreqModelOnly(0, 9);
        device->setOnline(0);
        QVERIFY(protocol.posted.empty());
        QCOMPARE(device->highPassFreq(0), 7);
        QCOMPARE(device->lowPassFreq(0), 9);
        QCOMPARE(int(device->geqGain(0, 0)), 180);
        QVERIFY(device->isOnline());
    }

    // The online rule stops the message, not the edit: the setters store their value first or
    // regardless, so changes made without a unit can still be read back.
    void offlineModelChangesStay()
    {
        device->setPeqFreq(0, 1, 120);
        device->setEqSwitch(1, 0, 1);
        device->setHighPassFreq(0, 3);
        QVERIFY(protocol.posted.empty());
        QCOMPARE(device->peqFreq(0, 1), 120);
        QCOMPARE(int(device->eqMode(0)), 1);
        QCOMPARE(device->highPassFreq(0), 3);
    }

    // One call queues all eight requests at once, in chunk order, each with the program and chunk
    // number as data. The expected reply of 66 bytes is those two numbers plus 64 bytes of program
    // data.
    void programReadPostsEightChunks()
    {
        goOnline();
        QCOMPARE(device->readProgramFromDevice(3, 0), 1);
        QCOMPARE(int(protocol.posted.size()), 8);
        for (int c = 0; c < 8; ++c) {
            const DeviceMessage &m = *protocol.posted[std::size_t(c)];
            QCOMPARE(int(m.command), 0xF1);
            QCOMPARE(dataOf(m), bytes({3, c}));
            QCOMPARE(int(m.replyLength), 66);
            QCOMPARE(int(m.waitMs), 200);
            QCOMPARE(int(m.tries), 2);
        }
    }

    void connectReply()
    {
        // setOnline(1) does not bring the device online; only an answered connect does, which
        // goOnline() goes on to show.
        device->setOnline(1);
        QVERIFY(!device->isOnline());
        // Seven reply bytes go to the start of the status record in order. The eighth, 5 here, is
        // kept apart at ConnectExtra, which is why it has its own check.
        goOnline({1, 0, 1, 1, 0, 0, 0x0A, 5});
        unsigned char record[StatusRecord::Size];
        device->statusRecord(record);
        const QByteArray expected = bytes({1, 0, 1, 1, 0, 0, 10});
        QCOMPARE(QByteArray(reinterpret_cast<char *>(record), 7), expected);
        QCOMPARE(int(record[StatusRecord::ConnectExtra]), 5);
    }

    void connectTextAndRefresh()
    {
        // The connect is done by hand because goOnline() would clear the very text and refresh
        // this test looks for.
        QVERIFY(device->sendConnect());
        reply({0, 0, 0, 0, 0, 0, 10, 0});
        QCOMPARE(status.texts(), QStringList{QStringLiteral("连机成功")});
        QCOMPARE(refreshes->count(RefreshCode::Connected), 1);
    }

    // Going online hangs on the answer, not on the posting: sendConnect() succeeds here and still
    // nothing changes once its message has failed.
    void failedConnectStaysOffline()
    {
        QVERIFY(device->sendConnect());
        reply({}, false);
        QVERIFY(!device->isOnline());
        QVERIFY(status.texts().isEmpty());
        QVERIFY(refreshes->events.isEmpty());
    }

    // The user's wish to disconnect wins over a silent unit. After the failed message the proxy is
    // offline, later senders return 0, and the empty queue shows that neither the refused write
    // nor a repeat of the disconnect was posted.
    void disconnectGoesOfflineEvenWhenItFails()
    {
        goOnline();
        QVERIFY(device->sendDisconnect());
        reply({}, false);
        QVERIFY(!device->isOnline());
        QCOMPARE(status.texts(), QStringList{QStringLiteral("离线")});
        QCOMPARE(device->sendSubParam(1, 2), 0);
        QVERIFY(protocol.posted.empty());
    }

    void sendOkDotsCycle()
    {
        goOnline();
        for (int i = 0; i < 8; ++i) {
            // The vector from pattern() lives until the end of the full expression, so its data
            // pointer is valid during the call but must not be needed after it.
            QVERIFY(device->setSetupBlock(pattern(33, i).data()));
            reply({});
        }
        QStringList expected;
        // The dot count grows by one with each answered write and wraps from six to one. A new
        // device shows two dots first, so eight answers give 2, 3, 4, 5, 6, 1, 2, 3.
        for (int dots : {2, 3, 4, 5, 6, 1, 2, 3})
            expected << QStringLiteral("发送成功") + QString(dots, QLatin1Char('.'));
        QCOMPARE(status.texts(), expected);
    }

    void texts_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("texts");
        const QString busy = QStringLiteral("连机中");
        // Two dots because init() makes a new device for each row, so each success text here is
        // that device's first.
        const QString sendOk = QStringLiteral("发送成功..");
        // The busy text comes with the posting and the success text with the answer, so a failed
        // exchange leaves just the busy one. Which of the two a command shows differs: block 20
        // has only the busy text, the handshake only the success text, and a single parameter
        // write has neither.
        QTest::newRow("IR read answered") << Call([](CRemoteDevice &d) { return d.readIrKeyTable(); }) << true << QStringList{busy, sendOk};
        QTest::newRow("IR read failed") << Call([](CRemoteDevice &d) { return d.readIrKeyTable(); }) << false << QStringList{busy};
        QTest::newRow("setup write unanswered") << Call([](CRemoteDevice &d) { return d.setSetupBlock(nullptr); }) << false << QStringList{};
        QTest::newRow("password failed") << Call([](CRemoteDevice &d) { return d.sendSystemPassword(nullptr); }) << false << QStringList{busy};
        QTest::newRow("block 20 answered") << Call([](CRemoteDevice &d) { return d.sendBlock20(nullptr); }) << true << QStringList{busy};
        QTest::newRow("recall failed") << Call([](CRemoteDevice &d) { return d.recallProgramOnDevice(2); }) << false << QStringList{busy};
        QTest::newRow("handshake answered") << Call([](CRemoteDevice &d) { return d.sendHandshake(); }) << true << QStringList{sendOk};
        QTest::newRow("single write answered") << Call([](CRemoteDevice &d) { return d.sendSubParam(1, 2); }) << true << QStringList{};
    }
    void texts()
    {
        QFETCH(Call, call);
        QFETCH(bool, ok);
        QFETCH(QStringList, texts);
        goOnline();
        QCOMPARE(call(*device), 1);
        reply(pattern(64, 3), ok);
        QCOMPARE(status.texts(), texts);
        // The posting sets the busy count to 100, as sender() checks; the end of the exchange must
        // bring it to 0 on failure as well, or the busy state would outlast the exchange.
        QCOMPARE(int(device->busyCount()), 0);
    }

    void noSinkStillStores()
    {
        goOnline();
        // Removed only after connecting, so the read and its answer are what run without a status
        // sink. Storing and refreshing must not depend on one being set.
        device->setCommStatus(nullptr);
        QVERIFY(device->readSetupBlock());
        reply(pattern(33, 5));
        QCOMPARE(int(device->setupByte(3)), int(pattern(33, 5)[3]));
        QCOMPARE(refreshes->count(RefreshCode::SetupBlockRead), 1);
    }

    void reads_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("refresh");
        QTest::addColumn<int>("arg1");
        QTest::addColumn<std::function<QByteArray(CRemoteDevice &)>>("stored");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("replyData");
        using Read = std::function<QByteArray(CRemoteDevice &)>;
        // One 66-byte answer serves the rows and is longer than the reply lengths these reads ask
        // for, so each row also shows that the proxy copes with surplus bytes. The expected column
        // is the part of it that the getter returns.
        const std::vector<std::uint8_t> r = pattern(66, 9);
        QTest::newRow("setup block") << Call([](CRemoteDevice &d) { return d.readSetupBlock(); }) << int(RefreshCode::SetupBlockRead) << 0
                                     << Read([](CRemoteDevice &d) {
                                            unsigned char out[30];
                                            d.setupRecord(out);
                                            return QByteArray(reinterpret_cast<char *>(out), 30);
                                        })
                                     << bytes(r).left(30) << bytes(r);
        QTest::newRow("infrared table") << Call([](CRemoteDevice &d) { return d.readIrKeyTable(); }) << int(RefreshCode::IrTableRead) << 0
                                        << Read([](CRemoteDevice &d) {
                                               unsigned char out[64];
                                               d.irKeyTable(out);
                                               return QByteArray(reinterpret_cast<char *>(out), 58);
                                           })
                                        << bytes(r).left(58) << bytes(r);
        QTest::newRow("RS-232 table") << Call([](CRemoteDevice &d) { return d.readRs232Table(); }) << int(RefreshCode::Rs232TableRead) << 0
                                      << Read([](CRemoteDevice &d) {
                                             unsigned char out[64];
                                             d.rs232Table(out);
                                             return QByteArray(reinterpret_cast<char *>(out), 64);
                                         })
                                      << bytes(r).left(64) << bytes(r);
        QTest::newRow("aux block") << Call([](CRemoteDevice &d) { return d.readAuxBlock(); }) << int(RefreshCode::AuxBlockRead) << 0
                                   << Read([](CRemoteDevice &d) {
                                          QByteArray a;
                                          for (int i = 0; i < 64; ++i)
                                              a.append(char(d.auxByte(i)));
                                          return a;
                                      })
                                   << bytes(r).left(64) << bytes(r);
        // An answer must name the entry that was asked for, so byte 0 becomes 12. The number is
        // stored with the entry: the 17 bytes compared are the 12 and the 16 that follow.
        std::vector<std::uint8_t> entry = r;
        entry[0] = 12;
        QTest::newRow("program entry") << Call([](CRemoteDevice &d) { return d.readProgramEntry(12); }) << int(RefreshCode::ProgramEntryRead) << 12
                                       << Read([](CRemoteDevice &d) {
                                              QByteArray a;
                                              for (int i = 0; i < 17; ++i)
                                                  a.append(char(d.programEntryByte(12, i)));
                                              return a;
                                          })
                                       << bytes(entry).left(17) << bytes(entry);
        QTest::newRow("input info") << Call([](CRemoteDevice &d) { return d.readInputInfo(); }) << int(RefreshCode::InputInfo) << 0
                                    << Read([](CRemoteDevice &d) {
                                           QByteArray a;
                                           for (int i = 0; i < 8; ++i)
                                               a.append(char(d.inputInfoByte(i)));
                                           return a;
                                       })
                                    << bytes(r).left(8) << bytes(r);
        // Reply bytes 24 to 38 land at 44 to 58 of the status record, a shift of 20. 24 + 15 = 39
        // is also the full reply length this command asks for.
        QTest::newRow("status entries") << Call([](CRemoteDevice &d) { return d.readEffectParams(); }) << int(RefreshCode::StatusRead) << 0
                                        << Read([](CRemoteDevice &d) {
                                               unsigned char out[StatusRecord::Size];
                                               d.statusRecord(out);
                                               return QByteArray(reinterpret_cast<char *>(out) + 44, 15);
                                           })
                                        << bytes(r).mid(24, 15) << bytes(r);
    }
    void reads()
    {
        QFETCH(Call, call);
        QFETCH(int, refresh);
        QFETCH(int, arg1);
        using Read = std::function<QByteArray(CRemoteDevice &)>;
        QFETCH(Read, stored);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, replyData);
        goOnline();

        // A failed read changes nothing and raises nothing.
        const QByteArray before = stored(*device);
        // The failed round comes first, while the model still differs from the reply, so a value
        // stored by mistake would show.
        QCOMPARE(call(*device), 1);
        const std::vector<std::uint8_t> data(replyData.begin(), replyData.end());
        reply(data, false);
        QCOMPARE(stored(*device), before);
        QCOMPARE(refreshes->count(refresh), 0);

        // After the failure the proxy may have queued the read again by itself. That does no harm
        // here: reply() answers the oldest message, and either one asks for the same data, so one
        // answer must give exactly one refresh.
        QCOMPARE(call(*device), 1);
        reply(data);
        QCOMPARE(stored(*device).toHex(' '), expected.toHex(' '));
        QCOMPARE(refreshes->count(refresh), 1);
        QCOMPARE(refreshes->of(refresh).first().arg1, arg1);
    }

    // A read asked for again while unanswered listens longer each time; one
    // whose exchange heard nothing goes again by itself, without a probe:
    // one lost reply is no reason to ask whether the unit is there. Once
    // answered, the next request for it starts over.
    void unansweredReadsGoAgainListeningLonger()
    {
        goOnline();
        QCOMPARE(device->readProgramEntry(5), 1);
        QCOMPARE(device->readProgramEntry(5), 1);
        // Fails the first of two requests for entry 5. The second request is then at the head and
        // the proxy's own repeat behind it, which makes the two messages counted next.
        reply({}, false);
        QCOMPARE(protocol.posted.size(), std::size_t(2));
        const DeviceMessage &again = *protocol.posted[1];
        QCOMPARE(int(again.command), 0xF6);
        QCOMPARE(int(again.data[0]), 5);
        // The wait grows with each request for the same unanswered entry: above the table's 100 ms
        // for the second, longer again for the repeat. The repeat carries 0xF6 and not the probe
        // command, so no probe was put in.
        QVERIFY(protocol.posted[0]->waitMs > 100);
        QVERIFY(again.waitMs > protocol.posted[0]->waitMs);
        reply(entry(5, 0x41));
        QCOMPARE(refreshes->count(RefreshCode::ProgramEntryRead), 1);
        // Drops the repeat that is still queued, so that back() below is surely the new request.
        // The reference held in again is dead from here on.
        protocol.posted.clear();
        QCOMPARE(device->readProgramEntry(5), 1);
        // The answer ended the waiting for entry 5, so the wait is back at the table's 100 ms.
        QCOMPARE(int(protocol.posted.back()->waitMs), 100);
        QVERIFY(device->isOnline());
    }

    // A whole answer heard in another read's exchange counts when it names
    // an entry or chunk still awaited, and is dropped otherwise.
    void lateAnswersCountWhileAwaited()
    {
        goOnline();
        const int untouched = device->programEntryByte(7, 3);
        QCOMPARE(device->readProgramEntry(5), 1);
        QCOMPARE(device->readProgramEntry(6), 1);
        // Entry 5 goes unanswered and is queued again behind the request for entry 6, so the next
        // message taken is the one for 6.
        reply({}, false);
        std::unique_ptr<DeviceMessage> m = protocol.take();
        QCOMPARE(int(m->data[0]), 6);
        answer(*m, entry(6, 0x42));
        // Two further frames were heard during the exchange for entry 6: one for entry 5, which is
        // still awaited, and one for entry 7, which nobody asked for. The message's own answer is
        // handled first, hence the refresh order 6, then 5.
        m->strayReplies = 2;
        m->otherFrames = {framed(entry(5, 0x41)), framed(entry(7, 0x43))};
        device->onProtocolEvent(m);
        const auto entries = refreshes->of(RefreshCode::ProgramEntryRead);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].arg1, 6);
        QCOMPARE(entries[1].arg1, 5);
        QCOMPARE(int(device->programEntryByte(5, 3)), 0x41);
        QCOMPARE(int(device->programEntryByte(7, 3)), untouched);
        // Taken once: the same answer heard again is not awaited any more.
        std::unique_ptr<DeviceMessage> repost = protocol.take();
        QCOMPARE(int(repost->data[0]), 5);
        fail(*repost);
        repost->strayReplies = 1;
        repost->otherFrames = {framed(entry(5, 0x44))};
        device->onProtocolEvent(repost);
        QCOMPARE(int(device->programEntryByte(5, 3)), 0x41);
    }

    void chunksHeldUntilTheReadIsWhole()
    {
        goOnline();
        unsigned char before[64];
        device->programChunk(3, 7, before);
        std::vector<std::vector<std::uint8_t>> replies;
        for (int c = 0; c < 8; ++c) {
            // Each reply has its own seed, so a chunk stored in the wrong place would show. The
            // first two bytes are overwritten with program and chunk number; the program data
            // starts at byte 2.
            std::vector<std::uint8_t> r = pattern(66, 40 + c);
            r[0] = 3;
            r[1] = std::uint8_t(c);
            replies.push_back(r);
        }
        // A reply must name the chunk asked for: the first request answered
        // with chunk 7 is dropped, and without chunk 0 the read stores nothing.
        QVERIFY(device->readProgramFromDevice(3, 0));
        reply(replies[7]);
        for (int c = 1; c < 8; ++c)
            reply(replies[std::size_t(c)]);
        unsigned char now[64];
        // Chunk 7 did arrive in answer to its own request, so finding it unchanged shows that good
        // chunks are held back too when the set is incomplete.
        device->programChunk(3, 7, now);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), QByteArray(reinterpret_cast<char *>(before), 64));
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);

        // Answered in full: nothing until the last chunk, then all eight.
        QVERIFY(device->readProgramFromDevice(3, 0));
        for (int c = 0; c < 7; ++c)
            reply(replies[std::size_t(c)]);
        device->programChunk(3, 7, now);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), QByteArray(reinterpret_cast<char *>(before), 64));
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        reply(replies[7]);
        // The whole program is released at once: eight refreshes in chunk order, each with the
        // program as arg1 and the chunk as arg2. The 64 bytes stored are the reply without its two
        // leading numbers.
        const QVector<RefreshRecorder::Event> events = refreshes->of(RefreshCode::ProgramChunkRead);
        QCOMPARE(events.size(), 8);
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(events[c].arg1, 3);
            QCOMPARE(events[c].arg2, c);
            device->programChunk(3, c, now);
            QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), bytes(pattern(66, 40 + c)).mid(2, 64));
        }
    }

    void cutReadIsForgottenByTheNextRead()
    {
        goOnline();
        QVERIFY(device->readProgramFromDevice(5, 0));
        for (int c = 0; c < 8; ++c) {
            std::vector<std::uint8_t> r = pattern(66, c);
            r[0] = 5;
            r[1] = std::uint8_t(c);
            // Seven chunks are answered and chunk 6 fails, so the read is left one chunk short.
            reply(r, c != 6);
        }
        // Chunk 6 is lost for good: asked again, it still goes unanswered.
        failWhatTheProxyRetries();
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        // A new read starts from nothing: chunk 6 alone does not complete it.
        QVERIFY(device->readProgramFromDevice(5, 0));
        std::vector<std::uint8_t> r = pattern(66, 6);
        r[0] = 5;
        r[1] = 6;
        reply(r);
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        unsigned char now[64];
        device->programChunk(5, 0, now);
        // A program that was never stored reads as 64 spaces. Chunk 0 was answered in the cut
        // read, so the spaces show that its held data never reached the model.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), QByteArray(64, ' '));
    }

    // Replies naming another program than the read asked for (late answers
    // to an earlier read) are dropped: neither program changes, and they
    // count for no later read.
    void chunksOfAnotherProgramAreDropped()
    {
        goOnline();
        auto chunkReply = [](int prog, int chunk, int seed) {
            std::vector<std::uint8_t> r = pattern(66, seed);
            r[0] = std::uint8_t(prog);
            r[1] = std::uint8_t(chunk);
            return r;
        };
        // One chunk of each program is kept as a sample, because a misdirected reply could harm
        // either the program asked for or the one it names.
        unsigned char before3[64], before9[64], now[64];
        device->programChunk(3, 2, before3);
        device->programChunk(9, 4, before9);
        QVERIFY(device->readProgramFromDevice(3, 0));
        // All eight requests are for program 3 and all eight replies name program 9. The seeds, 70
        // here and 90 below, make the two sets of data distinct.
        for (int c = 0; c < 8; ++c)
            reply(chunkReply(9, c, 70 + c));
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        device->programChunk(9, 4, now);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), QByteArray(reinterpret_cast<char *>(before9), 64));
        device->programChunk(3, 2, now);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), QByteArray(reinterpret_cast<char *>(before3), 64));

        // A read of program 9 answered one chunk off completes nothing.
        QVERIFY(device->readProgramFromDevice(9, 0));
        // Chunk 0 is never among these replies. Had the dropped chunk 0 from above been counted
        // for program 9, the set could now look whole and be stored.
        for (int c = 1; c < 8; ++c)
            reply(chunkReply(9, c, 90 + c));
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        device->programChunk(9, 4, now);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(now), 64), QByteArray(reinterpret_cast<char *>(before9), 64));
    }

    // r0 and r1 become the first two bytes of the reply, where a program read expects program and
    // chunk, an entry read the entry number and a logo write the block number. The values lie
    // outside what the proxy may use as an index, several of them by just one.
    void indexesOutOfRange_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("r0");
        QTest::addColumn<int>("r1");
        QTest::newRow("program 58") << Call([](CRemoteDevice &d) { return d.readProgramFromDevice(1, 0); }) << 58 << 0;
        QTest::newRow("program 255") << Call([](CRemoteDevice &d) { return d.readProgramFromDevice(1, 0); }) << 255 << 0;
        QTest::newRow("chunk 8") << Call([](CRemoteDevice &d) { return d.readProgramFromDevice(1, 0); }) << 1 << 8;
        QTest::newRow("entry 51") << Call([](CRemoteDevice &d) { return d.readProgramEntry(1); }) << 51 << 0;
        QTest::newRow("entry 200") << Call([](CRemoteDevice &d) { return d.readProgramEntry(1); }) << 200 << 0;
        QTest::newRow("logo block 9") << Call([](CRemoteDevice &d) { return d.sendLogoBlock(1, nullptr); }) << 9 << 0;
    }
    void indexesOutOfRange()
    {
        QFETCH(Call, call);
        QFETCH(int, r0);
        QFETCH(int, r1);
        goOnline();
        QCOMPARE(call(*device), 1);
        // A program read posts eight requests and the proxy may add repeats of its own, so the bad
        // reply is given until nothing is left in the queue.
        while (!protocol.posted.empty()) {
            std::vector<std::uint8_t> r = pattern(66, 2);
            r[0] = std::uint8_t(r0);
            r[1] = std::uint8_t(r1);
            reply(r);
        }
        QVERIFY(refreshes->events.isEmpty());
        // Entry 50 is next to the refused 51, so a number pulled back into range instead of being
        // dropped would show up here.
        QCOMPARE(int(device->programEntryByte(50, 0)), 0);
        QCOMPARE(int(device->dataReceivedMark()), 0);
    }

    // sendRaw() posts the same command byte as readSetupBlock(), and the reply would fit the setup
    // block. The model must stay untouched, so what happens to an answer depends on how the read
    // was requested and not on its command alone.
    void rawReadOfATableStoresNothing()
    {
        goOnline();
        QCOMPARE(device->sendRaw(0xD3, 0, nullptr), 1);
        reply(pattern(33, 8));
        QCOMPARE(int(device->setupByte(3)), 0);
        QCOMPARE(refreshes->count(RefreshCode::SetupBlockRead), 0);
    }

    // Connect is allowed while offline, so its 0 can only come from the missing protocol. The
    // device is never given one, and the call has to return instead of using a null pointer.
    void noProtocolNoSend()
    {
        CRemoteDevice lone;
        QCOMPARE(lone.sendConnect(), 0);
        QCOMPARE(lone.readProgramFromDevice(0, 0), 0);
    }
};

void ProxyMessages::senderRows()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("tries");
    // Fills one row in column order: the call, then the expected command, data, reply length, wait
    // in milliseconds and number of tries.
    auto row = [](const char *name, Call call, int cmd, QByteArray data, int reply, int wait, int tries) {
        QTest::newRow(name) << call << cmd << data << reply << wait << tries;
    };
    // These vectors are locals, so the lambdas below capture them by copy; each row then owns the
    // bytes its data() pointer refers to when the test runs.
    const std::vector<std::uint8_t> p6 = {3, 1, 'A', 'B', '1', ' '};
    const std::vector<std::uint8_t> p12 = pattern(12, 5);
    const std::vector<std::uint8_t> p15 = pattern(15, 6);
    const std::vector<std::uint8_t> p20 = pattern(20, 2);
    const std::vector<std::uint8_t> p33 = pattern(33, 3);
    const std::vector<std::uint8_t> p58 = pattern(58, 4);
    // The table is sent at its full 58 bytes, but the last five always go out as 0xFF whatever the
    // caller passed: 53 + 5 = 58.
    QByteArray ir = bytes(p58).left(53) + QByteArray(5, char(0xFF));

    row("query 00", [](CRemoteDevice &d) { return d.sendQuery00(); }, 0x00, {}, 15, 100, 2);
    row("handshake", [](CRemoteDevice &d) { return d.sendHandshake(); }, 0x01, {}, 0, 120, 1);
    row("connect", [](CRemoteDevice &d) { return d.sendConnect(); }, 0x02, {}, 8, 300, 1);
    row("disconnect", [](CRemoteDevice &d) { return d.sendDisconnect(); }, 0x03, {}, 0, 100, 2);
    row("disconnect on close", [](CRemoteDevice &d) { d.disconnectOnClose(); return -1; }, 0x03, {}, 0, 100, 2);
    row("cmd 05", [](CRemoteDevice &d) { return d.sendCmd05(); }, 0x05, {}, 0, 120, 1);
    row("password", [p6](CRemoteDevice &d) { return d.sendSystemPassword(p6.data()); }, 0x10, bytes(p6), 0, 300, 2);
    row("logo block", [](CRemoteDevice &d) { return d.sendLogoBlock(8, p64.data()); }, 0x12, bytes({8}) + bytes(p64), 1, 200, 2);
    row("block 20", [p20](CRemoteDevice &d) { return d.sendBlock20(p20.data()); }, 0x13, bytes(p20), 0, 200, 2);
    row("input info", [](CRemoteDevice &d) { return d.readInputInfo(); }, 0x14, {}, 8, 100, 2);
    // The band follows two index bytes, with 16-bit values low byte first: 238 is EE 00 and 150 is
    // 96 00. Then comes 10, and the last byte joins the 2 with 0x10 for the true flag, giving
    // 0x12.
    row("peq band", [](CRemoteDevice &d) { return d.sendPeqBand(0, 1, PeqBandBytes::make(238, 150, 10, 2, true)); }, 0x20,
        bytes({0, 1, 0xEE, 0, 0x96, 0, 10, 0x12}), 0, 200, 2);
    row("eq switch", [](CRemoteDevice &d) { return d.setEqSwitch(1, 2, 1); }, 0x21, bytes({1, 2, 1}), 1, 300, 2);
    // 300 is 0x012C and goes out low byte first as 2C 01, followed by a fixed zero byte.
    row("geq gain", [](CRemoteDevice &d) { return d.sendGeqGain(5, 3, 300); }, 0x22, bytes({5, 3, 0x2C, 1, 0}), 0, 100, 2);
    row("compressor on", [](CRemoteDevice &d) { return d.sendCompressorOn(1, 1); }, 0x28, bytes({1, 1}), 0, 100, 2);
    row("group 29", [](CRemoteDevice &d) { return d.sendGroup29Param(2, 3); }, 0x29, bytes({2, 3}), 0, 100, 2);
    row("group 2A", [](CRemoteDevice &d) { return d.sendGroup2AParam(2, 3); }, 0x2A, bytes({2, 3}), 0, 100, 2);
    row("threshold", [](CRemoteDevice &d) { return d.sendCompressorThreshold(1, 40); }, 0x2B, bytes({1, 40}), 0, 100, 2);
    row("ratio", [](CRemoteDevice &d) { return d.sendCompressorRatio(1, 4); }, 0x2C, bytes({1, 4}), 0, 100, 2);
    row("group 2D", [](CRemoteDevice &d) { return d.sendGroup2DParam(2, 3); }, 0x2D, bytes({2, 3}), 0, 100, 2);
    row("group 2E", [](CRemoteDevice &d) { return d.sendGroup2EParam(2, 3); }, 0x2E, bytes({2, 3}), 0, 100, 2);
    row("group 30", [](CRemoteDevice &d) { return d.sendGroup30Param(2, 3); }, 0x30, bytes({2, 3}), 0, 100, 2);
    row("group 31", [](CRemoteDevice &d) { return d.sendGroup31Param(2, 3); }, 0x31, bytes({2, 3}), 0, 100, 2);
    row("group 32", [](CRemoteDevice &d) { return d.sendGroup32Param(2, 3); }, 0x32, bytes({2, 3}), 0, 100, 2);
    row("group 33", [](CRemoteDevice &d) { return d.sendGroup33Param(2, 3); }, 0x33, bytes({2, 3}), 0, 100, 2);
    row("group 34", [](CRemoteDevice &d) { return d.sendGroup34Param(2, 3); }, 0x34, bytes({2, 3}), 0, 100, 2);
    row("effect param", [](CRemoteDevice &d) { return d.sendEffectParam(16, 200); }, 0x40, bytes({16, 200}), 0, 150, 1);
    row("effect params", [](CRemoteDevice &d) { return d.readEffectParams(); }, 0x41, {}, 39, 100, 2);
    row("main param", [](CRemoteDevice &d) { return d.sendMainParam(4, 5); }, 0x70, bytes({4, 5}), 0, 100, 2);
    row("group 80", [](CRemoteDevice &d) { return d.sendGroup80Param(4, 5); }, 0x80, bytes({4, 5}), 0, 100, 2);
    row("surround param", [](CRemoteDevice &d) { return d.sendSurroundParam(4, 5); }, 0x90, bytes({4, 5}), 0, 100, 2);
    row("sub param", [](CRemoteDevice &d) { return d.sendSubParam(8, 77); }, 0xB0, bytes({8, 77}), 0, 100, 2);
    // This command has one byte for the value, so only the low eight bits are sent: 300 - 256 =
    // 44.
    row("centre param", [](CRemoteDevice &d) { return d.sendCenterParam(4, 300); }, 0xC0, bytes({4, 44}), 0, 100, 2);
    row("mode param", [](CRemoteDevice &d) { return d.sendModeParam(0, 1); }, 0xD0, bytes({0, 1}), 0, 100, 1);
    row("setup byte", [](CRemoteDevice &d) { return d.setSetupByte(3, 7); }, 0xD1, bytes({3, 7}), 0, 100, 2);
    // Same command and length as the row above, but index 4 gets a wait of 300 ms where index 3
    // has 100.
    row("setup byte 4", [](CRemoteDevice &d) { return d.setSetupByte(4, 1); }, 0xD1, bytes({4, 1}), 0, 300, 2);
    row("setup block", [p33](CRemoteDevice &d) { return d.setSetupBlock(p33.data()); }, 0xD2, bytes(p33), 0, 500, 2);
    row("read setup", [](CRemoteDevice &d) { return d.readSetupBlock(); }, 0xD3, {}, 33, 300, 2);
    row("ir table", [p58](CRemoteDevice &d) { return d.setIrKeyTable(p58.data()); }, 0xD4, ir, 0, 100, 2);
    row("read ir", [](CRemoteDevice &d) { return d.readIrKeyTable(); }, 0xD5, {}, 58, 300, 2);
    row("rs232 table", [](CRemoteDevice &d) { return d.setRs232Table(p64.data()); }, 0xD6, bytes(p64), 0, 500, 2);
    row("read rs232", [](CRemoteDevice &d) { return d.readRs232Table(); }, 0xD7, {}, 64, 300, 2);
    row("aux param", [](CRemoteDevice &d) { return d.sendAuxParam(2, 9); }, 0xD9, bytes({2, 9}), 1, 200, 2);
    row("read aux", [](CRemoteDevice &d) { return d.readAuxBlock(); }, 0xDB, {}, 64, 500, 2);
    row("write chunk", [](CRemoteDevice &d) { return d.writeProgramChunk(3, 7, p64.data()); }, 0xF0, bytes({3, 7}) + bytes(p64), 0, 200, 2);
    row("store program", [p15](CRemoteDevice &d) { return d.storeProgramOnDevice(4, p15.data()); }, 0xF2, bytes({4}) + bytes(p15), 0, 200, 2);
    row("recall program", [](CRemoteDevice &d) { return d.recallProgramOnDevice(5); }, 0xF3, bytes({5}), 0, 3500, 2);
    row("delete program", [](CRemoteDevice &d) { return d.deleteProgramOnDevice(6); }, 0xF4, bytes({6}), 0, 210, 2);
    row("block 13", [p12](CRemoteDevice &d) { return d.sendBlock13(9, p12.data()); }, 0xF5, bytes({9}) + bytes(p12), 0, 100, 2);
    row("read entry", [](CRemoteDevice &d) { return d.readProgramEntry(7); }, 0xF6, bytes({7}), 17, 100, 2);
    // Command 0x40 is posted by several senders, each with its own timing: 200 ms and two tries
    // here, 150 ms and one try for sendEffectParam(), 100 ms and two tries for the filter setters.
    // Timing therefore cannot be looked up by command byte.
    row("raw", [](CRemoteDevice &d) { const unsigned char b[3] = {1, 2, 3}; return d.sendRaw(0x40, 3, b); }, 0x40, bytes({1, 2, 3}), 0, 200, 2);
    // The filter setters choose command and parameter number from the index: 0 uses 0x40 with 2
    // and 3, 1 uses 0x70 with 1 and 2, 3 uses 0xC0 with 5 and 6, and 4 uses 0x40 again with 19 and
    // 20. They send one value byte; index 2 has a longer form of its own.
    row("mic high-pass", [](CRemoteDevice &d) { d.setHighPassFreq(0, 3); return -1; }, 0x40, bytes({2, 3}), 0, 100, 2);
    row("mic high-pass low byte", [](CRemoteDevice &d) { d.setHighPassFreq(0, 300); return -1; }, 0x40, bytes({2, 44}), 0, 100, 2);
    row("mic low-pass", [](CRemoteDevice &d) { d.setLowPassFreq(0, 5); return -1; }, 0x40, bytes({3, 5}), 0, 100, 2);
    row("music high-pass", [](CRemoteDevice &d) { d.setHighPassFreq(1, 9); return -1; }, 0x70, bytes({1, 9}), 0, 100, 2);
    row("music low-pass", [](CRemoteDevice &d) { d.setLowPassFreq(1, 9); return -1; }, 0x70, bytes({2, 9}), 0, 100, 2);
    row("centre high-pass", [](CRemoteDevice &d) { d.setHighPassFreq(3, 11); return -1; }, 0xC0, bytes({5, 11}), 0, 100, 2);
    row("centre low-pass", [](CRemoteDevice &d) { d.setLowPassFreq(3, 12); return -1; }, 0xC0, bytes({6, 12}), 0, 100, 2);
    row("surround high-pass", [](CRemoteDevice &d) { d.setHighPassFreq(4, 13); return -1; }, 0x40, bytes({19, 13}), 0, 100, 2);
    row("surround low-pass", [](CRemoteDevice &d) { d.setLowPassFreq(4, 14); return -1; }, 0x40, bytes({20, 14}), 0, 100, 2);
    // Index 2 sends frequency and type together: parameter number, frequency low byte, high byte,
    // type. Whichever of the two setters runs last posts both, so the value set earlier has to
    // come from the model.
    row("sub high-pass carries its type", [](CRemoteDevice &d) { d.setHighPassType(2, 2); d.setHighPassFreq(2, 200); return -1; }, 0xB0,
        bytes({5, 200, 0, 2}), 0, 100, 2);
    row("sub high-pass type carries its frequency", [](CRemoteDevice &d) { d.setHighPassFreq(2, 200); d.setHighPassType(2, 3); return -1; }, 0xB0,
        bytes({5, 200, 0, 3}), 0, 100, 2);
    // With two bytes for the frequency, 300 is sent whole as 2C 01, unlike the one-byte filters
    // where it is cut to 44.
    row("sub low-pass", [](CRemoteDevice &d) { d.setLowPassType(2, 1); d.setLowPassFreq(2, 300); return -1; }, 0xB0,
        bytes({6, 0x2C, 1, 1}), 0, 100, 2);
    // Only the gain was set; the 47 and the 32 are what a new model holds for this band. A band is
    // always sent complete, so changing one value sends the others as stored.
    row("peq gain sends the band as held", [](CRemoteDevice &d) { d.setPeqGain(0, 0, 180, 0); return -1; }, 0x20,
        bytes({0, 0, 47, 0, 180, 0, 32, 0}), 0, 200, 2);
    // The frequency sent is 0x017E, or 382, and not the 238 passed in: setPeqType() builds its
    // message from what the model holds after the change, not from the earlier arguments. Gain 160
    // and the 10 come through as they were given.
    row("peq type sends the band the model made", [](CRemoteDevice &d) {
            d.setPeqBandPacked(1, 0, 238 | (160 << 16), 10);
            d.setPeqType(1, 0, 3);
            return -1;
        }, 0x20, bytes({1, 0, 0x7E, 1, 160, 0, 10, 3}), 0, 200, 2);
    // The first packed argument holds 500 in its low and 300 in its high 16 bits, the second 45
    // and 0x13 in its two low bytes. This setter sends them as passed: F4 01, 2C 01, 2D, 13.
    row("packed band sends its arguments", [](CRemoteDevice &d) { d.setPeqBandPacked(1, 2, 500 | (300 << 16), 45 | (0x13 << 8)); return -1; }, 0x20,
        bytes({1, 2, 0xF4, 1, 0x2C, 1, 45, 0x13}), 0, 200, 2);
    // The three zeros passed to resendPeqBandC() do not appear in the message; the bytes are those
    // of the band set just before, 300 as 2C 01, then 140, 7 and 1.
    row("resend band", [](CRemoteDevice &d) { d.setPeqBandPacked(1, 2, 300 | (140 << 16), 7 | (1 << 8)); return d.resendPeqBandC(1, 2, 0, 0, 0); }, 0x20,
        bytes({1, 2, 0x2C, 1, 140, 0, 7, 1}), 0, 200, 2);
    // 400 is 0x0190, sent as 90 01 and the closing zero; the value is not limited on the way out.
    row("geq gain as passed", [](CRemoteDevice &d) { d.setGeqGain(1, 2, 400); return -1; }, 0x22, bytes({1, 2, 0x90, 1, 0}), 0, 100, 2);
}

// Runs on a QCoreApplication, so the test needs no display. The class with Q_OBJECT is defined in
// this source file, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(ProxyMessages)
#include "tst_proxy_messages.moc"
