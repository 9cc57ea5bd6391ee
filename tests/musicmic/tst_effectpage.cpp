/*
 * Drives an effects page through its own widgets and checks what the page stores, what it shows
 * and what goes out on the line. One OnlineUnit serves the whole run, while the page is rebuilt
 * for each test. An edit takes the same path in most tests: focus the control, change it, read the
 * step from parameter(), then let tickUntilQuiet() send it and compare the frames. The order
 * matters, because the page's slots ignore controls without focus and edits wait for a tick. The
 * tree editor is separate: its values are read through treeParameter(), and the tests expect them
 * to cause no traffic.
 */
#include "CMultSpinBox.h"
#include "FormMikeEffect.h"
#include "PageTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>

#include <memory>

using namespace pagetest;

// Controls are looked up by object name, so renaming a widget in the form breaks these tests at
// run time, not at compile time. Numbers such as 17, 34 or 67 are the parameter ids used both on
// the line and by parameter(), and values are slider steps, not the units shown in the boxes.
class TestEffectPage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test; if the unit does not start, the tests are not
    // run at all.
    void initTestCase() { QVERIFY(m_unit.startForPages()); }
    void cleanupTestCase() { m_unit.stop(); }

    // Runs before each data row as well as each plain test, so a row starts from a new page and
    // cannot lean on what the row before it set. If it fails, Qt Test does not run that row's
    // body.
    void init() { QVERIFY(pagetest::openPage(m_unit, m_page)); }
    void cleanup() { m_page.reset(); }

    // The values a new page shows before any edit or image. Other tests rely on them: 200 ms of
    // echo delay is step 20 and 3.7 s of reverb time is step 32, so typing those values later
    // counts as no change.
    void startsAtTheDefaults()
    {
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_direct_gain")->value(), 100);
        QCOMPARE(child<QDoubleSpinBox>(m_page.get(), "spinBox_echo_vol")->value(), -10.0);
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_echo_delay")->value(), 200);
        QCOMPARE(child<QDoubleSpinBox>(m_page.get(), "SpinBox_rev_delay")->value(), 3.7);
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_Direct_marcodelay")->currentText(), QStringLiteral("0"));
        QVERIFY(child<QAbstractButton>(m_page.get(), "btn_rev_phase_0")->isChecked());
        // THR_param covers the page only while the effect lock is set, and openPage() has just
        // cleared the locks.
        QVERIFY(child<QWidget>(m_page.get(), "THR_param")->isHidden());
        QTreeWidget *tree = child<QTreeWidget>(m_page.get(), "treeWidget");
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("开"));
        QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("开"));
        QCOMPARE(tree->topLevelItem(2)->text(1), QStringLiteral("小房间A"));
        // Building and showing the page must not count as an edit: even after ticks nothing may go
        // out.
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // Each row gives a slider step and the text its box must show. Echo delays run from 100 ms in
    // steps of 5, so step 40 is 100 + 40 * 5 = 300 ms. The reverb volume rises 0.5 dB a step to
    // 0.0 dB at 61, and step 0 of the echo volume reads as silent. The pre-delay counts tens of
    // milliseconds, and the reverb time is 0.5 s plus 0.1 s a step.
    void sliderGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::newRow("direct gain") << "sld_direct_gain" << 55 << 17 << "spinBox_direct_gain" << "55%";
        QTest::newRow("echo volume silent") << "sldr_echo_vol" << 0 << 32 << "spinBox_echo_vol" << "静音";
        QTest::newRow("echo delay") << "sld_echo_delay" << 40 << 34 << "spinBox_echo_delay" << "300毫秒";
        QTest::newRow("echo depth") << "sldr_echo_depth" << 100 << 35 << "spinBox_echo_depth" << "100%";
        QTest::newRow("second tap delay") << "sld_echo_delay_2" << 100 << 38 << "spinBox_echo_delay_2" << "600毫秒";
        QTest::newRow("second tap depth") << "sldr_echo_depth_2" << 7 << 39 << "spinBox_echo_depth_2" << "7%";
        QTest::newRow("reverb volume top") << "sldr_rev_vol" << 61 << 64 << "spinBox_rev_vol" << "0.0dB";
        QTest::newRow("pre-delay") << "sldr_rev_predelay" << 25 << 66 << "spinBox_rev_predelay" << "250毫秒";
        QTest::newRow("reverb time") << "sldr_rev_delay" << 0 << 67 << "SpinBox_rev_delay" << "0.5秒";
    }
    void sliderGoesOutOnTheTick()
    {
        QFETCH(QString, slider);
        QFETCH(int, value);
        QFETCH(int, id);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        auto *s = child<QSlider>(m_page.get(), slider.toLatin1().constData());
        // The slot is gated on focus; without this the drag would move the slider but count as the
        // program's own change.
        QVERIFY(focus(s));
        pagetest::drag(s, value);
        // Read before any tick: the box follows the slider at once and does not wait for the value
        // to be sent.
        QCOMPARE(child<QAbstractSpinBox>(m_page.get(), box.toLatin1().constData())->text(), shown);
        const auto sent = m_unit.tickUntilQuiet();
        // Counts all frames, not only those with this id, so an edit that also sent some other
        // parameter would fail here.
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(OnlineUnit::sentValues(sent, EffectParam, id), QList<int>{value});
        QCOMPARE(m_page->parameter(id), value);
    }

    // The way back from a typed value to a step, rounding down between steps. For the echo delay
    // 203 gives (203 - 100) / 5 = 20.6, stored as 20 and shown as 200 ms; for the pre-delay 25
    // gives step 2, shown as 20 ms. A reverb volume of -10 gives (-10 + 30.5) * 2 = 41, and a time
    // of 3.7 s gives (3.7 - 0.5) * 10 = 32.
    void typedValueIsStoredAsItsStep_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("shown");
        QTest::newRow("echo delay snaps to its step")
            << "spinBox_echo_delay" << "203" << 34 << 20 << "sld_echo_delay" << "200毫秒";
        QTest::newRow("echo delay top") << "spinBox_echo_delay" << "600" << 34 << 100 << "sld_echo_delay" << "600毫秒";
        QTest::newRow("reverb volume -10") << "spinBox_rev_vol" << "-10" << 64 << 41 << "sldr_rev_vol" << "-10.0dB";
        QTest::newRow("echo volume bottom") << "spinBox_echo_vol" << "-30.5" << 32 << 0 << "sldr_echo_vol" << "静音";
        QTest::newRow("reverb time 3.7") << "SpinBox_rev_delay" << "3.7" << 67 << 32 << "sldr_rev_delay" << "3.7秒";
        QTest::newRow("reverb time top") << "SpinBox_rev_delay" << "6" << 67 << 55 << "sldr_rev_delay" << "6.0秒";
        QTest::newRow("pre-delay snaps to tens") << "spinBox_rev_predelay" << "25" << 66 << 2 << "sldr_rev_predelay"
                                                 << "20毫秒";
        QTest::newRow("direct gain") << "spinBox_direct_gain" << "0" << 17 << 0 << "sld_direct_gain" << "0%";
    }
    void typedValueIsStoredAsItsStep()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, id);
        QFETCH(int, step);
        QFETCH(QString, slider);
        QFETCH(QString, shown);
        auto *b = child<QAbstractSpinBox>(m_page.get(), box.toLatin1().constData());
        // Taken before typing, since it decides below whether a frame is due. The page is new, so
        // this is the default step.
        const int before = m_page->parameter(id);
        QVERIFY(typeInto(b, typed));
        QCOMPARE(m_page->parameter(id), step);
        QCOMPARE(child<QSlider>(m_page.get(), slider.toLatin1().constData())->value(), step);
        // The box is rewritten from the stored step, so it shows the snapped value and not the
        // digits typed.
        QCOMPARE(b->text(), shown);
        // A number that keeps the step the page holds is no edit.
        const auto values = OnlineUnit::sentValues(m_unit.tickUntilQuiet(), EffectParam, id);
        // Typing 203 over the default 200 ms keeps step 20, so the list must be empty; typing 600
        // moves to step 100 and must send exactly one 100.
        QCOMPARE(values, step == before ? QList<int>{} : QList<int>{step});
        // The unit outlives the page and may still hold a value from an earlier row, so its copy
        // is compared only when this row sent something.
        if (step != before)
            QCOMPARE(m_unit.unit().parameter(EffectParam, id), step);
    }

    // The two buttons are one parameter, id 33: 180 degrees is sent as 1 and 0 degrees as 0. Each
    // click is ticked out before the next, so each has its own list to compare.
    void phaseButtonSendsThePhase()
    {
        auto *b180 = child<QAbstractButton>(m_page.get(), "btn_echo_phase_180");
        QTest::mouseClick(b180, Qt::LeftButton);
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), EffectParam, 33), QList<int>{1});
        QTest::mouseClick(child<QAbstractButton>(m_page.get(), "btn_echo_phase_0"), Qt::LeftButton);
        QCOMPARE(OnlineUnit::sentValues(m_unit.tickUntilQuiet(), EffectParam, 33), QList<int>{0});
    }

    // Choosing echo type 2 makes the page work out the second tap from the first. With the first
    // tap at step 2, 110 ms, and 98% depth, the second comes out at 100 ms, the bottom of its
    // slider, and 100%. Only the type is sent; ids 38 and 39 change in the page alone.
    void doubleEchoDerivesTheSecondTapWithoutSendingIt()
    {
        QVERIFY(focus(child<QSlider>(m_page.get(), "sld_echo_delay")));
        pagetest::drag(child<QSlider>(m_page.get(), "sld_echo_delay"), 2);
        QVERIFY(focus(child<QSlider>(m_page.get(), "sldr_echo_depth")));
        pagetest::drag(child<QSlider>(m_page.get(), "sldr_echo_depth"), 98);
        // Sends the two drags now, so that the single frame counted after the type change can only
        // be the type.
        m_unit.tickUntilQuiet();
        // Checked before the choice as well, so that finding THR_ECHO2 hidden afterwards shows
        // that the type change hid it.
        QVERIFY(child<QWidget>(m_page.get(), "THR_ECHO2")->isVisible());

        auto *type = child<QComboBox>(m_page.get(), "comboBox_echo_type");
        QVERIFY(focus(type));
        pagetest::choose(type, 2);
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_echo_delay_2")->value(), 100);
        QCOMPARE(child<QSlider>(m_page.get(), "sld_echo_delay_2")->value(), 0);
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_echo_depth_2")->value(), 100);
        const auto sent = m_unit.tickUntilQuiet();
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(OnlineUnit::sentValues(sent, EffectParam, 37), QList<int>{2});
        QVERIFY(child<QWidget>(m_page.get(), "THR_ECHO2")->isHidden());
        QCOMPARE(child<QLabel>(m_page.get(), "label_4")->text(), QStringLiteral("回声2延时"));
        // The page's stored steps must agree with the boxes even though no frame carried them: 100
        // ms is step 0.
        QCOMPARE(m_page->parameter(38), 0);
        QCOMPARE(m_page->parameter(39), 100);
    }

    // A new reverb type brings its own pre-delay and time into the page, here 0 ms and 3.7 s, but
    // only id 68 goes out. The pre-delay is first moved to step 9, 90 ms, so that a return to 0
    // can be seen.
    void reverbTypeResetsPreDelayAndTimeWithoutSendingThem()
    {
        QVERIFY(focus(child<QSlider>(m_page.get(), "sldr_rev_predelay")));
        pagetest::drag(child<QSlider>(m_page.get(), "sldr_rev_predelay"), 9);
        // Clears the pre-delay's own frame from the line; otherwise it would be counted together
        // with the type's.
        m_unit.tickUntilQuiet();
        auto *type = child<QComboBox>(m_page.get(), "comboBox_rev_type");
        QVERIFY(focus(type));
        pagetest::choose(type, 3);
        QCOMPARE(type->currentText(), QStringLiteral("大厅"));
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_rev_predelay")->value(), 0);
        QCOMPARE(child<QDoubleSpinBox>(m_page.get(), "SpinBox_rev_delay")->value(), 3.7);
        const auto sent = m_unit.tickUntilQuiet();
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(OnlineUnit::sentValues(sent, EffectParam, 68), QList<int>{3});
    }

    void loadedImageSetsAllSixteenAndSendsNothing()
    {
        // A focused control must not take the loaded value for an edit.
        QVERIFY(focus(child<QSlider>(m_page.get(), "sldr_echo_vol")));
        // Image offsets are not parameter ids. Offsets 121 and 122 hold ids 17 and 18, 151 to 158
        // hold 32 to 39, 163 to 167 hold 64 to 68, and 106 holds id 8. Some bytes are out of range
        // on purpose, to show what the page does with them.
        loadImage(m_unit, {{121, 80}, {122, 1}, {151, 61}, {152, 1}, {153, 100}, {154, 10}, {155, 5}, {156, 9},
                   {157, 7}, {158, 20}, {163, 0}, {164, 1}, {165, 25}, {166, 55}, {167, 9}, {106, 6}});
        // The values differ from the bytes in two places: the 5 at offset 155 is stored as 1 under
        // id 36, and the 9 at 156 as 2 under id 37. The 9 at 167 is kept as it is under id 68.
        const QList<std::pair<int, int>> stored = {{17, 80}, {18, 1}, {32, 61}, {33, 1}, {34, 100}, {35, 10},
                                                   {36, 1}, {37, 2}, {38, 7}, {39, 20}, {64, 0}, {65, 1},
                                                   {66, 25}, {67, 55}, {68, 9}, {8, 6}};
        // QVERIFY2 names the id in the failure message, which a plain comparison inside a loop
        // would not.
        for (auto [id, value] : stored)
            QVERIFY2(m_page->parameter(id) == value, qPrintable(QString::number(id)));
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_direct_gain")->value(), 80);
        QVERIFY(child<QAbstractButton>(m_page.get(), "btn_direct_phase_180")->isChecked());
        QVERIFY(!child<QAbstractButton>(m_page.get(), "btn_direct_phase_0")->isChecked());
        QCOMPARE(child<QDoubleSpinBox>(m_page.get(), "spinBox_echo_vol")->value(), 0.0);
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_echo_delay")->value(), 600);
        // Step 7 is 100 + 7 * 5 = 135 ms. The image also sets the double echo, but a loaded second
        // tap is taken as it stands and not worked out from the first.
        QCOMPARE(child<QSpinBox>(m_page.get(), "spinBox_echo_delay_2")->value(), 135);
        QCOMPARE(child<QDoubleSpinBox>(m_page.get(), "spinBox_rev_vol")->text(), QStringLiteral("静音"));
        QCOMPARE(child<QDoubleSpinBox>(m_page.get(), "SpinBox_rev_delay")->value(), 6.0);
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_echo_to_rev")->currentText(), QStringLiteral("开"));
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_echo_type")->currentText(), QStringLiteral("双回声"));
        // The stored type 9 has no entry in this list, so the box shows no selection while
        // parameter(68) still returns 9.
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_rev_type")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(m_page.get(), "comboBox_Direct_marcodelay")->currentText(), QStringLiteral("+3"));
        // The slider for the echo volume has had focus since before the load, so focus alone must
        // not turn a refresh into a send.
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // Bit 0x04 of the first flags locks this page; 0x02 belongs to the microphone page and must
    // leave it usable. The second flags are all set in both rows, so the unlocked row also shows
    // that they have no effect here.
    void effectLockCoversAndDisables_data()
    {
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<bool>("locked");
        QTest::newRow("effect parameters") << 0x04 << true;
        QTest::newRow("microphone parameters only") << 0x02 << false;
    }
    void effectLockCoversAndDisables()
    {
        QFETCH(int, flagsA);
        QFETCH(bool, locked);
        showLocks(m_unit, flagsA, 0xFF);
        QCOMPARE(child<QWidget>(m_page.get(), "THR_param")->isVisible(), locked);
        auto *slider = child<QSlider>(m_page.get(), "sld_direct_gain");
        auto *type = child<QComboBox>(m_page.get(), "comboBox_Direct_marcodelay");
        QCOMPARE(slider->isEnabled(), !locked);
        QCOMPARE(type->isEnabled(), !locked);
        // The result is not checked, because in the locked row the slider is disabled and cannot
        // take focus.
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Down);
        QTest::mouseClick(child<QAbstractButton>(m_page.get(), "btn_rev_phase_180"), Qt::LeftButton);
        // Both rows make the same key press and click. The unlocked row proves that these inputs
        // do send, which gives the silence of the locked row its meaning.
        QCOMPARE(m_unit.tickUntilQuiet().empty(), locked);
        // The lock must also come off on a live page: a refresh with cleared flags hides the cover
        // and enables the controls again.
        showLocks(m_unit, 0, 0);
        QVERIFY(child<QWidget>(m_page.get(), "THR_param")->isHidden());
        QVERIFY(slider->isEnabled());
    }

    // Choosing a reverb type in the tree editor writes its preset into the child items, in the
    // order of the texts. Type 0, off, still fills in the first type's values but disables the
    // children.
    void reverbPresetFillsTheEditor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("childrenEnabled");
        QTest::newRow("off uses the first type") << 0 << QStringList{"0ms", "2.5s", "关", "38%", "50%", "0%"} << false;
        QTest::newRow("gated reverb B") << 16 << QStringList{"0ms", "3.6s", "100Hz", "60%", "50%", "25%"} << true;
        QTest::newRow("large hall B") << 9 << QStringList{"20ms", "3.3s", "50Hz", "50%", "50%", "0%"} << true;
    }
    void reverbPresetFillsTheEditor()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(bool, childrenEnabled);
        QTreeWidget *tree = child<QTreeWidget>(m_page.get(), "treeWidget");
        QTreeWidgetItem *reverb = tree->topLevelItem(2);
        // Must come before chooseInEditor(): the editor has one slider for the whole tree, and it
        // acts on the current item.
        tree->setCurrentItem(reverb, 0, QItemSelectionModel::ClearAndSelect);
        chooseInEditor(type);
        for (int r = 0; r < texts.size(); ++r)
            QCOMPARE(reverb->child(r)->text(1), texts[r]);
        for (int c = 0; c < reverb->childCount(); ++c)
            QCOMPARE(!reverb->child(c)->isDisabled(), childrenEnabled);
        QCOMPARE(m_page->treeParameter(80), type);
        // Text 1 is the reverb time, stored in tenths of a second: "3.6s" is held as 36, and the
        // remaining row's "3.3s" as 33.
        QCOMPARE(m_page->treeParameter(82), texts[1] == "2.5s" ? 25 : texts[1] == "3.6s" ? 36 : 33);
        // The editor's values stay in the page.
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // The chooser's entry 1 means on, but parameter 0 holds 1 for off. Entry 0 therefore stores 1
    // and shows the off text, and entry 1 stores 0.
    void directSwitchIsStoredInverted()
    {
        QTreeWidget *tree = child<QTreeWidget>(m_page.get(), "treeWidget");
        tree->setCurrentItem(tree->topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect);
        chooseInEditor(0);
        QCOMPARE(m_page->treeParameter(0), 1);
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("关"));
        chooseInEditor(1);
        QCOMPARE(m_page->treeParameter(0), 0);
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("开"));
    }

    // Type 12 has two wordings: the chooser's, shown in the tree while the item is current, and
    // the item's own, which replaces it once another item is selected. Coming back restores the
    // chooser's wording, so neither text can be used to tell the stored type.
    void reverbItemShowsChooserOrItemText()
    {
        QTreeWidget *tree = child<QTreeWidget>(m_page.get(), "treeWidget");
        QTreeWidgetItem *reverb = tree->topLevelItem(2);
        tree->setCurrentItem(reverb, 0, QItemSelectionModel::ClearAndSelect);
        chooseInEditor(12);
        QCOMPARE(reverb->text(1), QStringLiteral("教堂 A"));
        tree->setCurrentItem(tree->topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(reverb->text(1), QStringLiteral("小教堂 A"));
        tree->setCurrentItem(reverb, 0, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(child<QComboBox>(m_page.get(), "spinbox_dis_com")->currentText(), QStringLiteral("教堂 A"));
        QCOMPARE(reverb->text(1), QStringLiteral("教堂 A"));
    }

    // A child item is edited through a number box, with the slider kept in step. The typed 77 has
    // to show up in the stored parameter, the slider and the tree's text, and nothing goes out.
    void childItemIsEditedThroughTheValueBox()
    {
        QTreeWidget *tree = child<QTreeWidget>(m_page.get(), "treeWidget");
        QTreeWidgetItem *feedback = tree->topLevelItem(1)->child(4); // "Main Tap Feedback", id 45
        tree->setCurrentItem(feedback, 0, QItemSelectionModel::ClearAndSelect);
        auto *box = child<QSpinBox>(m_page.get(), "spinbox_dis");
        QCOMPARE(box->value(), 30);
        QVERIFY(typeInto(box, QStringLiteral("77")));
        QCOMPARE(m_page->treeParameter(45), 77);
        QCOMPARE(child<QSlider>(m_page.get(), "slider_param")->value(), 77);
        QCOMPARE(feedback->text(1), box->text());
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // Leaving the box for the tree stores the typed value for the item it was
    // typed for, not the one chosen next.
    void valueTypedInTheEditorStaysWithItsItem()
    {
        QTreeWidget *tree = child<QTreeWidget>(m_page.get(), "treeWidget");
        QTreeWidgetItem *feedback = tree->topLevelItem(1)->child(4); // "Main Tap Feedback", id 45
        tree->setCurrentItem(feedback, 0, QItemSelectionModel::ClearAndSelect);
        auto *box = child<CMultSpinBox>(m_page.get(), "spinbox_dis");
        // Put together now from the box's own formatting, because by the time it is compared the
        // box already belongs to the next item.
        const QString typedText = box->prefix() + box->textFromValue(77) + box->suffix();
        QVERIFY(focus(box));
        box->selectAll();
        // Keys only, with no Enter, so the edit is still open at the next check and the parameter
        // keeps its 30.
        QTest::keyClicks(box, QStringLiteral("77"));
        QCOMPARE(m_page->treeParameter(45), 30); // not yet complete
        // Losing focus is what completes the edit, and it must happen while the feedback item is
        // still current.
        QVERIFY(focus(tree));
        tree->setCurrentItem(tree->topLevelItem(1)->child(5), 0, QItemSelectionModel::ClearAndSelect); // id 46
        QCOMPARE(m_page->treeParameter(45), 77);
        QCOMPARE(feedback->text(1), typedText);
        // The neighbour must keep its own 30 in both the page and the box; a 77 here would mean
        // the edit followed the selection.
        QCOMPARE(m_page->treeParameter(46), 30);
        QCOMPARE(box->value(), 30);
    }

private:
    // The user drags the editor's slider; for a top item it moves the chooser.
    void chooseInEditor(int value)
    {
        // Callers select the tree item first; this moves whatever item is current.
        auto *slider = child<QSlider>(m_page.get(), "slider_param");
        QVERIFY(focus(slider));
        pagetest::drag(slider, value);
    }

    // Declared before the page so that it is destroyed after it: members go in reverse order, and
    // the page was made by this unit's host.
    OnlineUnit m_unit;
    std::unique_ptr<FormMikeEffect> m_page;
};

// The Q_OBJECT class is defined in this source file, so its generated meta-object code has to be
// included below it; without that the program does not link.
QTEST_MAIN(TestEffectPage)
#include "tst_effectpage.moc"
