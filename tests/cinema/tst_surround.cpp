/*
 * Drives the surround parameter page with simulated mouse and keyboard input and checks which
 * frames the edits put out. One OnlineUnit runs for the whole test program, while the page is made
 * anew before each test function or data row and destroyed after it. A test edits a control, calls
 * tickUntilQuiet to collect the frames, and compares them by command and id with the expected
 * values. Other tests cover what must stay silent, such as showing a page, twin controls following
 * each other and refresh broadcasts.
 */
#include "FormSurroundParams.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageFixture.h"
#include "RefreshCode.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

using pagetest::child;

namespace {
// The command under which this page's frames and unit parameters are looked up; the id picks the
// value within it.
constexpr int SurroundParam = 0x90;
}

class TestSurroundPage : public QObject
{
    Q_OBJECT
private slots:
    // Numbers show and read with a "." whatever the user's locale.
    void initTestCase() { QVERIFY(m_unit.startForPages(true)); }
    void cleanupTestCase() { m_unit.stop(); }

    // Qt Test calls this before each test function and again for each data row, so no row sees
    // another row's page, though the unit is not restarted in between.
    void init()
    {
        m_page = m_unit.host().make<FormSurroundParams>();
        QVERIFY(pagetest::showAndActivate(m_page.get()));
        // The tests compare exact frame lists, so nothing left over from opening the page may
        // reach their first tick.
        m_unit.drain();
    }

    void cleanup() { m_page.reset(); }

    void startsAtTheDefaultsInTheUnitsLanguage()
    {
        QCOMPARE(child<QTabWidget>(page(), "tabWidget_2")->currentIndex(), 1);
        QCOMPARE(child<QSpinBox>(page(), "spinbox_echo")->text(), QStringLiteral("0.0dB"));
        auto *ratio = child<QComboBox>(page(), "comboBox_music");
        // The entries are 5% apart around LR100% at index 20: index 2 is R 10%, index 39 is L 5%.
        // A slider position is the same number as the combo index.
        QCOMPARE(ratio->count(), 41);
        QCOMPARE(ratio->currentText(), QStringLiteral("LR100%"));
        QCOMPARE(ratio->itemText(0), QStringLiteral("R  0%"));
        QCOMPARE(ratio->itemText(2), QStringLiteral("R 10%"));
        QCOMPARE(ratio->itemText(39), QStringLiteral("L 5%"));
        QCOMPARE(ratio->itemText(40), QStringLiteral("L 0%"));
        // The form's own text until the page is first seen.
        const auto unseen = m_unit.host().make<FormSurroundParams>();
        QCOMPARE(child<QLabel>(unseen.get(), "label_9")->text(), QStringLiteral("music"));
        unseen->show();
        QCOMPARE(child<QLabel>(unseen.get(), "label_9")->text(), QStringLiteral("音乐"));
        // Building and showing the second page, texts included, must not send anything.
        QVERIFY(m_unit.tickUntilQuiet(1).empty());
        QCOMPARE(child<QLabel>(page(), "label")->text(), QStringLiteral("环绕参数"));
        QCOMPARE(child<QLabel>(page(), "label_9")->text(), QStringLiteral("音乐"));
        QCOMPARE(child<QPushButton>(page(), "btn_reverb")->text(), QStringLiteral("静音"));
        QCOMPARE(child<QTabWidget>(page(), "tabWidget_2")->tabText(0), QStringLiteral("空间效果"));
        QCOMPARE(child<QComboBox>(page(), "combobox_surround_mode")->itemText(1), QStringLiteral("模式 A"));
        // isHidden tells whether the box itself was hidden; isVisible would be false anyway,
        // because its tab is not the current one.
        QVERIFY(child<QSpinBox>(page(), "spinbox_leftdelay")->isHidden());
    }

