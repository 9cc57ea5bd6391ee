// Every action of the user reaches the unit, decided by what the user did and
// never by where the keyboard focus is: a wheel over a slider without focus,
// a click from another window, a number typed again after a hot key.
#include "AuxDialog.h"
#include "CWidgetOutChannel.h"
#include "ChannelIndex.h"
#include "EditedControls.h"
#include "Form3Vol.h"
#include "FrameText.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "PageTestKit.h"
#include "ProtocolCommandTable.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>

#include <cmath>
#include <set>

using frametext::bandGain;
using frametext::bytes;
using frametext::isBand;
using frametext::nameOf;
using windowpages::pageCases;
using windowpages::PageCase;

namespace {

// What the user reaches in the window, scrolling its content as needed:
// shown, within the widgets that hold it, and on top of what lies there.
bool reachable(const QWidget *w)
{
    if (!w->isVisible())
        return false;
    const QWidget *top = w->window();
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (p->objectName() == QLatin1String("centralwidget"))
            top = p;
    QRect area = w->rect();
    for (const QWidget *c = w; c != top && c->parentWidget(); c = c->parentWidget()) {
        area = area.translated(c->pos()) & c->parentWidget()->rect();
        if (area.isEmpty())
            return false;
    }
    const QWidget *hit = top->childAt(w->mapTo(top, w->rect().center()));
    return hit == w || (hit && w->isAncestorOf(hit));
}

// One notch of the wheel over the middle of a widget, towards the end it is
// away from; the focus stays where it is.
void wheel(QAbstractSlider *slider)
{
    const QPointF at = QPointF(slider->rect().center());
    const int delta = slider->value() < slider->maximum() ? 120 : -120;
    QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &event);
}

// What a box beside the slider must show once the slider moved; empty when
// it agrees.
QString disagreement(const QAbstractSlider *slider, const std::vector<EditedControls *> &bound)
{
    for (const EditedControls *controls : bound) {
        const auto &widgets = controls->controls();
        if (std::find(widgets.begin(), widgets.end(), slider) == widgets.end())
            continue;
        const double want = controls->scale().shown(slider->value());
        for (QWidget *w : widgets) {
            if (auto *d = qobject_cast<QDoubleSpinBox *>(w); d && std::abs(d->value() - want) > 1e-6)
                return QStringLiteral("%1 shows %2, not %3").arg(nameOf(d)).arg(d->value()).arg(want);
            if (auto *i = qobject_cast<QSpinBox *>(w); i && i->value() != int(std::lround(want)))
                return QStringLiteral("%1 shows %2, not %3").arg(nameOf(i)).arg(i->value()).arg(want);
        }
    }
    // An output panel's band gain: its box has the slider's name.
    QString name = slider->objectName();
    if (name.startsWith(QLatin1String("sldrOutEQGain"))) {
        name.replace(0, 4, QStringLiteral("spbx"));
        if (auto *box = slider->parentWidget()->findChild<QDoubleSpinBox *>(name);
            box && box->value() != GainSteps::eqDb(slider->value()))
            return QStringLiteral("%1 shows %2").arg(nameOf(box)).arg(box->value());
    }
    return {};
}

} // namespace

class TestUserActions : public QObject
{
    Q_OBJECT

    WholeWindow m_app;

    IDEVICE *device() const { return m_app.online.device(); }
    CWidgetDevice *panel() const { return m_app.panel(); }
    void show(const PageCase &c) { windowpages::showPage(panel(), m_app.online, c); }

    // Another window takes the keyboard, as a key grab or a click elsewhere does.
    static bool activateOther(QWidget &other)
    {
        other.setGeometry(0, 0, 40, 40);
        other.show();
        other.activateWindow();
        return QTest::qWaitForWindowActive(&other);
    }

    void activateEditor()
    {
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
    }

    CWidgetOutChannel *shownOutputPanel() const
    {
        for (CWidgetOutChannel *p : m_app.window->findChildren<CWidgetOutChannel *>())
            if (auto *b = p->findChild<QWidget *>(QStringLiteral("btnOutEQBypass")); b && reachable(b))
                return p;
        return nullptr;
    }

