/*
 * Drives a FormMainParams page against a test unit in both directions: an edit made on the page
 * must reach the unit, while values set by the program or loaded as an image must show without
 * going back out. init() opens a fresh page for each test, but the one unit keeps running across
 * all of them. Edits leave on a device tick, not at once, so a test acts, runs tickUntilQuiet()
 * and searches the returned frames for a parameter id. Here id 3 is the noise gate, 4 the pitch
 * step and 8 the optimisation choice.
 */
#include "FormMainParams.h"
#include "CompressorCur.h"
#include "PageTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

using namespace pagetest;

class TestMusicPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_unit.startForPages()); }
    void cleanupTestCase() { m_unit.stop(); }

    void init() { QVERIFY(pagetest::openPage(m_unit, m_page)); }
    void cleanup() { m_page.reset(); }

    void startsAtNoShiftInTheUnitsLanguage()
    {
        // Button numbers start at 1 and steps at 0, so btnp8 is step 7, the middle of the steps 0
        // to 14 and therefore no shift.
        QVERIFY(child<QAbstractButton>(m_page.get(), "btnp8")->isChecked());
        QCOMPARE(m_page->pitchStep(), std::uint8_t(7));
        QVERIFY(child<QWidget>(m_page.get(), "THR_pitch")->isHidden());
        QVERIFY(child<QWidget>(m_page.get(), "THR_param")->isHidden());
        QVERIFY(child<QWidget>(m_page.get(), "groupBox_4")->isHidden());
        // Opening the page must not send its starting values to the unit.
        QVERIFY(m_unit.tickUntilQuiet(1).empty());
        // The texts come from the page, not the form, once it is seen.
        const auto unseen = m_unit.host().make<FormMainParams>();
        // The label is emptied before show(), so the text compared below can only have been
        // written while the page was being shown.
        child<QLabel>(unseen.get(), "label_noisegate")->setText(QString());
        unseen->show();
        QCOMPARE(child<QLabel>(unseen.get(), "label_noisegate")->text(), QStringLiteral("噪声门"));
        QCOMPARE(child<QTabWidget>(unseen.get(), "tabWidget_2")->tabText(1), QStringLiteral("输入"));
    }

    // The limiter's times read in their units.
    void limiterTimeBoxesShowTheirUnits()
    {
        // A QSpinBox holds a whole number, so the decimals and the unit come from how the box
        // turns its value into text, not from the value itself.
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinbox_limit_attack")->text(), QStringLiteral("0.12ms"));
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinbox_limit_release")->text(), QStringLiteral("0.010s"));
    }

    void choiceGoesOutOnTheTick_data()
    {
        // The index doubles as the expected value: choosing entry 6 of the noise gate must send 6
        // under id 3.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("id");
        QTest::newRow("noise gate -60dB") << "combobox_noisegate" << 2 << 3;
        QTest::newRow("noise gate -36dB, the last") << "combobox_noisegate" << 6 << 3;
        QTest::newRow("optimisation on") << "comboBox_optimize" << 1 << 8;
    }
    void choiceGoesOutOnTheTick()
    {
        QFETCH(QString, combo);
        QFETCH(int, index);
        QFETCH(int, id);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays good for the whole child() call.
        auto *box = child<QComboBox>(m_page.get(), combo.toLatin1().constData());
        // Focus has to come first: a chooser changed without it is taken as set by the program,
        // and nothing would be sent.
        QVERIFY(focus(box));
        pagetest::choose(box, index);
        const auto sent = m_unit.tickUntilQuiet();
        QCOMPARE(OnlineUnit::sentValues(sent, MainParam, id), QList<int>{index});
        // The total is checked as well as the filtered list, so a stray frame for another
        // parameter fails the test too.
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(m_unit.unit().parameter(MainParam, id), index);
    }

    void pitchButtonSendsItsStepEvenWhenAlreadyChecked_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("7 down") << 1;
        QTest::newRow("4 down") << 5;
        QTest::newRow("7 up") << 15;
    }
    void pitchButtonSendsItsStepEvenWhenAlreadyChecked()
    {
        QFETCH(int, button);
        auto *b = child<QAbstractButton>(m_page.get(), QByteArray("btnp" + QByteArray::number(button)).constData());
        // The second round clicks a button that is already checked. Its state does not change, so
        // a page that listened only for changes of state would send nothing here.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(b->isChecked());
            const auto sent = m_unit.tickUntilQuiet();
            // Button 15 must send step 14, and button 1 step 0.
            QCOMPARE(OnlineUnit::sentValues(sent, MainParam, 4), QList<int>{button - 1});
        }
        int checked = 0;
        // The pattern takes only names made of btnp and digits. Counting the checked ones shows
        // that the click also released the button checked before.
        for (QAbstractButton *other : m_page->findChildren<QAbstractButton *>(QRegularExpression("^btnp\\d+$")))
            checked += other->isChecked();
        QCOMPARE(checked, 1);
    }

    // The three clicks ask for steps 2, 3 and 9 with no tick between them. Only 9 may go out, and
    // it goes out twice; 2 and 3 are replaced before a tick can send them.
    void burstOfPitchClicksSendsTheLatestTwice()
    {
        QTest::mouseClick(child<QAbstractButton>(m_page.get(), "btnp3"), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(m_page.get(), "btnp4"), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(m_page.get(), "btnp10"), Qt::LeftButton);
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), MainParam, 4), (QList<int>{9, 9}));
    }

    void editRefusedByAFullQueueReachesTheUnitLater_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::newRow("pitch button") << "btnp5" << "click" << 4 << 4;
        QTest::newRow("noise gate") << "combobox_noisegate" << "combo:2" << 3 << 2;
    }
    void editRefusedByAFullQueueReachesTheUnitLater()
    {
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(int, id);
        QFETCH(int, value);
        {
            // The edit and one tick happen while the queue is full, so the value cannot leave
            // then. After the release, drain() takes away what was queued, and a frame seen later
            // must come from the page trying again. The block ends the FullQueue before that
            // check.
            FullQueue full(m_unit);
            QVERIFY(full.isFull());
            QVERIFY(edit(m_page.get(), control, action));
            m_unit.device()->broadcastTimeOut();
            QVERIFY(full.release());
            m_unit.drain();
        }
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), MainParam, id), QList<int>{value});
        QCOMPARE(m_unit.unit().parameter(MainParam, id), value);
    }

    void valuesTheProgramSetsAreNotSent()
    {
        // Same index changes as an edit would make, but with no focus on the page.
        clearFocus(m_page.get());
        child<QComboBox>(m_page.get(), "combobox_noisegate")->setCurrentIndex(4);
        child<QComboBox>(m_page.get(), "comboBox_optimize")->setCurrentIndex(1);
        QVERIFY(m_unit.tickUntilQuiet().empty());
        // The page keeps its own value apart from the chooser: the box now stands at 4 while the
        // page still holds 0.
        QCOMPARE(m_page->noiseGateIndex(), std::uint8_t(0));
    }

    void loadedImageIsShownNotSent_data()
    {
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("gate");
        QTest::addColumn<int>("optimise");
        QTest::addColumn<int>("checkedButton");
        QTest::addColumn<int>("gateShown");
        QTest::addColumn<int>("optimiseShown");
        QTest::newRow("top step") << 14 << 5 << 1 << 15 << 5 << 1;
        QTest::newRow("lowest step") << 0 << 0 << 0 << 1 << 0 << 0;
        // Beyond the lists: the page keeps the value, the controls show none of it.
        QTest::newRow("out of range") << 20 << 9 << 3 << 8 << -1 << -1;
    }
    void loadedImageIsShownNotSent()
    {
        QFETCH(int, pitch);
        QFETCH(int, gate);
        QFETCH(int, optimise);
        QFETCH(int, checkedButton);
        QFETCH(int, gateShown);
        QFETCH(int, optimiseShown);
        // A focused chooser must not take the loaded value for an edit.
        QVERIFY(focus(child<QComboBox>(m_page.get(), "combobox_noisegate")));
        // Each pair is a position in the image and the value put there: pitch at 177, noise gate
        // at 175, optimisation at 480.
        loadImage(m_unit, {{177, pitch}, {175, gate}, {480, optimise}});
        QCOMPARE(m_page->pitchStep(), std::uint8_t(pitch));
        QCOMPARE(m_page->noiseGateIndex(), std::uint8_t(gate));
        QCOMPARE(m_page->optimiseIndex(), std::uint8_t(optimise));
        QVERIFY(child<QAbstractButton>(m_page.get(), QByteArray("btnp" + QByteArray::number(checkedButton)).constData())
                    ->isChecked());
        QCOMPARE(child<QComboBox>(m_page.get(), "combobox_noisegate")->currentIndex(), gateShown);
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_optimize")->currentIndex(), optimiseShown);
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    void musicLocksCoverAndDisable_data()
    {
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<bool>("pitchLocked");
        QTest::addColumn<bool>("paramLocked");
        // Bit 0x02 locks the parameters and bit 0x04 the pitch, so 0x06 locks both. Bit 0x01 must
        // leave this page alone.
        QTest::newRow("both") << 0x06 << true << true;
        QTest::newRow("parameters") << 0x02 << false << true;
        QTest::newRow("pitch") << 0x04 << true << false;
        QTest::newRow("music volume only") << 0x01 << false << false;
    }
    void musicLocksCoverAndDisable()
    {
        QFETCH(int, flagsB);
        QFETCH(bool, pitchLocked);
        QFETCH(bool, paramLocked);
        // All bits of the first byte are set in each row, so a page that read the wrong byte would
        // show locks the row does not expect.
        showLocks(m_unit, 0xFF, flagsB); // byte 0 belongs to the microphone side
        QCOMPARE(child<QWidget>(m_page.get(), "THR_pitch")->isVisible(), pitchLocked);
        QCOMPARE(child<QWidget>(m_page.get(), "THR_param")->isVisible(), paramLocked);

        auto *pitchButton = child<QAbstractButton>(m_page.get(), "btnp2");
        auto *gate = child<QComboBox>(m_page.get(), "combobox_noisegate");
        QCOMPARE(pitchButton->isEnabled(), !pitchLocked);
        QCOMPARE(gate->isEnabled(), !paramLocked);
        // The edits are tried whether or not the controls are locked. The checks then work both
        // ways: a locked control must send nothing, and an unlocked one must send something.
        QTest::mouseClick(pitchButton, Qt::LeftButton);
        gate->setFocus();
        QTest::keyClick(gate, Qt::Key_Down);
        const auto sent = m_unit.tickUntilQuiet();
        QCOMPARE(OnlineUnit::sentValues(sent, MainParam, 4).isEmpty(), pitchLocked);
        QCOMPARE(OnlineUnit::sentValues(sent, MainParam, 3).isEmpty(), paramLocked);

        // Clearing both bytes must undo everything on the same page, without reopening it.
        showLocks(m_unit, 0, 0);
        QVERIFY(child<QWidget>(m_page.get(), "THR_pitch")->isHidden());
        QVERIFY(child<QWidget>(m_page.get(), "THR_param")->isHidden());
        QVERIFY(pitchButton->isEnabled() && gate->isEnabled());
    }

    void compressorControlsDrawTheCurveAndSendNothing()
    {
        // child() looks the widget up as a plain QWidget, so the page must have a CompressorCur
        // under this name for the cast to hold.
        auto *curve = static_cast<CompressorCur *>(child<QWidget>(m_page.get(), "Compwidget"));
        QCOMPARE(curve->lowerLimit, -20.0f);
        QCOMPARE(curve->upperLimit, 16.0f);
        QCOMPARE(int(curve->ratioHandleEnabled), 1);

        auto *ratio = child<QSlider>(m_page.get(), "slider_comp_ratio1");
        QVERIFY(focus(ratio));
        pagetest::drag(ratio, 3);
        // Despite its name, spinbox_comp_ratio1 is a combo box; it, the curve and the page must
        // all follow the slider to index 3.
        QCOMPARE(child<QComboBox>(m_page.get(), "spinbox_comp_ratio1")->currentText(), QStringLiteral("16:1"));
        QCOMPARE(int(curve->ratioIndex), 3);
        QCOMPARE(m_page->compressorRatio(), std::uint8_t(3));

        auto *threshold = child<QDoubleSpinBox>(m_page.get(), "spinbox_comp_threshold");
        QVERIFY(typeInto(threshold, QStringLiteral("6.5")));
        // The page stores the threshold in half steps counted from the curve's lower limit of -20:
        // (6.5 + 20) * 2 = 53.
        QCOMPARE(m_page->compressorThreshold(), std::uint8_t(53));
        QCOMPARE(child<QSlider>(m_page.get(), "slider_comp_threshold1")->value(), 53);
        QCOMPARE(curve->threshold, 6.5f);

        auto *balance = child<QSlider>(m_page.get(), "sldr_balancd");
        QVERIFY(focus(balance));
        pagetest::drag(balance, 40);
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_balance")->currentText(), QStringLiteral("左 0%"));
        // The ratio and balance sliders had focus and the threshold was typed, yet none of these
        // edits may produce a frame, unlike the pitch and noise gate controls.
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

private:
    // Declared before the page so that it is destroyed after it.
    OnlineUnit m_unit;
    std::unique_ptr<FormMainParams> m_page;
};

QTEST_MAIN(TestMusicPage)
#include "tst_musicpage.moc"
