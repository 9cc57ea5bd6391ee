/*
 * Checks a spin box whose type code decides how its whole number is shown, read, checked and
 * limited: as a switch, a level, a frequency, a time or a name from a list. The slots follow that
 * path. setType picks suffix and maximum, the value becomes text, validate judges a text and
 * valueFromText turns it back into a value. Each slot makes its own box, so just the default
 * locale is shared. Within a slot the order of calls matters, because setType replaces the
 * maximum.
 */
#include "CMultSpinBox.h"
#include "LabelTables.h"

#include <QLineEdit>
#include <QLocale>
#include <QtTest>

class TestMultSpinBox : public QObject
{
    Q_OBJECT

private slots:
    // German writes a decimal comma. As the expected texts use a point, the tests fail if the box
    // formats or reads numbers by the default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    void defaults();
    void setType_data();
    void setType();
    void texts_data();
    void texts();
    void readText_data();
    void readText();
    void check_data();
    void check();
    void typing_data();
    void typing();
    void everyShownTextReadsBack_data();
    void everyShownTextReadsBack();
    void unknownCodeKeepsSettings();
    void switchingCodeClampsValue();
};

// A new box acts as code 0 without a setType call, so its range is 0 to 1 and not Qt's usual 0 to
// 99.
void TestMultSpinBox::defaults()
{
    CMultSpinBox box;
    QCOMPARE(box.type(), 0);
    QCOMPARE(box.minimum(), 0);
    QCOMPARE(box.maximum(), 1);
    QCOMPARE(box.singleStep(), 1);
    QCOMPARE(box.text(), QStringLiteral("OFF"));
}

void TestMultSpinBox::setType_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("maximum");
    // A code without a suffix can still show a unit. The unit is then part of the text made from
    // the value, as with 82, which shows 2.5s.
    const QString none;
    for (int c : {0, 40})
        QTest::addRow("switch %d", c) << c << none << 1;
    for (int c : {1, 54, 57, 58, 59, 60, 61, 87})
        QTest::addRow("level %d", c) << c << "dB" << 60;
    for (int c : {2, 55, 88})
        QTest::addRow("phase %d", c) << c << none << 1;
    for (int c : {41, 42, 45, 47, 48, 49, 50, 51, 52, 53, 62, 84, 85, 86})
        QTest::addRow("percent %d", c) << c << "%" << 100;
    for (int c : {43, 83})
        QTest::addRow("hz %d", c) << c << none << 20;
    QTest::newRow("khz 44") << 44 << none << 8;
    // The suffix carries the last digit: value 25 followed by "0ms" reads as 250ms, so the value
    // counts tens of milliseconds.
    QTest::newRow("tens 46") << 46 << "0ms" << 64;
    QTest::newRow("tens 81") << 81 << "0ms" << 25;
    QTest::newRow("filters 56") << 56 << none << 1;
    QTest::newRow("reverb 80") << 80 << none << 18;
    QTest::newRow("seconds 82") << 82 << none << 60;
    QTest::newRow("half ms 89") << 89 << "毫秒" << 10;
    QTest::newRow("half ms 90") << 90 << "毫秒" << 60;
    QTest::newRow("dBu 160") << 160 << "dBu" << 40;
}

// Minimum and step get unusual values before the code is set, so the last two checks prove that
// setType leaves both alone.
void TestMultSpinBox::setType()
{
    QFETCH(int, code);
    QFETCH(QString, suffix);
    QFETCH(int, maximum);
    CMultSpinBox box;
    box.setMinimum(-5);
    box.setSingleStep(3);
    box.setType(code);
    QCOMPARE(box.type(), code);
    QCOMPARE(box.suffix(), suffix);
    QCOMPARE(box.maximum(), maximum);
    QCOMPARE(box.minimum(), -5);
    QCOMPARE(box.singleStep(), 3);
}

