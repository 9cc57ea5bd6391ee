/*
 * Checks spin boxes built on CPatternSpinBox that show a whole number as a frequency, a filter Q,
 * a time, a hex byte or a gain. Four behave like rising lists of numbers, where a value is a place
 * in the list; the others follow a formula. makeBox creates a box as its class leaves it, and
 * makeFormBox adds a suffix and a range. Rows name a box, and the slots send values, texts or keys
 * through it, with a round trip over the full range near the end.
 */
#include "CCOMP_ATTACKSpinBox.h"
#include "CCOMP_RELEASESpinBox.h"
#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"
#include "CHEXSpinBox.h"
#include "CMICGainSpinBox.h"
#include "CMULTX.h"
#include "CMULTY.h"
#include "COKGainSpinBox.h"
#include "COutGainSpinBox.h"
#include "CSUBGainSpinBox.h"

#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Returns a new box owned by the caller, typed as the base class so that one slot can run the same
// steps on different classes. The name must be a key of the map: value() gives an empty function
// for an unknown one, and calling that throws std::bad_function_call.
std::unique_ptr<CPatternSpinBox> makeBox(const QString& name)
{
    // Built on the first call and kept for later rows. It holds makers and not boxes, so no state
    // passes from one row to the next.
    static const QMap<QString, std::function<CPatternSpinBox*()>> factory = {
        {"freq", [] { return new CFreqSpinBox; }},
        {"q", [] { return new CEQQSpinBox; }},
        {"attack", [] { return new CCOMP_ATTACKSpinBox; }},
        {"release", [] { return new CCOMP_RELEASESpinBox; }},
        {"hex", [] { return new CHEXSpinBox; }},
        {"x", [] { return new CMULTX; }},
        {"y", [] { return new CMULTY; }},
        {"out", [] { return new COutGainSpinBox; }},
        {"ok", [] { return new COKGainSpinBox; }},
        {"mic", [] { return new CMICGainSpinBox; }},
        {"sub", [] { return new CSUBGainSpinBox; }},
    };
    return std::unique_ptr<CPatternSpinBox>(factory.value(name)());
}

// How the pages' forms set the boxes up (range 0..max, suffix).
struct FormSetup {
    // May begin with a blank, as for "out", and the blank is then part of the shown text.
    QString suffix;
    // The highest value the box holds, not the highest number it shows: 394 for "freq" is shown as
    // 20200.
    int maximum;
};

FormSetup formSetup(const QString& name)
{
    static const QMap<QString, FormSetup> forms = {
        {"freq", {QString(), 394}},
        {"q", {QString(), 39}},
        {"attack", {"ms", 127}},
        {"release", {"s", 127}},
        {"hex", {QString(), 255}},
        {"x", {QString(), 192}},
        {"y", {QString(), 192}},
        {"out", {" dB", 92}},
        {"ok", {"dB", 60}},
        {"mic", {"dB", 60}},
        {"sub", {"dB", 60}},
    };
    return forms.value(name);
}

// The range set here replaces the one from the class. Boxes such as "freq" need it, because Qt's
// default of 0 to 99 would cut setValue(394) down to 99.
std::unique_ptr<CPatternSpinBox> makeFormBox(const QString& name)
{
    auto box = makeBox(name);
    const FormSetup f = formSetup(name);
    box->setSuffix(f.suffix);
    box->setRange(0, f.maximum);
    return box;
}

} // namespace

class TestUnitSpinBoxes : public QObject
{
    Q_OBJECT

private slots:
    // With this locale, a box that formatted by default locale would show 10,0 in place of 10.0
    // and fail the rows below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    void rangesSetByClass_data();
    void rangesSetByClass();
    void texts_data();
    void texts();
    void readText_data();
    void readText();
    void typing_data();
    void typing();
    void everyShownTextReadsBack_data();
    void everyShownTextReadsBack();
    void qSetTypeKeepsBandwidthRange();
};

