// How the user's actions become edits, across the whole window on the
// emulated unit: typed numbers go out complete and once, one-shot controls
// reach the unit through a full queue, a band edit keeps its output and band,
// and the keyboard focus never lands where the user cannot see.
#include "CWidgetOutChannel.h"
#include "IDEVICE.h"
#include "PageTestKit.h"
#include "ProtocolCommandTable.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <set>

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

QString nameOf(const QWidget *w)
{
    QString path = w->objectName();
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path = p->objectName() + QLatin1Char('/') + path;
    return path;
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

QString bytes(const unitemu::LoggedFrame &f)
{
    QString s = QString::asprintf("%02X", f.command);
    for (std::uint8_t b : f.data)
        s += QString::asprintf(" %02X", b);
    return s;
}

bool isBand(const unitemu::LoggedFrame &f, int ch, int band)
{
    return f.command == ProtocolCommand::PeqBand && f.data.size() > 1 && f.data[0] == ch && f.data[1] == band;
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
        QTest::mouseClick(windowpages::findButton(panel()->form()->formtoolbutton, "btnConnect"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 1, 15000);
        m_app.warnings.clear();
    }

    void cleanupTestCase() { m_app.close(); }

    void pages_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(pageCases)); ++i)
            QTest::newRow(pageCases[i].tag) << i;
    }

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