// Worked values: a level is (value - 60) / 2, so 59 gives -0.5 and 0 gives -30.0. Hz is value *
// 50, so 20 gives 1000. KHz is value + 8, seconds are value / 10, and dBu is value - 20.
void TestMultSpinBox::texts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");   // prefix + text + suffix
    QTest::newRow("off") << 0 << 0 << "OFF";
    QTest::newRow("on") << 40 << 1 << "ON";
    // The switch tests for zero, not for 1, so a negative value shows as ON.
    QTest::newRow("negative is on") << 0 << -5 << "ON";
    QTest::newRow("level zero") << 1 << 60 << "0dB";
    QTest::newRow("level half") << 1 << 59 << "-0.5dB";
    QTest::newRow("level floor") << 87 << 0 << "-30.0dB";
    QTest::newRow("phase +") << 2 << 0 << "+";
    QTest::newRow("phase -") << 88 << 1 << "-";
    QTest::newRow("percent") << 41 << 50 << "50%";
    QTest::newRow("percent 0") << 86 << 0 << "0%";
    QTest::newRow("hz off") << 43 << 0 << "OFF";
    QTest::newRow("hz 1") << 43 << 1 << "50Hz";
    QTest::newRow("hz 20") << 83 << 20 << "1000Hz";
    QTest::newRow("khz 0") << 44 << 0 << "8KHz";
    QTest::newRow("khz 8") << 44 << 8 << "16KHz";
    // The number part stays empty at 0, since the suffix already brings a zero; otherwise the box
    // would show 00ms.
    QTest::newRow("tens 0") << 46 << 0 << "0ms";
    QTest::newRow("tens 25") << 46 << 25 << "250ms";
    QTest::newRow("tens 81 top") << 81 << 25 << "250ms";
    QTest::newRow("4 filters") << 56 << 0 << "4 FILTERS";
    QTest::newRow("2 filters") << 56 << 1 << "2 FILTERS";
    QTest::newRow("reverb 0") << 80 << 0 << "关";
    QTest::newRow("reverb 7") << 80 << 7 << "小厅 B";
    QTest::newRow("reverb 18") << 80 << 18 << "Gated Plate B";
    // No reverb name exists below 0, so a fixed word takes its place.
    QTest::newRow("reverb below") << 80 << -1 << "off";
    QTest::newRow("seconds 0") << 82 << 0 << "0.0s";
    QTest::newRow("seconds 25") << 82 << 25 << "2.5s";
    QTest::newRow("seconds top") << 82 << 60 << "6.0s";
    // Zero is written without decimals, unlike the other half steps, where 60 gives 30.0.
    QTest::newRow("half ms 0") << 89 << 0 << "0毫秒";
    QTest::newRow("half ms 1") << 89 << 1 << "0.5毫秒";
    QTest::newRow("half ms top") << 90 << 60 << "30.0毫秒";
    QTest::newRow("dBu floor") << 160 << 0 << "-20dBu";
    QTest::newRow("dBu zero") << 160 << 20 << "0dBu";
    QTest::newRow("dBu top") << 160 << 40 << "20dBu";
}

void TestMultSpinBox::texts()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(QString, text);
    CMultSpinBox box;
    // The rows with -1 and -5 need a lower minimum, or setValue would raise them to 0.
    box.setMinimum(-5);
    box.setType(code);
    box.setValue(value);
    // Makes sure the range has not changed the value, so the text below belongs to the row's own
    // value.
    QCOMPARE(box.value(), value);
    QCOMPARE(box.text(), text);
}