// Uses makeBox and not makeFormBox, so the range seen is the one the class itself leaves. For "q",
// "hex", "x" and "y" it equals the range that formSetup gives.
void TestUnitSpinBoxes::rangesSetByClass_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("freq: Qt default") << "freq" << 0 << 99;
    QTest::newRow("q") << "q" << 0 << 39;
    QTest::newRow("hex") << "hex" << 0 << 255;
    QTest::newRow("x") << "x" << 0 << 192;
    QTest::newRow("y") << "y" << 0 << 192;
    QTest::newRow("ok: Qt default") << "ok" << 0 << 99;
}

void TestUnitSpinBoxes::rangesSetByClass()
{
    QFETCH(QString, box);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    auto b = makeBox(box);
    QCOMPARE(b->minimum(), minimum);
    QCOMPARE(b->maximum(), maximum);
}

void TestUnitSpinBoxes::texts_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");   // as the form's box shows it, suffix included
    QTest::newRow("freq first") << "freq" << 0 << "10.0";
    // The frequency list changes form between 118 and 119, from one decimal to none, and has no
    // entry between 99.0 and 101.
    QTest::newRow("freq tenths end") << "freq" << 118 << "99.0";
    QTest::newRow("freq whole start") << "freq" << 119 << "101";
    QTest::newRow("freq 1k") << "freq" << 238 << "1000";
    QTest::newRow("freq last") << "freq" << 394 << "20200";
    QTest::newRow("q first") << "q" << 0 << "0.011";
    QTest::newRow("q 22") << "q" << 22 << "0.370";
    QTest::newRow("q last") << "q" << 39 << "3.595";
    QTest::newRow("attack first") << "attack" << 0 << "0.10ms";
    QTest::newRow("attack last") << "attack" << 127 << "100.00ms";
    QTest::newRow("release first") << "release" << 0 << "0.010s";
    QTest::newRow("release 100") << "release" << 100 << "1.000s";
    QTest::newRow("release last") << "release" << 127 << "5.000s";
    QTest::newRow("hex 0") << "hex" << 0 << "00";
    // Shown with two digits in capitals, while reading also takes small letters and a single
    // digit.
    QTest::newRow("hex 10") << "hex" << 10 << "0A";
    QTest::newRow("hex 255") << "hex" << 255 << "FF";
    // The two run in opposite directions. x is (value - 180) / 2, so 192 gives 6.0. y is (12 -
    // value) / 2, so 0 gives 6.0, 13 gives -0.5 and 192 gives -90.0.
    QTest::newRow("x floor") << "x" << 0 << "-90.0";
    QTest::newRow("x zero") << "x" << 180 << "0.0";
    QTest::newRow("x top") << "x" << 192 << "6.0";
    QTest::newRow("y top") << "y" << 0 << "6.0";
    QTest::newRow("y zero") << "y" << 12 << "0.0";
    QTest::newRow("y 13") << "y" << 13 << "-0.5";
    QTest::newRow("y floor") << "y" << 192 << "-90.0";
    // The four gain boxes share half-decibel steps and differ in the value that shows 0.0: 80 for
    // "out", 60 for "ok", 48 for "mic" and 40 for "sub". So "mic" at 60 gives (60 - 48) / 2 = 6.0.
    QTest::newRow("out zero") << "out" << 80 << "0.0 dB";
    QTest::newRow("out floor") << "out" << 0 << "-40.0 dB";
    QTest::newRow("out top") << "out" << 92 << "6.0 dB";
    QTest::newRow("ok zero") << "ok" << 60 << "0.0dB";
    QTest::newRow("ok floor") << "ok" << 0 << "-30.0dB";
    QTest::newRow("mic floor") << "mic" << 0 << "-24.0dB";
    QTest::newRow("mic top") << "mic" << 60 << "6.0dB";
    QTest::newRow("sub floor") << "sub" << 0 << "-20.0dB";
    QTest::newRow("sub top") << "sub" << 60 << "10.0dB";
}

void TestUnitSpinBoxes::texts()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(QString, text);
    auto b = makeFormBox(box);
    b->setValue(value);
    QCOMPARE(b->value(), value);
    QCOMPARE(b->text(), text);
}

