/*
 * Checks the four volume pages (mike, centre, sub and surround) together in one window, against a
 * unit that runs for the whole test program. The window and its pages are rebuilt before each test
 * function or data row, and tests address a page by its index in m_pages. A test operates a knob,
 * spin box or mute button, ticks the unit, and compares the frames by command and id with the
 * expected values. Further tests cover muting, typed text that is not yet committed, and setup
 * maxima that narrow or widen a strip without counting as an edit.
 */
#include "FormCenterVol.h"
#include "FormMikeVol.h"
#include "FormSubVol.h"
#include "FormSurroundVol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageFixture.h"
#include "QRotarySlider.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using pagetest::child;

namespace {
// An id means something only together with its command: id 9 is the centre gain under CenterParam
// but the sub mute under SubParam.
constexpr int EffectParam = 0x40;
constexpr int SurroundParam = 0x90;
constexpr int SubParam = 0xB0;
constexpr int CenterParam = 0xC0;
}

class TestVolumePages : public QObject
{
    Q_OBJECT
private slots:
    // Numbers show and read with a "." whatever the user's locale.
    void initTestCase() { QVERIFY(m_unit.startForPages(true)); }
    void cleanupTestCase() { m_unit.stop(); }

    // Maps the page numbers used in the data tables to page types; 3 and anything unlisted give
    // the surround page. Qt Test runs only slots without arguments, so this is not taken for a
    // test although it stands among the slots.
    static std::unique_ptr<CGainStripPage> newPage(int page, QWidget *parent)
    {
        switch (page) {
        case 0: return std::make_unique<FormMikeVol>(parent);
        case 1: return std::make_unique<FormCenterVol>(parent);
        case 2: return std::make_unique<FormSubVol>(parent);
        default: return std::make_unique<FormSurroundVol>(parent);
        }
    }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        new WindowContext(m_unit.device(), m_window.get());
        // The old pointers refer to pages that went away with the previous window.
        m_pages.clear();
        for (int i = 0; i < 4; ++i) {
            // The window, as parent, takes over ownership, so the list keeps plain pointers. The
            // append order must match the numbers in newPage, because tests use them as indexes.
            m_pages.append(newPage(i, m_window.get()).release());
            m_pages.back()->move(0, 180 * i);
        }
        // Four pages placed 180 apart need a height of 4 * 180 = 720.
        m_window->resize(415, 720);
        QVERIFY(pagetest::showAndActivate(m_window.get()));
        m_unit.drain();
    }

    // Deleting the window deletes the pages too, before cleanupTestCase stops the unit.
    void cleanup() { m_window.reset(); }

    void startAtTheDefaultsInTheUnitsLanguage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("formText");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("mike input") << 0 << "spinBox_input" << "6.0dB" << "label1" << "Mike Input Vol" << "话筒输入音量";
        QTest::newRow("mike effect") << 0 << "spinBox_effect" << "0.0dB" << "label2" << "Mike Effect Vol" << "话筒效果音量";
        QTest::newRow("centre") << 1 << "spinbox_gain" << "0.0dB" << "label_2" << "中置输出音量" << "中置音量";
        // The sub titles read the same before and after the page is shown, so in these rows only
        // the mute buttons reveal the change of language.
        QTest::newRow("sub") << 2 << "spinbox_gain" << "10.0dB" << "label3" << "超低音音量" << "超低音音量";
        QTest::newRow("sub mike") << 2 << "spinbox_mike_gain" << "0.0dB" << "label1" << "麦克风音量" << "麦克风音量";
        QTest::newRow("surround") << 3 << "spinbox_gain" << "0.0dB" << "label" << "环绕音量" << "环绕声音量";
    }

    void startAtTheDefaultsInTheUnitsLanguage()
    {
        QFETCH(int, page);
        QFETCH(QString, spin);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(QString, formText);
        QFETCH(QString, chinese);
        QCOMPARE(spinBox(page, spin)->text(), shown);
        QVERIFY(m_pages[1]->isHidden()); // the centre page hides itself
        // The form's texts until a page is first seen, the unit's language's after.
        const std::unique_ptr<CGainStripPage> unseen = newPage(page, m_unit.host().widget());
        QCOMPARE(child<QLabel>(unseen.get(), title.toLatin1().constData())->text(), formText);
        for (QPushButton *b : unseen->findChildren<QPushButton *>())
            QCOMPARE(b->text(), QStringLiteral("Mute"));
        // The centre page is still hidden here and changes its texts only when first shown.
        m_pages[page]->show();
        QVERIFY(m_unit.tickUntilQuiet(1).empty());
        QCOMPARE(child<QLabel>(m_pages[page], title.toLatin1().constData())->text(), chinese);
        for (QPushButton *b : m_pages[page]->findChildren<QPushButton *>())
            QCOMPARE(b->text(), QStringLiteral("静音"));
    }

    void editGoesOutOnTheTick_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input"); // knob position, typed text, or empty for a click
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("mike input knob") << 0 << "slider_input" << "30" << EffectParam << 1 << QList<int>{30};
        // The mike input has 0 dB at 48 with half-decibel steps: -24 dB is 2 * (-24) + 48 = 0, and
        // the default 60 reads 6.0dB.
        QTest::newRow("mike input typed -24") << 0 << "spinBox_input" << "-24" << EffectParam << 1 << QList<int>{0};
        // Here 0 dB is at 60 instead, so -10 dB becomes 60 - 20 = 40.
        QTest::newRow("mike effect typed -10") << 0 << "spinBox_effect" << "-10" << EffectParam << 3 << QList<int>{40};
        QTest::newRow("mike input mute") << 0 << "mute_input" << "" << EffectParam << 0 << QList<int>{1};
        QTest::newRow("mike effect mute") << 0 << "mute_effect" << "" << EffectParam << 2 << QList<int>{1};
        QTest::newRow("centre knob") << 1 << "slider_gain" << "20" << CenterParam << 9 << QList<int>{20};
        // Both of the button's click signals count: one click goes out twice.
        QTest::newRow("centre mute") << 1 << "btn_mute" << "" << CenterParam << 10 << QList<int>{1, 1};
        // The sub gain has 0 dB at 40: -20 dB gives 0, and the default 60 reads 10.0dB.
        QTest::newRow("sub typed -20") << 2 << "spinbox_gain" << "-20" << SubParam << 8 << QList<int>{0};
        QTest::newRow("sub mute") << 2 << "btn_mute" << "" << SubParam << 9 << QList<int>{1};
        QTest::newRow("sub mike knob") << 2 << "slider_mike_gain" << "12" << SubParam << 0 << QList<int>{12};
        QTest::newRow("sub mike mute") << 2 << "btn_mike_mute" << "" << SubParam << 1 << QList<int>{1};
        QTest::newRow("sub music typed -1") << 2 << "spinbox_music_gain" << "-1" << SubParam << 2 << QList<int>{58};
        QTest::newRow("sub music mute") << 2 << "btn_music_mute" << "" << SubParam << 3 << QList<int>{1};
        // With 0 dB at 60, -5 dB goes out as 60 - 10 = 50.
        QTest::newRow("surround typed -5") << 3 << "spinbox_gain" << "-5" << SurroundParam << 19 << QList<int>{50};
        QTest::newRow("surround mute") << 3 << "btn_mute" << "" << SurroundParam << 20 << QList<int>{1};
    }

    void editGoesOutOnTheTick()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QString, input);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(QList<int>, sent);
        // Needed for the centre page, which hides itself and could not take the focus or a click
        // otherwise.
        m_pages[page]->show();
        QWidget *w = child<QWidget>(m_pages[page], control.toLatin1().constData());
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // Whatever is neither a push button nor a spin box is cast to a knob without a check,
            // so a row naming another kind of widget needs its own branch.
            QVERIFY(pagetest::focus(w));
            if (auto *box = qobject_cast<QSpinBox *>(w))
                pagetest::typeInto(box, input);
            else
                pagetest::drag(static_cast<QRotarySlider *>(w), input.toInt());
        }
        const auto frames = m_unit.tickUntilQuiet();
        QCOMPARE(OnlineUnit::sentValues(frames, command, id), sent);
        // Counts the frames of all commands and ids, so a stray frame for another parameter fails
        // the row.
        QCOMPARE(int(frames.size()), int(sent.size()));
        QCOMPARE(m_unit.unit().parameter(command, id), sent.last());
    }

    // A single knob move goes out once, as the edit table shows; several moves before a tick go
    // out as two frames, both with the last value. The 10 and 11 are never sent.
    void burstOfKnobMovesIsSentTwiceWithTheLatestValue()
    {
        auto *k = knob(3, "slider_gain");
        QVERIFY(pagetest::focus(k));
        for (int v : {10, 11, 12})
            pagetest::drag(k, v);
        QCOMPARE(spinBox(3, "spinbox_gain")->value(), 12);
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), SurroundParam, 19), (QList<int>{12, 12}));
    }

    void mutedStripIsDisabledFromTheNextTick()
    {
        auto *mute = child<QPushButton>(m_pages[2], "btn_mike_mute");
        QTest::mouseClick(mute, Qt::LeftButton);
        // The click alone does not disable the strip yet; that comes with the tick.
        QVERIFY(knob(2, "slider_mike_gain")->isEnabled());
        m_unit.tickUntilQuiet(1);
        QVERIFY(!knob(2, "slider_mike_gain")->isEnabled());
        QVERIFY(!spinBox(2, "spinbox_mike_gain")->isEnabled());
        // The button must stay usable, or the strip could not be unmuted, and the music strip on
        // the same page is not affected.
        QVERIFY(mute->isEnabled());
        QVERIFY(knob(2, "slider_music_gain")->isEnabled());
        QTest::mouseClick(mute, Qt::LeftButton);
        m_unit.tickUntilQuiet(1);
        QVERIFY(knob(2, "slider_mike_gain")->isEnabled());
        // Muting and unmuting leave the stored gain at its default.
        QCOMPARE(static_cast<FormSubVol *>(m_pages[2])->gain(FormSubVol::Mike), 60);
    }

    void typedValueGoesOutOnceWhenTheFocusLeaves()
    {
        auto *box = spinBox(0, "spinBox_effect");
        QVERIFY(pagetest::focus(box));
        // Selecting the old text first makes the typed characters replace it rather than join it.
        box->selectAll();
        QTest::keyClicks(box, "-3");
        // No Enter was pressed, so the text is still being edited and a tick must not send it.
        QVERIFY(m_unit.tickUntilQuiet(1).empty());
        QVERIFY(pagetest::focus(knob(0, "slider_effect")));
        const auto frames = m_unit.tickUntilQuiet();
        // Losing the focus commits -3 dB as 60 - 2 * 3 = 54. The knob then follows to 54 without a
        // second frame.
        QCOMPARE(OnlineUnit::sentValues(frames, EffectParam, 3), QList<int>{54});
        QCOMPARE(int(frames.size()), 1);
        QCOMPARE(static_cast<FormMikeVol *>(m_pages[0])->gain(FormMikeVol::Effect), 54);
        QCOMPARE(knob(0, "slider_effect")->value(), 54);
    }

    void setupMaximumBoundsItsStrips_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("maximum");
        // Expected maxima of: mike input, mike effect, centre, sub, sub mike, sub music, surround.
        QTest::addColumn<QList<int>>("maxima");
        // Setup value 2 bounds the centre strip as well as the sub strip, but not the sub page's
        // mike and music strips.
        QTest::newRow("sub maximum 40") << 2 << 40 << QList<int>{60, 60, 40, 40, 60, 60, 60};
        QTest::newRow("mike maximum 63") << 0 << 63 << QList<int>{63, 60, 60, 60, 60, 60, 60};
        QTest::newRow("effect maximum 61") << 4 << 61 << QList<int>{60, 61, 60, 60, 60, 60, 60};
        QTest::newRow("music maximum") << 1 << 20 << QList<int>{60, 60, 60, 60, 60, 60, 60};
        // The centre strip follows value 2, not this one; values 1, 3 and 8 leave all seven strips
        // at 60.
        QTest::newRow("centre maximum") << 3 << 20 << QList<int>{60, 60, 60, 60, 60, 60, 60};
        QTest::newRow("PEQ limit") << 8 << 20 << QList<int>{60, 60, 60, 60, 60, 60, 60};
    }

    void setupMaximumBoundsItsStrips()
    {
        QFETCH(int, which);
        QFETCH(int, maximum);
        QFETCH(QList<int>, maxima);
        // Even a focused knob must not take the bound for an edit.
        QVERIFY(pagetest::focus(knob(2, "slider_gain")));
        // The maximum comes before the setup value's number, the reverse of the column order
        // above.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, maximum, which);
        // This list, the spin box names below and the maxima column run in parallel, so a strip
        // added to one must go into the others at the same position.
        const QList<std::pair<int, const char *>> knobs = {{0, "slider_input"}, {0, "slider_effect"},
                                                           {1, "slider_gain"},  {2, "slider_gain"},
                                                           {2, "slider_mike_gain"}, {2, "slider_music_gain"},
                                                           {3, "slider_gain"}};
        const QList<const char *> spins = {"spinBox_input", "spinBox_effect", "spinbox_gain", "spinbox_gain",
                                           "spinbox_mike_gain", "spinbox_music_gain", "spinbox_gain"};
        for (int i = 0; i < knobs.size(); ++i) {
            QCOMPARE(knob(knobs[i].first, knobs[i].second)->maximum(), maxima[i]);
            QCOMPARE(spinBox(knobs[i].first, spins[i])->maximum(), maxima[i]);
        }
        QVERIFY(m_unit.tickUntilQuiet().empty());
        // The bound limits only what the controls show: with a maximum of 40 the knob drops to 40,
        // while the page keeps its gain of 60 and sends nothing.
        QCOMPARE(static_cast<FormSubVol *>(m_pages[2])->gain(FormSubVol::Sub), 60);
        if (which == 2)
            QCOMPARE(knob(2, "slider_gain")->value(), 40);
        if (which == 0) {
            // 63 can be reached only once the maximum has been raised from 60; it reads (63 - 48)
            // / 2 = 7.5 dB.
            spinBox(0, "spinBox_input")->setValue(63);
            QCOMPARE(spinBox(0, "spinBox_input")->text(), QStringLiteral("7.5dB"));
        }
        if (which == 4) {
            // One step above the usual maximum reads (61 - 60) / 2 = 0.5 dB.
            spinBox(0, "spinBox_effect")->setValue(61);
            QCOMPARE(spinBox(0, "spinBox_effect")->text(), QStringLiteral("0.5dB"));
        }
    }

    void knobsUseTheFixedScaleWhereTheMaximumMoves()
    {
        QCOMPARE(int(knob(0, "slider_input")->sweepKind), 10);
        QCOMPARE(int(knob(1, "slider_gain")->sweepKind), 10);
        QCOMPARE(int(knob(2, "slider_gain")->sweepKind), 30);
        QCOMPARE(int(knob(2, "slider_mike_gain")->sweepKind), 0);
        QCOMPARE(int(knob(3, "slider_gain")->sweepKind), 30);
        // The search goes through all four pages, the hidden centre page included, so it also
        // covers knobs not named above.
        for (QRotarySlider *k : m_window->findChildren<QRotarySlider *>())
            QCOMPARE(k->skinIndex, 1);
    }

private:
    IDEVICE *device() const { return m_unit.device(); }
    QRotarySlider *knob(int page, const char *name) const { return child<QRotarySlider>(m_pages[page], name); }
    QSpinBox *spinBox(int page, const QString &name) const
    {
        // The temporary byte array lasts until the call returns, so its pointer is valid for the
        // lookup.
        return child<QSpinBox>(m_pages[page], name.toLatin1().constData());
    }

    // Declared first so that it outlives the window and the pages connected to its device.
    OnlineUnit m_unit;
    std::unique_ptr<QWidget> m_window;
    QList<CGainStripPage *> m_pages;
};

QTEST_MAIN(TestVolumePages)
#include "tst_volumepages.moc"