    // A wheel notch over every slider the user reaches in `in`, none of
    // them focused: each moves, goes out, and what shows it agrees.
    void wheelSeenSliders(QWidget *in, std::set<QAbstractSlider *> &done, QStringList &faults)
    {
        std::vector<EditedControls *> bound;
        for (EditedControls *c : m_app.window->findChildren<EditedControls *>())
            bound.push_back(c);
        for (EditedControls *c : in->findChildren<EditedControls *>())
            bound.push_back(c);
        for (QAbstractSlider *slider : in->findChildren<QAbstractSlider *>()) {
            if (done.count(slider) || qobject_cast<QScrollBar *>(slider) || !reachable(slider) || !slider->isEnabled() || slider->minimum() == slider->maximum())
                continue;
            done.insert(slider);
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
            m_app.online.drain();
            const int was = slider->value();
            wheel(slider);
            const QString name = nameOf(slider);
            if (slider->hasFocus())
                faults << name + QLatin1String(": the wheel gave it the focus");
            if (slider->value() == was) {
                faults << name + QLatin1String(": the wheel did not move it");
                continue;
            }
            if (m_app.online.tickUntilQuiet(4).empty())
                faults << QStringLiteral("%1: moved %2 to %3, nothing sent").arg(name).arg(was).arg(slider->value());
            if (const QString wrong = disagreement(slider, bound); !wrong.isEmpty())
                faults << name + QLatin1String(": ") + wrong;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.open());
        activateEditor();
        QVERIFY(windowpages::connectFromToolBar(panel(), m_app.online));
        m_app.warnings.clear();
    }

    void cleanupTestCase() { m_app.close(); }

