// How the user's actions become edits, across the whole window on the
// emulated unit: typed numbers go out complete and once, one-shot controls
// reach the unit through a full queue, a band edit keeps its output and band,
// and the keyboard focus never lands where the user cannot see.
#include "AuxDialog.h"
#include "CWidgetOutChannel.h"
#include "ChannelIndex.h"
#include "Form3Vol.h"
#include "FormMainVol.h"
#include "IDEVICE.h"
#include "FrameText.h"
#include "ProgramImage.h"
#include "RefreshCode.h"
#include "PageTestKit.h"
#include "ProtocolCommandTable.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include <set>

using frametext::bandGain;
using frametext::bytes;
using frametext::isBand;
using frametext::nameOf;
using windowpages::pageCases;
using windowpages::PageCase;

namespace {

// What the user can see of a widget: shown, and the topmost widget of the
// window at its centre.
bool seen(const QWidget *w)
{
    if (!w->isVisible() || w->visibleRegion().isEmpty())
        return false;
    const QWidget *top = w->window();
    const QWidget *hit = top->childAt(w->mapTo(top, w->rect().center()));
    return hit == w || (hit && w->isAncestorOf(hit));
}

// The text of a value the box does not hold now, as the box writes it.
template <typename Box, typename Value>
QString otherValueText(Box *box, Value lo, Value hi)
{
    const Value now = box->value();
    for (const Value v : {Value(lo + (hi - lo) * 2 / 3), Value(lo + (hi - lo) / 3), lo, hi}) {
        if (v == now)
            continue;
        const QSignalBlocker blocker(box);
        box->setValue(v);
        const QString text = box->cleanText();
        box->setValue(now);
        if (box->value() == now && !text.isEmpty())
            return text;
    }
    return {};
}

QString otherValueText(QAbstractSpinBox *box)
{
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
        return otherValueText(d, d->minimum(), d->maximum());
    if (auto *i = qobject_cast<QSpinBox *>(box))
        return otherValueText(i, i->minimum(), i->maximum());
    return {};
}

std::vector<unitemu::LoggedFrame> bandFrames(const std::vector<unitemu::LoggedFrame> &frames, int ch, int band)
{
    std::vector<unitemu::LoggedFrame> of;
    for (const auto &f : frames)
        if (isBand(f, ch, band))
            of.push_back(f);
    return of;
}

QString textOf(const QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>()->text();
}

} // namespace

class TestEditRules : public QObject
{
    Q_OBJECT

    WholeWindow m_app;

    IDEVICE *device() const { return m_app.online.device(); }
    CWidgetDevice *panel() const { return m_app.panel(); }
    void show(const PageCase &c) { windowpages::showPage(panel(), m_app.online, c); }

    // The output panel the user works: the one whose band controls show.
    CWidgetOutChannel *shownOutputPanel() const
    {
        for (CWidgetOutChannel *p : m_app.window->findChildren<CWidgetOutChannel *>())
            if (auto *b = p->findChild<QWidget *>(QStringLiteral("btnOutEQBypass")); b && seen(b))
                return p;
        return nullptr;
    }

    // Types the text one key a tick, confirms it, and confirms it again.
    void typeAndCheck(QAbstractSpinBox *box, const QString &text, QStringList &faults)
    {
        const QString name = nameOf(box);
        if (!pagetest::focus(box)) {
            faults << name + QLatin1String(": takes no focus");
            return;
        }
        m_app.online.drain();
        box->selectAll();
        std::vector<unitemu::LoggedFrame> typing;
        for (const QChar c : text) {
            QTest::keyClicks(box, QString(c));
            for (const auto &f : m_app.online.tickUntilQuiet(1))
                typing.push_back(f);
        }
        for (const auto &f : typing)
            faults << QStringLiteral("%1: typing \"%2\" sent %3 before it was complete").arg(name, text, bytes(f));
        QTest::keyClick(box, Qt::Key_Return);
        const auto sent = m_app.online.tickUntilQuiet(4);
        std::set<QString> once;
        for (const auto &f : sent)
            if (!once.insert(bytes(f)).second)
                faults << QStringLiteral("%1: \"%2\" sent %3 twice").arg(name, text, bytes(f));
        QTest::keyClick(box, Qt::Key_Return);
        for (const auto &f : m_app.online.tickUntilQuiet(4))
            faults << QStringLiteral("%1: Return on an unchanged value sent %2").arg(name, bytes(f));
    }