// The raw reading of a display text, before the range limits it.
void TestMultSpinBox::readText_data()
{
    // "current" is the value held before the reading, and it shows what a failed reading does.
    // Some codes keep it, as level keeps 7 for a lone minus; others give a fixed result, as
    // percent gives 0 for a bare sign.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("ON") << 0 << 0 << "ON" << 1;
    QTest::newRow("on") << 40 << 0 << "on" << 1;
    QTest::newRow("off") << 0 << 1 << "off" << 0;
    // Mixed case is not recognised: the box holds 1, yet "On" reads as 0.
    QTest::newRow("On is not on") << 0 << 1 << "On" << 0;
    // (-12.5 + 30) * 2 = 35. The unit is needed here, as "-3" on its own keeps the held 7.
    QTest::newRow("level") << 1 << 7 << "-12.5dB" << 35;
    QTest::newRow("level blank") << 1 << 7 << "-12.5 dB" << 35;
    QTest::newRow("level zero") << 1 << 7 << "0dB" << 60;
    QTest::newRow("level lone minus") << 1 << 7 << "-dB" << 7;
    QTest::newRow("level no unit") << 1 << 7 << "-3" << 7;
    QTest::newRow("phase +") << 2 << 1 << "+" << 0;
    QTest::newRow("phase -") << 2 << 0 << "-" << 1;
    // Empty text reads as 1, the same as a minus.
    QTest::newRow("phase empty") << 2 << 0 << "" << 1;
    QTest::newRow("percent") << 41 << 7 << "50%" << 50;
    QTest::newRow("percent blank") << 41 << 7 << "50 %" << 50;
    QTest::newRow("percent empty") << 41 << 7 << "%" << 0;
    QTest::newRow("hz bare") << 43 << 7 << "100" << 2;
    QTest::newRow("hz Hz") << 43 << 7 << "100Hz" << 2;
    QTest::newRow("hz hz") << 83 << 7 << "100hz" << 2;
    QTest::newRow("hz top") << 43 << 7 << "1000Hz" << 20;
    QTest::newRow("hz OFF") << 43 << 7 << "OFF" << 0;
    QTest::newRow("hz off") << 43 << 7 << "off" << 0;
    // 100 is two steps of 50 and reads as 2, but 120 fits no step. It reads as 0, the OFF value,
    // and is not rounded to a neighbour.
    QTest::newRow("hz off step") << 43 << 7 << "120Hz" << 0;
    QTest::newRow("khz bare") << 44 << 3 << "16" << 8;
    QTest::newRow("khz KHz") << 44 << 3 << "8KHz" << 0;
    QTest::newRow("khz khz") << 44 << 3 << "12khz" << 4;
    QTest::newRow("khz other") << 44 << 3 << "KHz" << 0;
    QTest::newRow("tens") << 46 << 7 << "250ms" << 25;
    QTest::newRow("tens zero") << 46 << 7 << "0ms" << 0;
    // Taking the suffix "0ms" off "10ms" leaves 1, which is the value itself.
    QTest::newRow("tens one, suffix read") << 46 << 7 << "10ms" << 1;
    QTest::newRow("tens 81") << 81 << 7 << "120ms" << 12;
    QTest::newRow("2 FILTERS") << 56 << 0 << "2 FILTERS" << 1;
    QTest::newRow("2 filters") << 56 << 0 << "2 filters" << 1;
    QTest::newRow("4 filters") << 56 << 1 << "4 filters" << 0;
    QTest::newRow("reverb name") << 80 << 0 << "Cathedral" << 14;
    QTest::newRow("reverb blank name") << 80 << 0 << "小厅 B" << 7;
    // An unknown name reads as 0, the first reverb entry, and does not keep the held 5.
    QTest::newRow("reverb unknown") << 80 << 5 << "Hall" << 0;
    QTest::newRow("seconds with unit") << 82 << 7 << "2.5s" << 25;
    QTest::newRow("seconds bare") << 82 << 7 << "3" << 30;
    // 2.3 has no exact binary form, so the conversion must still land on 23 and not be cut to 22.
    QTest::newRow("seconds 2.3") << 82 << 7 << "2.3s" << 23;
    QTest::newRow("seconds point") << 82 << 7 << "4.s" << 40;
    QTest::newRow("seconds blank") << 82 << 7 << " s" << 7;
    QTest::newRow("seconds nothing") << 82 << 7 << "s" << 7;
    QTest::newRow("half ms") << 89 << 3 << "2.5毫秒" << 5;
    QTest::newRow("half ms cut") << 90 << 3 << "1.7毫秒" << 3;
    QTest::newRow("half ms no unit") << 90 << 3 << "2" << 3;
    // -12 + 20 = 8.
    QTest::newRow("dBu") << 160 << 3 << "-12dBu" << 8;
    QTest::newRow("dBu blank") << 160 << 3 << "5 dBu" << 25;
    QTest::newRow("dBu no number") << 160 << 3 << "dBu" << 3;
}

