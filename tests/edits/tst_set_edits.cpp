// The waiting edits of the output panels, kept per kind, output and band
// with the set each was made in.
#include "CLocalDevice.h"
#include "SentLedger.h"
#include "SetEdits.h"

#include <QTest>

#include <functional>
#include <vector>

class TestSetEdits : public QObject
{
    Q_OBJECT

    CLocalDevice device;

private slots:
    void init()
    {
        device.setOnline(1);
        device.setDanceMode(false);
    }

    // An edit made in the sing set is dropped once the unit has switched to
    // its dance set, on the outputs that keep both; the others keep it.
    void anEditKeepsToTheSetItWasMadeIn_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<bool>("kept");
        QTest::newRow("microphone") << int(ChannelIndex::Microphone) << true;
        QTest::newRow("music") << int(ChannelIndex::Music) << true;
        QTest::newRow("sub") << int(ChannelIndex::Sub) << false;
        QTest::newRow("centre") << int(ChannelIndex::Centre) << false;
        QTest::newRow("surround") << int(ChannelIndex::Surround) << true;
        QTest::newRow("main") << int(ChannelIndex::Main) << false;
    }
    void anEditKeepsToTheSetItWasMadeIn()
    {
        QFETCH(int, ch);
        QFETCH(bool, kept);
        SetEdits edits(2);
        edits.raise(1, ch, 4, 77, device, 0);
        device.setDanceMode(true);
        QCOMPARE(edits.due(1, ch, 4, device) != nullptr, kept);
        // Dropped for good: back in the sing set it stays gone.
        device.setDanceMode(false);
        QCOMPARE(edits.due(1, ch, 4, device) != nullptr, kept);
        // Neighbouring keys were never touched.
        QVERIFY(!edits.due(0, ch, 4, device));
        QVERIFY(!edits.due(1, ch, 3, device));
    }

    // A burst counts up to its limit; a refused send keeps the store waiting
    // until it is taken.
    void countsAndRefusedSends()
    {
        SetEdits edits(1);
        QVERIFY(!edits.waiting());
        for (int i = 0; i < 3; ++i)
            edits.raise(0, ChannelIndex::Music, 0, i, device, 2);
        SetEdit &edit = edits.at(0, ChannelIndex::Music, 0);
        QCOMPARE(edit.count, 2);
        QCOMPARE(edit.value, 2);
        QVERIFY(!edit.sent(false, device));
        QCOMPARE(edit.count, 2);
        QVERIFY(edit.sent(true, device, true));
        QCOMPARE(edit.count, 0);
        edit.unsent = true;
        QVERIFY(edits.settle(device));
        edit.unsent = false;
        QVERIFY(!edits.settle(device));
        QVERIFY(!edits.waiting());
        // Offline a refused send is let go.
        edits.raise(0, ChannelIndex::Music, 0, 5, device, 0);
        device.setOnline(0);
        QVERIFY(edit.sent(false, device));
        QCOMPARE(edit.count, 0);
    }

    // Once the goodbye let go of the queue, the model goes back to what the
    // unit took of each part edited: the last send that ended, or what it
    // held before the edit; a part the unit had all of stays as it is, even
    // when the model was reloaded since.
    void partsGoBackToWhatTheUnitTook()
    {
        constexpr int Ch = ChannelIndex::Music;
        struct Case {
            const char *name;
            // Edit, send, end or drop; the value the model shows afterwards.
            std::function<void(SetEdits &, SentLedger &)> steps;
            int shown;
        };
        const auto edit = [this](SetEdits &edits, int value) {
            edits.raise(0, Ch, 0, value, device, 0);
            device.setHighPassFreqQuiet(Ch, value);
        };
        const auto send = [this](SetEdits &edits, SentLedger &ledger) {
            const std::uint32_t number = ledger.stamp();
            edits.posted(0, Ch, 0, device);
            edits.at(0, Ch, 0).sent(true, device, true);
            return number;
        };
        const std::vector<Case> cases = {
            {"taken", [&](SetEdits &e, SentLedger &l) { edit(e, 20); l.finished(send(e, l)); }, 20},
            {"dropped", [&](SetEdits &e, SentLedger &l) {
                 edit(e, 20);
                 const std::uint32_t n = send(e, l);
                 l.dropped(n, n);
             }, 10},
            {"never sent", [&](SetEdits &e, SentLedger &) { edit(e, 20); }, 10},
            {"taken, then one dropped", [&](SetEdits &e, SentLedger &l) {
                 edit(e, 20);
                 l.finished(send(e, l));
                 edit(e, 30);
                 const std::uint32_t n = send(e, l);
                 l.dropped(n, n);
             }, 20},
            {"taken, then reloaded", [&](SetEdits &e, SentLedger &l) {
                 edit(e, 20);
                 l.finished(send(e, l));
                 QVERIFY(!e.settle(device));
                 device.setHighPassFreqQuiet(Ch, 50);
             }, 50},
        };
        for (const Case &c : cases) {
            device.setHighPassFreqQuiet(Ch, 10);
            SetEdits edits({SetEdits::Part::HighPass});
            c.steps(edits, device.sentLedger());
            const int before = device.highPassFreq(Ch);
            QCOMPARE(edits.backToWhatTheUnitTook(device), before != c.shown);
            QVERIFY2(device.highPassFreq(Ch) == c.shown, c.name);
            QVERIFY2(!edits.waiting() && !edits.due(0, Ch, 0, device), c.name);
        }
    }
};

QTEST_MAIN(TestSetEdits)
#include "tst_set_edits.moc"