    // Every typed box the user can see now, each once.
    void typeIntoSeenBoxes(std::set<QAbstractSpinBox *> &done, QStringList &faults)
    {
        for (QAbstractSpinBox *box : m_app.window->findChildren<QAbstractSpinBox *>()) {
            if (done.count(box) || !seen(box) || !box->isEnabled() || box->isReadOnly())
                continue;
            done.insert(box);
            const QString text = otherValueText(box);
            if (!text.isEmpty())
                typeAndCheck(box, text, faults);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.open());
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
        // The window opens with its focus on a control the user sees, or none.
        if (QWidget *first = QApplication::focusWidget())
            QVERIFY2(seen(first), qPrintable(nameOf(first)));
        QVERIFY(windowpages::connectFromToolBar(panel(), m_app.online));
        m_app.warnings.clear();
    }

    void cleanupTestCase() { m_app.close(); }

    void pages_data() { windowpages::addPageRows(); }

    // Typed one key a tick, a number goes out when it is complete, once;
    // Return on the value a box holds sends nothing. Every box the user can
    // see on the page, on every tab of it.
    void typedBoxesSendTheirFinalValueOnce_data() { pages_data(); }
    void typedBoxesSendTheirFinalValueOnce()
    {
        QFETCH(int, row);
        show(pageCases[row]);
        QWidget *page = panel()->page(pageCases[row].page);
        std::set<QAbstractSpinBox *> done;
        QStringList faults;
        typeIntoSeenBoxes(done, faults);
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                typeIntoSeenBoxes(done, faults);
            }
            tabs->setCurrentIndex(was);
        }
        QVERIFY(!done.empty());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(m_app.warnings, QStringList());
    }

    // Round the whole window with Tab and with Shift+Tab: the focus lands
    // only on controls the user can see.
    void focusStaysOnWhatTheUserSees_data() { pages_data(); }
    void focusStaysOnWhatTheUserSees()
    {
        QFETCH(int, row);
        show(pageCases[row]);
        QStringList faults;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 400; ++i) {
                QWidget *focus = QApplication::focusWidget();
                QVERIFY(focus);
                QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget *now = QApplication::focusWidget();
                if (now && !seen(now))
                    faults << nameOf(now);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1String("focus on unseen: ") + faults.join(QLatin1String(", "))));
    }

    // A table, list or text box the user can see is one stop of the walk:
    // Tab and Shift+Tab leave it, the arrow keys move within a list.
    void tabLeavesEveryList_data() { pages_data(); }
    void tabLeavesEveryList()
    {
        QFETCH(int, row);
        show(pageCases[row]);
        QStringList faults;
        for (QAbstractScrollArea *area : m_app.window->findChildren<QAbstractScrollArea *>()) {
            if (!qobject_cast<QAbstractItemView *>(area) && !qobject_cast<QTextEdit *>(area) && !qobject_cast<QPlainTextEdit *>(area))
                continue;
            if (!seen(area) || !(area->focusPolicy() & Qt::TabFocus) || !area->isEnabled())
                continue;
            for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                QVERIFY(pagetest::focus(area));
                QTest::keyClick(area, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                const QWidget *now = QApplication::focusWidget();
                if (now == area || area->isAncestorOf(now))
                    faults << nameOf(area) + (key == Qt::Key_Tab ? QStringLiteral(" keeps Tab") : QStringLiteral(" keeps Shift+Tab"));
            }
            auto *view = qobject_cast<QAbstractItemView *>(area);
            const QAbstractItemModel *model = view ? view->model() : nullptr;
            if (!model || model->rowCount(view->rootIndex()) < 2)
                continue;
            QVERIFY(pagetest::focus(view));
            const QModelIndex first = model->index(0, 0, view->rootIndex());
            view->setCurrentIndex(first);
            QTest::keyClick(view, Qt::Key_Down);
            if (!view->hasFocus() || !view->currentIndex().isValid() || view->currentIndex() == first)
                faults << nameOf(view) + QStringLiteral(" does not move down");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
    }

    // A one-shot control clicked while the queue is full still reaches the
    // unit, and the screen agrees with it.
    void oneShotThroughAFullQueueReachesTheUnit()
    {
        show(pageCases[0]);
        CWidgetOutChannel *out = shownOutputPanel();
        QVERIFY(out);
        auto *bypass = out->findChild<QPushButton *>(QStringLiteral("btnOutEQBypass"));
        QVERIFY(bypass && seen(bypass));
        const bool was = bypass->isChecked();
        m_app.online.drain();
        m_app.online.unit().setStalled(true);
        for (int i = 0; i < 40; ++i)
            device()->sendEffectParam(0, i % 2); // fills the queue behind the stalled unit
        QTest::mouseClick(bypass, Qt::LeftButton);
        m_app.online.unit().setStalled(false);
        bool reached = false;
        for (int i = 0; i < 200 && !reached; ++i) {
            for (const auto &f : m_app.online.tickUntilQuiet(1))
                reached = reached || (f.command == ProtocolCommand::PeqBand && f.data.size() > 1 && f.data[0] == 0
                                      && f.data[1] == 0);
        }
        QVERIFY(reached);
        QCOMPARE(bypass->isChecked(), !was);
        QCOMPARE(int(device()->peqBypass(0, 0)), bypass->isChecked() ? 1 : 0);
    }

    // A hot key held while a box is half typed takes the keyboard from the
    // window for a moment: the typed text stays as typed, nothing of it goes
    // out, and the number goes out once the user completes it.
    void halfTypedNumberSurvivesAHotKey()
    {
        show(pageCases[0]);
        CWidgetOutChannel *mic = shownOutputPanel();
        QVERIFY(mic);
        auto *gain = mic->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain_2"));
        QVERIFY(gain && seen(gain));
        m_app.online.drain();
        QVERIFY(pagetest::focus(gain));
        gain->selectAll();
        QTest::keyClicks(gain, QStringLiteral("-2"));

        // The grab: the window loses the keyboard while the key is held.
        QWidget grab;
        grab.setGeometry(0, 0, 40, 40);
        grab.show();
        grab.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grab));
        m_app.window->findChild<Form3Vol *>()->mike_add_slot();
        auto during = m_app.online.tickUntilQuiet(4);
        grab.hide();
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
        QCOMPARE(QApplication::focusWidget(), gain);
        QCOMPARE(textOf(gain), QStringLiteral("-2"));
        for (const auto &f : bandFrames(during, 0, 1))
            QFAIL(qPrintable(QLatin1String("half typed, sent ") + bytes(f)));

        QTest::keyClicks(gain, QStringLiteral(".5"));
        QTest::keyClick(gain, Qt::Key_Return);
        const auto sent = bandFrames(m_app.online.tickUntilQuiet(6), 0, 1);
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(bandGain(sent.front()), 125); // -2.5 dB
        QCOMPARE(gain->value(), -2.5);
    }

    // The sub's filter frequency boxes follow the rule of every typed box:
    // while another window has the keyboard, a half-typed number stays as
    // typed and nothing goes out; Return afterwards sends it once.
    void subFilterBoxWaitsForTheUsersCommit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("id");
        QTest::newRow("low-pass") << "spbxOutLPFFreq" << 6;
        QTest::newRow("high-pass") << "spbxOutHPFFreq" << 5;
    }
    void subFilterBoxWaitsForTheUsersCommit()
    {
        QFETCH(QString, box);
        QFETCH(int, id);
        const auto filterFrames = [id](const std::vector<unitemu::LoggedFrame> &frames) {
            std::vector<unitemu::LoggedFrame> of;
            for (const auto &f : frames)
                if (f.command == ProtocolCommand::SubParam && f.data.size() > 2 && f.data[0] == id)
                    of.push_back(f);
            return of;
        };
        // In automatic mode the unit picks the set, and the sub's controls are covered.
        show(pageCases[5]);
        QVERIFY(windowpages::pickManualSing(m_app.window.get(), m_app.online));
        show(pageCases[2]);
        CWidgetOutChannel *sub = shownOutputPanel();
        QVERIFY(sub);
        auto *filter = sub->findChild<QSpinBox *>(box);
        QVERIFY(filter && seen(filter));
        QVERIFY(pagetest::typeInto(filter, QStringLiteral("120")));
        m_app.online.tickUntilQuiet(6);
        const int before = filter->value();

        QVERIFY(pagetest::focus(filter));
        filter->selectAll();
        QTest::keyClicks(filter, QStringLiteral("1"));
        const QString typed = textOf(filter);
        QWidget other;
        other.setGeometry(0, 0, 40, 40);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        const auto during = filterFrames(m_app.online.tickUntilQuiet(4));
        for (const auto &f : during)
            QFAIL(qPrintable(QLatin1String("half typed, sent ") + bytes(f)));
        QCOMPARE(textOf(filter), typed);
        QCOMPARE(filter->value(), before);

        other.hide();
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, QStringLiteral("50"));
        QTest::keyClick(filter, Qt::Key_Return);
        const auto sent = filterFrames(m_app.online.tickUntilQuiet(6));
        QCOMPARE(int(sent.size()), 1);
        QVERIFY(filter->value() != before);
        QCOMPARE(sent.front().data[1] | (sent.front().data[2] << 8), filter->value());
    }

    // A click on a part of the window that takes no focus (the plot of the
    // graph) commits the typed number, as moving on does.
    void clickAwayCommitsATypedNumber()
    {
        show(pageCases[0]);
        CWidgetOutChannel *mic = shownOutputPanel();
        QVERIFY(mic);
        auto *gain = mic->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain_2"));
        QVERIFY(gain && seen(gain));
        QWidget *plot = nullptr;
        for (auto *w : m_app.window->findChildren<QWidget *>(QStringLiteral("widgetCurve")))
            if (seen(w))
                plot = w;
        QVERIFY(plot && plot->focusPolicy() == Qt::NoFocus);
        m_app.online.drain();
        QVERIFY(pagetest::focus(gain));
        gain->selectAll();
        QTest::keyClicks(gain, QStringLiteral("3"));
        QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(2, 2));
        const auto sent = bandFrames(m_app.online.tickUntilQuiet(6), 0, 1);
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(bandGain(sent.front()), 180);
        QCOMPARE(gain->value(), 3.0);
    }

    // A number typed beyond a box's range is taken as the nearest end of
    // it, every key kept: not a number one key short.
    void numbersBeyondTheRangeAreClamped_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("top");
        QTest::newRow("band gain above") << 0 << "spbxOutEQGain" << "19" << true;
        QTest::newRow("band gain below") << 0 << "spbxOutEQGain" << "-22" << false;
        QTest::newRow("reverb pre-delay") << 4 << "spinBox_rev_predelay" << "257" << true;
    }
    void numbersBeyondTheRangeAreClamped()
    {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, top);
        show(pageCases[page]);
        QAbstractSpinBox *typed = nullptr;
        for (auto *b : panel()->findChildren<QAbstractSpinBox *>(box))
            if (seen(b))
                typed = b;
        QVERIFY(typed);
        auto shown = [typed] {
            auto *d = qobject_cast<QDoubleSpinBox *>(typed);
            return d ? d->value() : double(qobject_cast<QSpinBox *>(typed)->value());
        };
        // What the end of the range itself gives, typed from away from it.
        auto commit = [&](const QString &number) {
            typed->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(typed, top ? Qt::Key_PageDown : Qt::Key_PageUp);
            m_app.online.tickUntilQuiet(6);
            const double away = shown();
            if (!pagetest::typeInto(typed, number))
                return std::vector<unitemu::LoggedFrame>{};
            auto sent = m_app.online.tickUntilQuiet(6);
            return shown() == away ? std::vector<unitemu::LoggedFrame>{} : sent;
        };
        auto *d = qobject_cast<QDoubleSpinBox *>(typed);
        auto *i = qobject_cast<QSpinBox *>(typed);
        const double end = d ? (top ? d->maximum() : d->minimum()) : (top ? i->maximum() : i->minimum());
        QVERIFY(!commit(QString::number(end)).empty());
        const double atEnd = shown();
        const auto sent = commit(text);
        QVERIFY(!sent.empty());
        QCOMPARE(shown(), atEnd);
        if (page == 0)
            QCOMPARE(bandGain(sent.back()), int(std::lround(atEnd * 10)) + 150);
    }

    // An edit that the sing/dance switch itself commits goes out for the set
    // it was typed in, before the switch, and that set keeps it.
    void editCommittedBySingDanceKeepsItsSet()
    {
        show(pageCases[5]);
        QVERIFY(windowpages::pickManualSing(m_app.window.get(), m_app.online));
        QAbstractButton *sing = windowpages::modeButton(m_app.window.get(), "pushButtonsing");
        QAbstractButton *dance = windowpages::modeButton(m_app.window.get(), "pushButtondance");
        CWidgetOutChannel *out = shownOutputPanel();
        QVERIFY(out);
        auto *gain = out->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain"));
        QVERIFY(gain && seen(gain));
        QVERIFY(pagetest::focus(gain));
        gain->selectAll();
        QTest::keyClicks(gain, QStringLiteral("-4.4"));
        QTest::mouseClick(dance, Qt::LeftButton);
        const auto sent = m_app.online.tickUntilQuiet(6);
        QVERIFY(!sent.empty());
        QVERIFY2(isBand(sent.front(), ChannelIndex::Main, 0), qPrintable(bytes(sent.front())));
        QCOMPARE(bandGain(sent.front()), 106);
        QCOMPARE(int(bandFrames(sent, ChannelIndex::Main, 0).size()), 1);

        QTest::mouseClick(sing, Qt::LeftButton);
        m_app.online.tickUntilQuiet(4);
        QCOMPARE(device()->peqGain(ChannelIndex::Main, 0), 106);
        QCOMPARE(gain->value(), -4.4);
    }

    // One-shot clicks made while the queue is full reach the unit in the
    // order made, each of them.
    void oneShotsAtAFullQueueKeepTheirOrder()
    {
        show(pageCases[0]);
        CWidgetOutChannel *out = shownOutputPanel();
        QVERIFY(out);
        auto bypass = [out](int band) {
            return out->findChild<QPushButton *>(band ? QStringLiteral("btnOutEQBypass_%1").arg(band + 1)
                                                      : QStringLiteral("btnOutEQBypass"));
        };
        const int bands[] = {4, 5, 6, 4, 7};
        for (int b : bands)
            QVERIFY(bypass(b) && seen(bypass(b)));
        m_app.online.drain();
        m_app.online.unit().setStalled(true);
        for (int i = 0; i < 40; ++i)
            device()->sendEffectParam(0, i % 2);
        QList<int> clicked;
        for (int b : bands) {
            QTest::mouseClick(bypass(b), Qt::LeftButton);
            clicked << b;
        }
        m_app.online.unit().setStalled(false);
        QList<int> received;
        for (int i = 0; i < 200 && received.size() < clicked.size(); ++i)
            for (const auto &f : m_app.online.tickUntilQuiet(1))
                if (f.command == ProtocolCommand::PeqBand && f.data.size() > 1 && f.data[0] == 0)
                    received << f.data[1];
        QCOMPARE(received, clicked);
        for (int b : {4, 5, 6, 7})
            QCOMPARE(int(device()->peqBypass(0, b)), bypass(b)->isChecked() ? 1 : 0);
    }

    // A program's sub low-pass below the editing range shows as it is on the
    // box, the slider and the model; the first edit moves it within the
    // range and sends it.
    void loadedValueBeyondTheRangeShowsAsItIs()
    {
        show(pageCases[2]);
        CWidgetOutChannel *out = shownOutputPanel();
        QVERIFY(out);
        auto *box = out->findChild<QSpinBox *>(QStringLiteral("spbxOutLPFFreq"));
        auto *slider = out->findChild<QSlider *>(QStringLiteral("sldrOutLPFFreq"));
        QVERIFY(box && slider && seen(box));
        const int at = ProgramImageLayout::offsetOf(ProgramImageLayout::Field::SubLowPassFreqSing);
        device()->liveImage().data()[at] = 0;
        device()->liveImage().data()[at + 1] = 0;
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        m_app.online.tickUntilQuiet(2);
        QCOMPARE(device()->lowPassFreq(ChannelIndex::Sub), 0);
        QCOMPARE(box->value(), 0);
        QCOMPARE(slider->value(), 0);

        QVERIFY(pagetest::typeInto(box, QStringLiteral("20")));
        const auto sent = m_app.online.tickUntilQuiet(6);
        QVERIFY(!sent.empty());
        QCOMPARE(device()->lowPassFreq(ChannelIndex::Sub), 65);
        QCOMPARE(box->value(), 65);
        QCOMPARE(box->minimum(), 65);
        QCOMPARE(slider->value(), 65);
    }

    // The aux dialog's walk passes over the sliders beyond its edges: Tab
    // and the arrow keys reach only what it shows, and it opens on one.
    void auxDialogWalksOnlyWhatItShows()
    {
        AuxDialog dialog(panel());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        m_app.online.drain();
        QStringList faults;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 12; ++i) {
                QWidget *now = QApplication::focusWidget();
                if (!now || !seen(now)) {
                    faults << (now ? nameOf(now) : QStringLiteral("nothing"));
                    break;
                }
                QTest::keyClick(now, Qt::Key_Right);
                QTest::keyClick(QApplication::focusWidget(), key,
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
        for (const auto &f : m_app.online.tickUntilQuiet(4))
            if (f.command == ProtocolCommand::AuxParam && !f.data.empty())
                QVERIFY2(f.data[0] >= 3 && f.data[0] <= 6, qPrintable(bytes(f)));
        dialog.close();
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
    }

    // A band edit committed by a click on another channel goes out at once
    // for its own output and band, and never later for another output.
    void bandEditCommittedByAChannelSwitchKeepsItsBand()
    {
        show(pageCases[0]);
        CWidgetOutChannel *mic = shownOutputPanel();
        QVERIFY(mic);
        auto *gain = mic->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain_3"));
        QVERIFY(gain && seen(gain));
        const int musicBefore = device()->peqGain(1, 2);
        m_app.online.drain();
        QVERIFY(pagetest::focus(gain));
        gain->selectAll();
        QTest::keyClicks(gain, QStringLiteral("5"));
        QTest::mouseClick(windowpages::findButton(panel()->form()->formchtool, "btnmusic"), Qt::LeftButton);
        const auto sent = m_app.online.tickUntilQuiet(4);
        QCOMPARE(device()->peqGain(0, 2), 200); // 5 dB over the 0 dB step
        bool micBand3 = false;
        for (const auto &f : sent)
            micBand3 = micBand3 || isBand(f, 0, 2);
        QVERIFY2(micBand3, "the microphone's band 3 did not go out");
        QCOMPARE(device()->peqGain(1, 2), musicBefore);

        // Back on the microphone the box shows what went out.
        show(pageCases[0]);
        QCOMPARE(gain->value(), 5.0);
        // Nothing of it is left to leak into the music output.
        show(pageCases[1]);
        for (const auto &f : m_app.online.tickUntilQuiet(6))
            QVERIFY2(!isBand(f, 0, 2), qPrintable(bytes(f)));
    }
};

QTEST_MAIN(TestEditRules)
#include "tst_edit_rules.moc"