void TestMultSpinBox::readText()
{
    QFETCH(int, code);
    QFETCH(int, current);
    QFETCH(QString, text);
    QFETCH(int, value);
    CMultSpinBox box;
    box.setType(code);
    // The range is widened after setType, because setType would put the code's own maximum back.
    // valueFromText is called directly, so no limiting follows the reading.
    box.setMinimum(-100);
    box.setMaximum(1000);
    box.setValue(current);
    QCOMPARE(box.valueFromText(text), value);
}

// Acceptable marks a complete entry, Intermediate one that more typing can complete, and Invalid
// one that makes the box refuse the key.
void TestMultSpinBox::check_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const int ok = QValidator::Acceptable, part = QValidator::Intermediate, bad = QValidator::Invalid;
    QTest::newRow("switch ON") << 0 << "ON" << ok;
    QTest::newRow("switch O") << 0 << "O" << part;
    QTest::newRow("switch X") << 0 << "X" << bad;
    QTest::newRow("level") << 1 << "-12.5dB" << ok;
    QTest::newRow("level no unit yet") << 1 << "-12.5d" << part;
    // The comma is refused although the default locale is German.
    QTest::newRow("level comma") << 1 << "-12,5dB" << bad;
    QTest::newRow("phase") << 2 << "+" << ok;
    QTest::newRow("phase twice") << 2 << "+-" << bad;
    QTest::newRow("percent") << 41 << "100%" << ok;
    QTest::newRow("percent four digits") << 41 << "1000%" << bad;
    QTest::newRow("hz bare") << 43 << "100" << ok;
    // 10 is not a step of 50, but it can grow into 100.
    QTest::newRow("hz start") << 43 << "10" << part;
    QTest::newRow("khz") << 44 << "12KHz" << ok;
    // A blank may stand between the number 25 and the suffix "0ms". In the next row the number
    // would be 250, one digit too many.
    QTest::newRow("tens") << 46 << "25 0ms" << ok;
    QTest::newRow("tens three digits") << 46 << "2500ms" << bad;
    QTest::newRow("filters") << 56 << "2 FILTERS" << ok;
    QTest::newRow("reverb") << 80 << "Gated Reverb A" << ok;
    QTest::newRow("reverb start") << 80 << "Gated" << part;
    QTest::newRow("seconds") << 82 << "2.5s" << ok;
    // A second digit needs a point before it, as in 2.5, so 25 cannot become a valid time.
    QTest::newRow("seconds two digits") << 82 << "25" << bad;
    QTest::newRow("half ms") << 89 << "2.5毫秒" << ok;
    QTest::newRow("dBu") << 160 << "-12dBu" << ok;
    QTest::newRow("dBu three digits") << 160 << "-120dBu" << bad;
}

void TestMultSpinBox::check()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, state);
    CMultSpinBox box;
    box.setType(code);
    // validate takes the text and the cursor position by reference, so both have to be variables.
    int pos = 0;
    QCOMPARE(int(box.validate(text, pos)), state);
}