    // Every slider of every page, on every tab of it, and the quick volumes.
    void wheelOverAnUnfocusedSliderSends_data() { windowpages::addPageRows(); }
    void wheelOverAnUnfocusedSliderSends()
    {
        QFETCH(int, row);
        show(pageCases[row]);
        QWidget *page = panel()->page(pageCases[row].page);
        std::set<QAbstractSlider *> done;
        QStringList faults;
        wheelSeenSliders(m_app.window.get(), done, faults);
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                wheelSeenSliders(m_app.window.get(), done, faults);
            }
            tabs->setCurrentIndex(was);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(m_app.warnings, QStringList());
    }

    // The aux dialog's sliders, and its labels with them.
    void wheelOverAnUnfocusedAuxSliderSends()
    {
        AuxDialog dialog(panel());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        std::set<QAbstractSlider *> done;
        QStringList faults;
        wheelSeenSliders(&dialog, done, faults);
        QVERIFY(!done.empty());
        for (int i = 0; i < AuxDialog::ValueCount; ++i)
            QCOMPARE(dialog.pendingCount(i), 0);
        dialog.close();
        activateEditor();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A number typed into one output's band box, then a click on another
    // channel from another window: nothing goes out for the output switched
    // to, and the number either went out for where it was typed or not at all.
    void typedBandNumberStaysWithItsOutput_data()
    {
        QTest::addColumn<int>("typedOn");
        QTest::addColumn<int>("typedCh");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("clickedCh");
        QTest::newRow("main, then microphone") << 5 << int(ChannelIndex::Main) << 0 << int(ChannelIndex::Microphone);
        QTest::newRow("main, then centre") << 5 << int(ChannelIndex::Main) << 3 << int(ChannelIndex::Centre);
    }
    void typedBandNumberStaysWithItsOutput()
    {
        QFETCH(int, typedOn);
        QFETCH(int, typedCh);
        QFETCH(int, clicked);
        QFETCH(int, clickedCh);
        show(pageCases[typedOn]);
        // The main output's bands open in the manual mode's sing set.
        auto *manual = m_app.window->findChild<QPushButton *>(QStringLiteral("pushButtonman"));
        auto *sing = m_app.window->findChild<QPushButton *>(QStringLiteral("pushButtonsing"));
        QVERIFY(manual && sing);
        QTest::mouseClick(manual, Qt::LeftButton);
        if (device()->danceMode() != 0)
            QTest::mouseClick(sing, Qt::LeftButton);
        m_app.online.tickUntilQuiet(4);
        QCOMPARE(int(device()->currentChannel()), typedCh);
        CWidgetOutChannel *out = shownOutputPanel();
        QVERIFY(out);
        auto *gain = out->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain"));
        QVERIFY(gain && reachable(gain));
        // Both bands away from -3 dB first, so that a move of the number shows.
        device()->setPeqGainLocal(typedCh, 0, GainSteps::EqZero, 0);
        device()->setPeqGainLocal(clickedCh, 0, GainSteps::EqZero, 0);
        const int typedBefore = device()->peqGain(typedCh, 0);
        m_app.online.drain();
        QVERIFY(pagetest::focus(gain));
        gain->selectAll();
        QTest::keyClicks(gain, QStringLiteral("-3"));

        QWidget other;
        QVERIFY(activateOther(other));
        QTest::mouseClick(windowpages::findButton(panel()->form()->formchtool, pageCases[clicked].channelButton),
                          Qt::LeftButton);
        auto sent = m_app.online.tickUntilQuiet(4);
        other.hide();
        activateEditor();
        QCOMPARE(int(device()->currentChannel()), clickedCh);
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        for (const auto &f : m_app.online.tickUntilQuiet(4))
            sent.push_back(f);

        for (const auto &f : sent)
            QVERIFY2(!isBand(f, clickedCh, 0), qPrintable(QLatin1String("sent for the wrong output: ") + bytes(f)));
        QCOMPARE(device()->peqGain(clickedCh, 0), GainSteps::EqZero);
        CWidgetOutChannel *now = shownOutputPanel();
        QVERIFY(now);
        auto *shown = now->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain"));
        QCOMPARE(shown->value(), 0.0);
        QCOMPARE(shown->findChild<QLineEdit *>()->text(), shown->textFromValue(0.0));
        // Where it was typed: sent once as typed, or kept as it was.
        std::vector<unitemu::LoggedFrame> typed;
        for (const auto &f : sent)
            if (isBand(f, typedCh, 0))
                typed.push_back(f);
        if (typed.empty()) {
            QCOMPARE(device()->peqGain(typedCh, 0), typedBefore);
        } else {
            QCOMPARE(int(typed.size()), 1);
            QCOMPARE(bandGain(typed.front()), GainSteps::EqZero - 30);
            QCOMPARE(device()->peqGain(typedCh, 0), GainSteps::EqZero - 30);
        }
    }

    // A hot key moves the music volume while the user types into its box:
    // the number typed, equal to the one the box held before, still goes out.
    void numberTypedAgainAfterAHotKeyGoesOut()
    {
        show(pageCases[1]);
        auto *strip = m_app.window->findChild<Form3Vol *>();
        QVERIFY(strip);
        auto *box = strip->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox_musicvol"));
        QVERIFY(box && reachable(box) && box->isEnabled());
        QVERIFY(pagetest::typeInto(box, QStringLiteral("-10")));
        m_app.online.tickUntilQuiet(4);
        QCOMPARE(box->value(), -10.0);

        QVERIFY(pagetest::focus(box));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("-1"));
        // The hot key held: the window loses the keyboard meanwhile.
        QWidget grab;
        QVERIFY(activateOther(grab));
        strip->music_dec_slot();
        const auto during = OnlineUnit::sentValues(m_app.online.tickUntilQuiet(4), ProtocolCommand::MainParam, 0);
        grab.hide();
        activateEditor();
        QCOMPARE(during, QList<int>{40});
        QCOMPARE(QApplication::focusWidget(), box);

        QTest::keyClicks(box, QStringLiteral("0"));
        QTest::keyClick(box, Qt::Key_Return);
        const auto sent = OnlineUnit::sentValues(m_app.online.tickUntilQuiet(4), ProtocolCommand::MainParam, 0);
        QCOMPARE(sent, QList<int>{41});
        QCOMPARE(box->value(), -10.0);
    }
};

QTEST_MAIN(TestUserActions)
#include "tst_user_actions.moc"