    void editGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<int>>("inputs"); // slider positions, combo steps down, or a typed value
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("sent");
        // Three moves before one tick give two frames, both with the last position; 50 and 45 are
        // never sent.
        QTest::newRow("echo level burst") << "slider_echo" << QList<int>{50, 45, 40} << 4 << QList<int>{40, 40};
        // Levels count half decibels with 0 dB at 60, so -10 dB goes out as 60 - 2 * 10 = 40.
        QTest::newRow("direct level typed -10 dB") << "spinbox_direct" << QList<int>{-10} << 0 << QList<int>{40};
        // One step down from the default index 20 gives 21.
        QTest::newRow("reverb ratio combo") << "comboBox_reverb" << QList<int>{1} << 10 << QList<int>{21};
        QTest::newRow("music ratio slider") << "slider_music_ratio" << QList<int>{0} << 15 << QList<int>{0};
        QTest::newRow("music level") << "slider_music" << QList<int>{7} << 12 << QList<int>{7};
        QTest::newRow("music phase 180") << "radioButton_music180" << QList<int>{} << 13 << QList<int>{1};
        QTest::newRow("music mute") << "btn_music" << QList<int>{} << 14 << QList<int>{1};
        // The button is already checked, so its state does not change, yet the click must still
        // send 0.
        QTest::newRow("checked 0 again") << "radioButton_direct0" << QList<int>{} << 3 << QList<int>{0};
        QTest::newRow("reverb phase 180") << "radioButton_reverb0_2" << QList<int>{} << 11 << QList<int>{1};
        QTest::newRow("echo mute") << "btn_echo" << QList<int>{} << 5 << QList<int>{1};
        // Two key presses pass through mode A, but both frames carry the final index 2.
        QTest::newRow("mode B") << "combobox_surround_mode" << QList<int>{2} << 16 << QList<int>{2, 2};
    }

    void editGoesOutOnTheTick()
    {
        QFETCH(QString, control);
        QFETCH(QList<int>, inputs);
        QFETCH(int, id);
        QFETCH(QList<int>, sent);
        // The page opens on tab 1 and the mode box sits on tab 0, which must be current before the
        // box can take the focus.
        if (control == "combobox_surround_mode")
            child<QTabWidget>(page(), "tabWidget_2")->setCurrentIndex(0);
        QWidget *w = child<QWidget>(page(), control.toLatin1().constData());
        if (qobject_cast<QAbstractButton *>(w)) {
            // A radio button reacts only on its indicator and label, so the click goes near the
            // left edge rather than the centre.
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
        } else {
            QVERIFY(pagetest::focus(w));
            if (auto *box = qobject_cast<QSpinBox *>(w))
                pagetest::typeInto(box, QString::number(inputs.first()));
            else if (auto *slider = qobject_cast<QSlider *>(w))
                for (int v : inputs)
                    pagetest::drag(slider, v);
            else
                for (int i = 0; i < inputs.first(); ++i)
                    QTest::keyClick(w, Qt::Key_Down);
        }
        const auto frames = m_unit.tickUntilQuiet();
        QCOMPARE(OnlineUnit::sentValues(frames, SurroundParam, id), sent);
        // sentValues picks out one command and id; the total count shows that no other parameter
        // went out along with it.
        QCOMPARE(int(frames.size()), int(sent.size()));
        QCOMPARE(m_unit.unit().parameter(SurroundParam, id), sent.last());
    }

    void twinControlsFollowWithoutSending()
    {
        QVERIFY(pagetest::focus(child<QSlider>(page(), "slider_echo_ratio")));
        pagetest::drag(child<QSlider>(page(), "slider_echo_ratio"), 40);
        QCOMPARE(child<QComboBox>(page(), "comboBox_echo")->currentText(), QStringLiteral("L 0%"));
        // Exactly one frame: the combo box moved to index 40 as well, but following its slider
        // must not send the value again.
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), SurroundParam, 6), QList<int>{40});
        // Values the page sets itself are not edits, even in a focused control.
        m_page->showValues();
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    void spatialAmountsShowOnlyInModeA()
    {
        auto *tabs = child<QTabWidget>(page(), "tabWidget_2");
        tabs->setCurrentIndex(0);
        auto *mode = child<QComboBox>(page(), "combobox_surround_mode");
        QVERIFY(pagetest::focus(mode));
        QTest::keyClick(mode, Qt::Key_Down);
        m_unit.tickUntilQuiet();
        for (const char *name : {"label_2", "label_3", "spinbox_leftdelay", "spinbox_rightdelay"})
            QVERIFY(!child<QWidget>(page(), name)->isHidden());
        auto *left = child<QSpinBox>(page(), "spinbox_leftdelay");
        QVERIFY(pagetest::focus(left));
        pagetest::typeInto(left, "35");
        // Spatial amounts go out as typed, without the half-decibel scaling of the levels.
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), SurroundParam, 17).last(), 35);

        QVERIFY(pagetest::focus(mode));
        QTest::keyClick(mode, Qt::Key_Up);
        m_unit.tickUntilQuiet();
        for (const char *name : {"label_2", "label_3", "spinbox_leftdelay", "spinbox_rightdelay"})
            QVERIFY(child<QWidget>(page(), name)->isHidden());
        // Leaving mode A only hides the amounts, so coming back must show the 35 typed before.
        QTest::keyClick(mode, Qt::Key_Down);
        m_unit.tickUntilQuiet();
        QVERIFY(!left->isHidden());
        QCOMPARE(left->value(), 35);
        QCOMPARE(m_page->value(FormSurroundParams::LeftSpatial), 35);
    }

    void refreshesLeaveThePageAlone_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("program loaded") << int(RefreshCode::ProgramImageLoaded);
        QTest::newRow("setup maximum") << int(RefreshCode::SetupValueChanged);
        QTest::newRow("status") << int(RefreshCode::Connected);
    }

    void refreshesLeaveThePageAlone()
    {
        QFETCH(int, code);
        // For a setup change these arguments mean maximum 10 for setup value 2; the direct slider
        // must keep both its range and its position at 60.
        device()->broadcastRefresh(code, 10, 2);
        QCOMPARE(child<QSlider>(page(), "slider_direct")->value(), 60);
        QCOMPARE(child<QSlider>(page(), "slider_direct")->maximum(), 60);
        QCOMPARE(m_page->value(FormSurroundParams::DirectLevel), 60);
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

private:
    IDEVICE *device() const { return m_unit.device(); }
    QWidget *page() const { return m_page.get(); }

    // Declared before m_page, so it is destroyed after the page that works with it.
    OnlineUnit m_unit;
    std::unique_ptr<FormSurroundParams> m_page;
};

QTEST_MAIN(TestSurroundPage)
#include "tst_surround.moc"