// The raw reading of a display text, before the box limits it to its range.
void TestUnitSpinBoxes::readText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("freq on entry") << "freq" << 5 << "1000" << 238;
    // A number between two entries reads as the next higher one, so 1001 goes to 239, and 99.5 in
    // the gap goes to 119.
    QTest::newRow("freq between") << "freq" << 5 << "1001" << 239;
    QTest::newRow("freq gap") << "freq" << 5 << "99.5" << 119;
    QTest::newRow("freq zero") << "freq" << 5 << "0" << 0;
    // Without a number the list boxes and "hex" read 0, while a lone minus in "y" or "out" keeps
    // the held value.
    QTest::newRow("freq empty") << "freq" << 5 << "" << 0;
    QTest::newRow("freq suffix") << "freq" << 5 << "1000 Hz" << 238;
    // Past the last entry the result is one beyond the list, here 395. No entry belongs to it, so
    // the range has to limit it before use.
    QTest::newRow("freq past end") << "freq" << 5 << "25000" << 395;
    QTest::newRow("q on entry") << "q" << 5 << "0.37" << 22;
    QTest::newRow("q between") << "q" << 5 << "0.38" << 23;
    QTest::newRow("q past end") << "q" << 5 << "5" << 40;
    QTest::newRow("q no number") << "q" << 5 << "" << 0;
    QTest::newRow("attack with unit") << "attack" << 5 << "2.12ms" << 65;
    QTest::newRow("attack between") << "attack" << 5 << "2.13ms" << 66;
    QTest::newRow("attack past end") << "attack" << 5 << "150ms" << 128;
    QTest::newRow("release with unit") << "release" << 5 << "1.05s" << 101;
    QTest::newRow("release on entry") << "release" << 5 << "1.8s" << 106;
    QTest::newRow("hex lower") << "hex" << 5 << "ff" << 255;
    QTest::newRow("hex one digit") << "hex" << 5 << "a" << 10;
    QTest::newRow("hex no number") << "hex" << 5 << "" << 0;
    QTest::newRow("y half") << "y" << 5 << "-0.5" << 13;
    QTest::newRow("y lone minus") << "y" << 5 << "-" << 5;
    QTest::newRow("x top") << "x" << 5 << "6" << 192;
    QTest::newRow("x floor") << "x" << 5 << "-90" << 0;
    // (-3 + 40) * 2 = 74.
    QTest::newRow("out blank and dB") << "out" << 5 << "-3 dB" << 74;
    QTest::newRow("out lone minus") << "out" << 5 << "- dB" << 5;
    // Without its unit the text is not read and the held 5 stays. Typing does not run into this,
    // as the box keeps the suffix in place.
    QTest::newRow("out no unit") << "out" << 5 << "-3" << 5;
    // (-30.5 + 30) * 2 = -1, so a raw reading can fall below the range.
    QTest::newRow("ok below floor") << "ok" << 5 << "-30.5dB" << -1;
    // The offset is added before the fraction is cut: (-0.7 + 30) * 2 = 58.6 becomes 58. Cutting
    // -1.4 to -1 first would give 59.
    QTest::newRow("ok cut toward zero") << "ok" << 5 << "-0.7dB" << 58;
    QTest::newRow("mic zero") << "mic" << 5 << "0dB" << 48;
    QTest::newRow("sub top") << "sub" << 5 << "10.0dB" << 60;
}

void TestUnitSpinBoxes::readText()
{
    QFETCH(QString, box);
    QFETCH(int, current);
    QFETCH(QString, text);
    QFETCH(int, value);
    auto b = makeFormBox(box);
    // Has to come before the reading, since the held value is the answer where no number is found.
    b->setValue(current);
    QCOMPARE(b->valueFromText(text), value);
}

