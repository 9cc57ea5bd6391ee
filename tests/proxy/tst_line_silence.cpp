// When a silent line counts as lost: event sequences against the verdicts.
#include "LineSilence.h"

#include <QtTest>

#include <vector>

namespace {
// One finished exchange: when it ended, whether it heard anything, whether
// it was the probe.
struct Exchange {
    std::int64_t atMs;
    bool heard;
    bool probe;
};
using Exchanges = std::vector<Exchange>;
using V = LineSilence::Verdict;
using Verdicts = std::vector<int>; // of the silent exchanges, in order

constexpr int Wait = int(V::Wait);
constexpr int Probe = int(V::Probe);
constexpr int Lost = int(V::Lost);
} // namespace
Q_DECLARE_METATYPE(Exchanges)
Q_DECLARE_METATYPE(Verdicts)

class TestLineSilence : public QObject
{
    Q_OBJECT
private slots:
    void verdicts_data()
    {
        QTest::addColumn<Exchanges>("exchanges");
        QTest::addColumn<Verdicts>("verdicts");
        // The first silent exchange asks for a probe; later ones wait for it.
        QTest::newRow("one lost reply") << Exchanges{{0, false, false}, {150, true, false}} << Verdicts{Probe};
        QTest::newRow("probes chain while nothing answers")
            << Exchanges{{0, false, false}, {150, false, true}, {300, false, true}} << Verdicts{Probe, Probe, Probe};
        // Lost only after 2 s of silence, three exchanges and a probe.
        QTest::newRow("silent for 2 s with a probe")
            << Exchanges{{0, false, false}, {1000, false, true}, {2000, false, false}} << Verdicts{Probe, Probe, Lost};
        QTest::newRow("2 s but no probe came back")
            << Exchanges{{0, false, false}, {1000, false, false}, {2000, false, false}} << Verdicts{Probe, Wait, Wait};
        QTest::newRow("2 s over two exchanges")
            << Exchanges{{0, false, false}, {2000, false, true}} << Verdicts{Probe, Probe};
        // The count starts over; the second probe is still on its way.
        QTest::newRow("anything heard starts over")
            << Exchanges{{0, false, false}, {1000, false, true}, {1900, true, false}, {2100, false, false},
                         {4200, false, false}}
            << Verdicts{Probe, Probe, Wait, Wait};
        // A probe dropped with the queue is not waited for for ever.
        QTest::newRow("a probe never heard back from")
            << Exchanges{{0, false, false}, {1000, false, false}, {4500, false, false}} << Verdicts{Probe, Wait, Probe};
    }
    void verdicts()
    {
        QFETCH(Exchanges, exchanges);
        QFETCH(Verdicts, verdicts);
        LineSilence silence;
        Verdicts got;
        for (const Exchange &e : exchanges) {
            if (e.heard)
                silence.heard(e.probe);
            else
                got.push_back(int(silence.silent(e.atMs, e.probe)));
        }
        QCOMPARE(got, verdicts);
    }
};

QTEST_APPLESS_MAIN(TestLineSilence)
#include "tst_line_silence.moc"