// Typing as a user does: the box keeps its suffix and limits to its range.
void TestMultSpinBox::typing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("value");
    QTest::newRow("level -12.5") << 1 << 60 << "-12.5" << 35;
    QTest::newRow("level lone minus") << 1 << 20 << "-" << 20;
    // (-40 + 30) * 2 = -20, which the range lifts to 0.
    QTest::newRow("level below floor") << 1 << 20 << "-40" << 0;
    QTest::newRow("tens 25") << 46 << 0 << "25" << 25;
    QTest::newRow("seconds 3") << 82 << 0 << "3" << 30;
    // This code has no suffix of its own, so the s is typed as part of the text and may also be
    // left out, as in the row above.
    QTest::newRow("seconds 2.5s") << 82 << 0 << "2.5s" << 25;
    QTest::newRow("hz 100") << 43 << 0 << "100" << 2;
    QTest::newRow("dBu -12") << 160 << 0 << "-12" << 8;
    // Three digits pass the input check, so 150 can be typed in full and is cut to 100 only when
    // it is read.
    QTest::newRow("percent above") << 41 << 0 << "150" << 100;
}

void TestMultSpinBox::typing()
{
    QFETCH(int, code);
    QFETCH(int, current);
    QFETCH(QString, keys);
    QFETCH(int, value);
    CMultSpinBox box;
    box.setType(code);
    // As on a page: the box has shown another value with its pattern first.
    box.setValue(current + 1);
    box.setValue(current);
    // selectAll leaves out the suffix, so the keys replace the number and the unit stays behind
    // it.
    box.selectAll();
    QTest::keyClicks(&box, keys);
    // Shows that no key was refused. It has to come before interpretText, which may rewrite the
    // text from the value.
    QCOMPARE(box.findChild<QLineEdit*>()->text(), keys + box.suffix());
    box.interpretText();
    QCOMPARE(box.value(), value);
}

// One code or more stands for each group of settings in setType_data.
void TestMultSpinBox::everyShownTextReadsBack_data()
{
    QTest::addColumn<int>("code");
    for (int c : {0, 1, 2, 41, 43, 44, 46, 81, 56, 80, 82, 89, 90, 160})
        QTest::addRow("%d", c) << c;
}

// Round trip over the whole range: a text shown by the box must pass the box's own check and read
// back as the same value. It breaks if two values of one code share a text.
void TestMultSpinBox::everyShownTextReadsBack()
{
    QFETCH(int, code);
    CMultSpinBox box;
    box.setType(code);
    for (int v = box.minimum(); v <= box.maximum(); ++v) {
        box.setValue(v);
        QString shown = box.text();
        int pos = 0;
        QVERIFY2(box.validate(shown, pos) == QValidator::Acceptable, qPrintable(shown));
        QCOMPARE(box.valueFromText(shown), v);
    }
}

// 7 is not among the codes set up above. type() reports the new number while suffix, maximum and
// value stay as 41 left them. The conversions do follow 7, giving an empty text and the value 0.
void TestMultSpinBox::unknownCodeKeepsSettings()
{
    CMultSpinBox box;
    box.setType(41);
    box.setValue(50);
    box.setType(7);
    QCOMPARE(box.type(), 7);
    QCOMPARE(box.suffix(), QStringLiteral("%"));
    QCOMPARE(box.maximum(), 100);
    QCOMPARE(box.value(), 50);
    // With an empty number part only the suffix is left. The display has changed without a
    // setValue call, so setType refreshes it.
    QCOMPARE(box.text(), QStringLiteral("%"));
    QCOMPARE(box.textFromValue(50), QString());
    QCOMPARE(box.valueFromText(QStringLiteral("50%")), 0);
    QString t = QStringLiteral("50%");
    int pos = 0;
    QCOMPARE(box.validate(t, pos), QValidator::Acceptable);   // the old check stays
}

// 50 lies above the maximum of 1 for code 2, so setType has to bring the value down, and the text
// must be that of the lowered value.
void TestMultSpinBox::switchingCodeClampsValue()
{
    CMultSpinBox box;
    box.setType(41);
    box.setValue(50);
    box.setType(2);
    QCOMPARE(box.value(), 1);
    QCOMPARE(box.text(), QStringLiteral("-"));
}

// Widgets need an application object, which this macro creates.
QTEST_MAIN(TestMultSpinBox)
#include "tst_MultSpinBox.moc"