// Typing into a box set up as the forms do: the box keeps its suffix, refuses
// keys its input check cannot accept, and limits the result to its range.
void TestUnitSpinBoxes::typing_data()
{
    // "accepted" says whether the editor ends up with exactly the typed keys plus the suffix;
    // "value" is the result after limiting.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("freq 1000") << "freq" << 5 << "1000" << true << 238;
    QTest::newRow("freq past end clamps") << "freq" << 5 << "25000" << true << 394;
    // Just the comma is dropped, and the next entry from 995 upwards is 1000 at 238.
    QTest::newRow("freq comma refused") << "freq" << 5 << "99,5" << false << 238;   // reads 995
    QTest::newRow("freq point") << "freq" << 5 << "99.5" << true << 119;
    QTest::newRow("q past end clamps") << "q" << 5 << "5" << true << 39;
    // 150 passes the input check, reads as 128, one past the list, and is then limited to 127.
    QTest::newRow("attack past end clamps") << "attack" << 1 << "150" << true << 127;
    QTest::newRow("attack 2.12") << "attack" << 1 << "2.12" << true << 65;
    QTest::newRow("release 1.05") << "release" << 1 << "1.05" << true << 101;
    QTest::newRow("hex ff") << "hex" << 1 << "ff" << true << 255;
    // The key is refused, so the selected text is not replaced and the value stays 1.
    QTest::newRow("hex g refused") << "hex" << 1 << "g" << false << 1;
    // The third f is refused and the first two remain, which read as 255.
    QTest::newRow("hex three digits refused") << "hex" << 1 << "fff" << false << 255;
    QTest::newRow("y -0.5") << "y" << 192 << "-0.5" << true << 13;
    QTest::newRow("out -3") << "out" << 80 << "-3" << true << 74;
    QTest::newRow("ok -30.5 clamps") << "ok" << 60 << "-30.5" << true << 0;
    QTest::newRow("ok letters refused") << "ok" << 60 << "x" << false << 60;
}

void TestUnitSpinBoxes::typing()
{
    QFETCH(QString, box);
    QFETCH(int, current);
    QFETCH(QString, keys);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    auto b = makeFormBox(box);
    b->setValue(current);
    // The inner editor shows what the keys left behind before a value is worked out from it.
    auto* edit = b->findChild<QLineEdit*>();
    // Ends the slot on a null pointer, as edit is used below.
    QVERIFY(edit);
    b->selectAll();
    QTest::keyClicks(b.get(), keys);
    // Compares two bools, so a row marked false passes however the text differs. The value check
    // at the end tells what was really left in the box.
    QCOMPARE(edit->text() == keys + b->suffix(), accepted);
    b->interpretText();
    QCOMPARE(b->value(), value);
}

void TestUnitSpinBoxes::everyShownTextReadsBack_data()
{
    QTest::addColumn<QString>("box");
    // The row name doubles as the box name, so each string here must be a key in both makeBox and
    // formSetup.
    for (const char* name : {"freq", "q", "attack", "release", "hex", "x", "y", "out", "ok", "mic", "sub"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestUnitSpinBoxes::everyShownTextReadsBack()
{
    QFETCH(QString, box);
    auto b = makeFormBox(box);
    // The bounds come from formSetup, so a list box is tested from its first to its last entry.
    // The shown texts must stay distinct after rounding: two entries with one text would both read
    // as the lower index.
    for (int v = b->minimum(); v <= b->maximum(); ++v) {
        b->setValue(v);
        int pos = 0;
        QString shown = b->text();
        QVERIFY2(b->validate(shown, pos) == QValidator::Acceptable, qPrintable(shown));
        QCOMPARE(b->valueFromText(shown), v);
    }
}

// The range is narrowed first, so the maximum of 39 can only come from setType, which here puts
// the full range back.
void TestUnitSpinBoxes::qSetTypeKeepsBandwidthRange()
{
    CEQQSpinBox box;
    box.setRange(0, 10);
    box.setType(3);
    QCOMPARE(box.maximum(), 39);
    // Two decimals are enough for the check, although the box shows this entry as 0.370.
    QString t = QStringLiteral("0.37");
    int pos = 0;
    QCOMPARE(box.validate(t, pos), QValidator::Acceptable);
}

// Creates the application object that the widgets and the simulated key presses need.
QTEST_MAIN(TestUnitSpinBoxes)
#include "tst_UnitSpinBoxes.moc"
