/*
 * Checks a microphone page: its combo boxes, the compressor curve drawn with the mouse, and its
 * lock. Combo choices go out as single parameters, while the curve goes out as one block holding a
 * switch and all its points, compared byte for byte with curveBlockOf(). As with the effects page,
 * edits need focus and wait for a tick, and changes made by the program or by a loaded image must
 * stay off the line. The unit is shared by the run; the page is rebuilt for each test.
 */
#include "FormMikeParams.h"
#include "MikeMultComp.h"
#include "PageTestSupport.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>
#include <vector>

using namespace pagetest;

namespace {
// Builds the expected block: the head bytes, the points as x, y pairs, then the tail if there is
// one. {0x70, 1} with the six points and tail 0 gives 2 + 12 + 1 = 15 bytes; without a tail it is
// 14. Each value is cut to a byte, so pass only 0 to 255.
std::vector<std::uint8_t> curveBlockOf(std::initializer_list<int> head, const std::vector<int> &points, int tail = -1)
{
    // Element by element: GCC 12 misreads a range insert here as out of bounds.
    std::vector<std::uint8_t> out;
    out.reserve(head.size() + points.size() + 1);
    for (int v : head)
        out.push_back(std::uint8_t(v));
    for (int v : points)
        out.push_back(std::uint8_t(v));
    // Zero is a real tail byte, so a negative number has to stand for none.
    if (tail >= 0)
        out.push_back(std::uint8_t(tail));
    return out;
}

// Six points in the block's coordinates, where y grows upwards. The widget and its boxes count y
// downwards from 192, so the third point, 90, 90 here, is shown as 90, 102.
const std::vector<int> StraightLine = {30, 30, 60, 60, 90, 90, 120, 120, 150, 150, 192, 192};

// Delivers one mouse event at once, so a test can read the curve straight after the call. The held
// buttons are the state after the event: a release therefore passes NoButton, while a press and a
// move pass LeftButton.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
}

class TestMikePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_unit.startForPages()); }
    void cleanupTestCase() { m_unit.stop(); }

    void init() { QVERIFY(pagetest::openPage(m_unit, m_page)); }
    void cleanup() { m_page.reset(); }

    // The compressor's and the limiter's times read in their units.
    void timeBoxesShowTheirUnits()
    {
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinbox_attack")->text(), QStringLiteral("0.12ms"));
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinbox_limit_attack")->text(), QStringLiteral("0.12ms"));
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinbox_release")->text(), QStringLiteral("0.010s"));
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinbox_limit_release")->text(), QStringLiteral("0.010s"));
    }

    // The enhancer list has one entry per percent from -50 to +50, so an entry's percentage is its
    // index less 50: index 60 reads +10%. Index 0 doubles as off.
    void builtWithItsLists()
    {
        auto *enhance = child<QComboBox>(m_page.get(), "comboBox_enhance");
        QCOMPARE(enhance->count(), 101);
        QCOMPARE(enhance->itemText(0), QStringLiteral("-50%(关)"));
        QCOMPARE(enhance->itemText(60), QStringLiteral("+10%"));
        QCOMPARE(enhance->currentIndex(), 0);
        for (const char *hidden : {"groupBox_2", "groupBox_3", "groupBox_4", "btnReadFBC", "THR_mike"})
            QVERIFY2(child<QWidget>(m_page.get(), hidden)->isHidden(), hidden);
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // The list index itself is what is sent, with no conversion. Index 100 covers the end of the
    // 101 enhancer entries.
    void choiceGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("id");
        QTest::newRow("noise gate -48dB") << "comboBox_noisegate" << 4 << 4;
        QTest::newRow("optimisation professional") << "comboBox_option" << 2 << 6;
        QTest::newRow("enhancer +10%") << "comboBox_enhance" << 60 << 7;
        QTest::newRow("enhancer +50%, the last") << "comboBox_enhance" << 100 << 7;
        QTest::newRow("EQ optimisation on") << "comboBox_Optimize" << 1 << 8;
    }
    void choiceGoesOutOnTheTick()
    {
        QFETCH(QString, combo);
        QFETCH(int, index);
        QFETCH(int, id);
        auto *box = child<QComboBox>(m_page.get(), combo.toLatin1().constData());
        QVERIFY(focus(box));
        pagetest::choose(box, index);
        const auto sent = m_unit.tickUntilQuiet();
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(OnlineUnit::sentValues(sent, EffectParam, id), QList<int>{index});
    }

    // With no control focused, setCurrentIndex() changes only what the box shows: nothing is sent,
    // and the stored noise gate stays 0 although the box stands at 3.
    void valuesTheProgramSetsAreNotSent()
    {
        clearFocus(m_page.get());
        child<QComboBox>(m_page.get(), "comboBox_noisegate")->setCurrentIndex(3);
        child<QComboBox>(m_page.get(), "comboBox_enhance")->setCurrentIndex(20);
        QVERIFY(m_unit.tickUntilQuiet().empty());
        QCOMPARE(m_page->noiseGateIndex(), std::uint8_t(0));
    }

    void resetSendsTheLongBlockAndOnOffTheShortOne()
    {
        MikeMultComp *curve = m_page->curveEditor();
        // Bends the curve behind the page's back, so that the reset has something to put right.
        curve->points[2] = QPoint(100, 40);
        QTest::mouseClick(child<QWidget>(m_page.get(), "btn_reset"), Qt::LeftButton);
        QCOMPARE(child<QSpinBox>(m_page.get(), "PX_3")->value(), 90);
        QCOMPARE(child<QSpinBox>(m_page.get(), "PY_3")->value(), 102);
        auto blocks = OnlineUnit::framesOf(m_unit.tickUntilQuiet(), EffectParam);
        QCOMPARE(blocks.size(), std::size_t(1));
        // A reset sends the long block: switch on, the straight line, and a closing 0.
        QCOMPARE(blocks[0].data, curveBlockOf({0x70, 1}, StraightLine, 0));

        QTest::mouseClick(child<QRadioButton>(m_page.get(), "radioButton_2"), Qt::LeftButton);
        blocks = OnlineUnit::framesOf(m_unit.tickUntilQuiet(), EffectParam);
        QCOMPARE(blocks.size(), std::size_t(1));
        // The on/off buttons send the short block, which has the switch and the points but no
        // closing byte.
        QCOMPARE(blocks[0].data, curveBlockOf({0x70, 0}, StraightLine));

        // Two clicks within one tick: the short block twice, with the latest switch.
        QTest::mouseClick(child<QRadioButton>(m_page.get(), "radioButton"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(m_page.get(), "radioButton_2"), Qt::LeftButton);
        blocks = OnlineUnit::framesOf(m_unit.tickUntilQuiet(), EffectParam);
        QCOMPARE(blocks.size(), std::size_t(2));
        QCOMPARE(blocks[1].data, curveBlockOf({0x70, 0}, StraightLine));
    }

    // The press lands on the second point: 60, 60 in the block is 60, 192 - 60 = 132 in the
    // widget. The final move asks for y 100, but the right neighbour stands at 102, so the point
    // stops there. Two moves before a tick still make one long block.
    void draggedPointIsShownAndSentOnce()
    {
        MikeMultComp *curve = m_page->curveEditor();
        mouse(curve, QEvent::MouseButtonPress, QPoint(60, 132), Qt::LeftButton);
        mouse(curve, QEvent::MouseMove, QPoint(70, 110), Qt::LeftButton);
        mouse(curve, QEvent::MouseMove, QPoint(74, 100), Qt::LeftButton);
        mouse(curve, QEvent::MouseButtonRelease, QPoint(74, 100), Qt::NoButton);
        QCOMPARE(curve->points[1], QPoint(74, 102)); // no higher than its right neighbour
        auto blocks = OnlineUnit::framesOf(m_unit.tickUntilQuiet(), EffectParam);
        QCOMPARE(blocks.size(), std::size_t(1));
        std::vector<int> points = StraightLine;
        points[2] = 74;
        // Turned back into the block's upward y: 192 - 102 = 90.
        points[3] = 192 - 102;
        QCOMPARE(blocks[0].data, curveBlockOf({0x70, 1}, points, 0));
        QCOMPARE(child<QSpinBox>(m_page.get(), "PX_2")->value(), 74);
        QCOMPARE(child<QSpinBox>(m_page.get(), "PY_2")->value(), 102);
        QCOMPARE(int(curve->lastMovedPoint), -1);
    }

    // The curve's block goes out in full once the queue takes it again.
    void curveRefusedByAFullQueueReachesTheUnitLater_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::vector<std::uint8_t>>("block");
        QTest::newRow("reset") << "btn_reset" << curveBlockOf({0x70, 1}, StraightLine, 0);
        QTest::newRow("off") << "radioButton_2" << curveBlockOf({0x70, 0}, StraightLine);
    }
    void curveRefusedByAFullQueueReachesTheUnitLater()
    {
        QFETCH(QString, button);
        QFETCH(std::vector<std::uint8_t>, block);
        {
            // The inner scope bounds the hold on the line. If a check fails and returns early, the
            // destructor still unlocks the exchange, so the unit can go on for later tests.
            FullQueue full(m_unit);
            QVERIFY(full.isFull());
            QTest::mouseClick(child<QWidget>(m_page.get(), button.toLatin1().constData()), Qt::LeftButton);
            // A tick while the queue is still full, so the page's attempt to send is refused and
            // it must remember the block.
            m_unit.device()->broadcastTimeOut();
            QVERIFY(full.release());
            // The filler that packed the queue was sent as effect parameters too; it has to be off
            // the line before the frames are counted below.
            m_unit.drain();
        }
        const auto blocks = OnlineUnit::framesOf(m_unit.tickUntilQuiet(), EffectParam);
        QCOMPARE(blocks.size(), std::size_t(1));
        QCOMPARE(blocks[0].data, block);
    }

    // Three ranges of the enhancer byte: 75 is stored and shown; 200, being above 126, becomes 0,
    // which is off; 110 lies between the list's last index and 126, so it is kept but the box
    // shows no selection.
    void loadedImageIsShownNotSent_data()
    {
        QTest::addColumn<int>("enhance");
        QTest::addColumn<int>("enhanceKept");
        QTest::addColumn<int>("enhanceShown");
        QTest::newRow("in range") << 75 << 75 << 75;
        QTest::newRow("above 126 is off") << 200 << 0 << 0;
        QTest::newRow("beyond the list is kept") << 110 << 110 << -1;
    }
    void loadedImageIsShownNotSent()
    {
        QFETCH(int, enhance);
        QFETCH(int, enhanceKept);
        QFETCH(int, enhanceShown);
        // Focus on the very box the image changes is the hard case: the new index must still not
        // pass for a user's edit.
        QVERIFY(focus(child<QComboBox>(m_page.get(), "comboBox_enhance")));
        loadImage(m_unit, {{19, 5}, {104, 1}, {105, enhance}, {479, 1}});
        QCOMPARE(m_page->enhanceIndex(), std::uint8_t(enhanceKept));
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_enhance")->currentIndex(), enhanceShown);
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_noisegate")->currentText(), QStringLiteral("-42dB"));
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_option")->currentText(), QStringLiteral("通俗"));
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_Optimize")->currentText(), QStringLiteral("开"));
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // The counterpart of the effects page's lock: here bit 0x02 locks and 0x04 does not.
    void microphoneLockCoversAndDisables_data()
    {
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<bool>("locked");
        QTest::newRow("microphone parameters") << 0x02 << true;
        QTest::newRow("effect parameters only") << 0x04 << false;
    }
    void microphoneLockCoversAndDisables()
    {
        QFETCH(int, flagsA);
        QFETCH(bool, locked);
        showLocks(m_unit, flagsA, 0xFF);
        QCOMPARE(child<QWidget>(m_page.get(), "THR_mike")->isVisible(), locked);
        auto *gate = child<QComboBox>(m_page.get(), "comboBox_noisegate");
        QCOMPARE(gate->isEnabled(), !locked);
        QCOMPARE(child<QWidget>(m_page.get(), "comboBox_enhance")->isEnabled(), !locked);
        // Left unchecked, since a locked box is disabled and cannot take focus.
        gate->setFocus();
        QTest::keyClick(gate, Qt::Key_Down);
        QTest::mouseClick(child<QWidget>(m_page.get(), "btn_reset"), Qt::LeftButton);
        // The key press and the reset click must send when unlocked and stay silent when locked.
        QCOMPARE(m_unit.tickUntilQuiet().empty(), locked);
        showLocks(m_unit, 0, 0);
        QVERIFY(child<QWidget>(m_page.get(), "THR_mike")->isHidden());
        QVERIFY(gate->isEnabled());
    }

private:
    // Outlives the page, which is declared after it and so destroyed first.
    OnlineUnit m_unit;
    std::unique_ptr<FormMikeParams> m_page;
};

// Defines main(), so this test has to be built as a program of its own, apart from the effects
// page's.
QTEST_MAIN(TestMikePage)
#include "tst_mikepage.moc"
