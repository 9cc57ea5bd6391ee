// When a probe is due and when a silent line counts as lost: event
// sequences against what the watch answers.
#include "LineSilence.h"

#include <QtTest>

#include <vector>

namespace {
enum class Event {
    Heard,         // a whole reply to a request other than the probe
    ProbeAnswered, // the probe's own reply
    Silent,        // a request that expected a reply heard nothing
    ProbeSilent,   // so did the probe
    Tick,          // the tick asks whether a probe is due (the first at once)
    ExchangeEnd,   // an exchange's end asks the same (never the first at once)
    Refused,       // the probe asked for could not be queued
};
struct Step {
    std::int64_t atMs;
    Event event;
};
using Steps = std::vector<Step>;
// What the silent exchanges and the asks answered, in order: W(ait) or
// L(ost) for the silences, P(robe) or -(none) for the asks.
using Answers = QString;
} // namespace
Q_DECLARE_METATYPE(Steps)

class TestLineSilence : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        using E = Event;
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Answers>("answers");
        QTest::newRow("the session's first probe goes at once, from the tick only")
            << Steps{{0, E::ExchangeEnd}, {10, E::Tick}, {20, E::Tick}} << Answers("-P-");
        QTest::newRow("then one after 2 s without a word")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {1000, E::Heard}, {2900, E::Tick}, {3000, E::Tick},
                     {3010, E::ExchangeEnd}}
            << Answers("P-P-");
        QTest::newRow("anything heard puts the probe off")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {1900, E::Heard}, {2200, E::Tick}, {3900, E::Tick}}
            << Answers("P-P");
        QTest::newRow("an idle unit that answered probes, gone silent: lost after three silent probes")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {2150, E::Tick}, {2310, E::ProbeSilent},
                     {2350, E::Tick}, {2510, E::ProbeSilent}, {2550, E::Tick}, {2710, E::ProbeSilent}}
            << Answers("PPWPWPL");
        QTest::newRow("one lost probe reply is not a lost line")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {2150, E::Tick}, {2310, E::ProbeSilent},
                     {2350, E::Tick}, {2500, E::ProbeAnswered}, {2550, E::Tick}}
            << Answers("PPWP-");
        // A unit that never answered one: its probes' silence weighs nothing,
        // and it gets one a silence.
        QTest::newRow("a unit that ignores the probe keeps its idle session")
            << Steps{{0, E::Tick}, {160, E::ProbeSilent}, {500, E::Heard}, {2500, E::Tick}, {2660, E::ProbeSilent},
                     {2700, E::Tick}, {9000, E::Tick}, {9100, E::ExchangeEnd}}
            << Answers("PWPW---");
        QTest::newRow("a unit that ignores the probe is lost when its reads go unanswered")
            << Steps{{0, E::Tick}, {160, E::ProbeSilent}, {200, E::Heard}, {300, E::Silent}, {1200, E::Silent},
                     {2200, E::Silent}, {2210, E::ExchangeEnd}, {2370, E::ProbeSilent}}
            << Answers("PWWWWPL");
        QTest::newRow("unanswered reads for 2 s end the session only once a probe went unanswered too")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {300, E::Silent}, {1200, E::Silent}, {2200, E::Silent},
                     {2400, E::Silent}, {2410, E::ExchangeEnd}, {2570, E::ProbeSilent}}
            << Answers("PWWWWPL");
        QTest::newRow("a probe asked before the last reply says nothing of the silence after it")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {2200, E::Tick}, {2250, E::Heard},
                     {2300, E::ProbeSilent}, {2500, E::Silent}, {3500, E::Silent}, {4300, E::Silent},
                     {4310, E::ExchangeEnd}, {4470, E::ProbeSilent}}
            << Answers("PPWWWWPL");
        QTest::newRow("one probe out at a time; one dropped with its queue is asked again")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {2200, E::Tick}, {2300, E::Tick}, {6000, E::Tick},
                     {6300, E::Tick}, {6400, E::Tick}}
            << Answers("PP--P-");
        QTest::newRow("a refused probe is asked for again")
            << Steps{{0, E::Tick}, {1, E::Refused}, {50, E::Tick}, {200, E::ProbeAnswered}, {2300, E::Tick},
                     {2301, E::Refused}, {2350, E::ExchangeEnd}}
            << Answers("PPPP");
        QTest::newRow("lost replies among answers: never lost")
            << Steps{{0, E::Tick}, {150, E::ProbeAnswered}, {300, E::Silent}, {600, E::Heard}, {900, E::Silent},
                     {1200, E::Silent}, {1500, E::Heard}, {1800, E::Silent}, {2100, E::Silent}, {2400, E::Heard},
                     {2700, E::Silent}}
            << Answers("PWWWWWW");
    }
    void answers()
    {
        QFETCH(Steps, steps);
        QFETCH(Answers, answers);
        LineSilence silence;
        silence.reset(0);
        QString got;
        const auto verdict = [](LineSilence::Verdict v) { return v == LineSilence::Verdict::Lost ? 'L' : 'W'; };
        for (const Step &s : steps) {
            switch (s.event) {
            case Event::Heard:
                silence.heard(s.atMs);
                break;
            case Event::ProbeAnswered:
                silence.heard(s.atMs, true, true);
                break;
            case Event::Silent:
                got += QLatin1Char(verdict(silence.silent(s.atMs, false)));
                break;
            case Event::ProbeSilent:
                got += QLatin1Char(verdict(silence.silent(s.atMs, true)));
                break;
            case Event::Tick:
            case Event::ExchangeEnd:
                got += QLatin1Char(silence.probeDue(s.atMs, s.event == Event::Tick) ? 'P' : '-');
                break;
            case Event::Refused:
                silence.probeRefused();
                break;
            }
        }
        QCOMPARE(got, answers);
    }
};

QTEST_APPLESS_MAIN(TestLineSilence)
#include "tst_line_silence.moc"
