// The edited value's rule without a unit (sent values recorded, the queue's
// answer chosen), and its controls as the user works them.
#include "CLocalDevice.h"
#include "EditedControls.h"
#include "EditedValue.h"
#include "PageTestKit.h"
#include "RetriedSends.h"
#include "SendLine.h"
#include "SentLedger.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records what goes out; the queue takes a send while `queueTakes` is set.
// Each send taken is numbered as the session's ledger numbers its requests.
struct Wire
{
    IDEVICE &device;
    QList<int> sent;
    QList<std::uint32_t> numbers;
    bool queueTakes = true;
    explicit Wire(IDEVICE &to) : device(to) {}
    EditedValue::Sender sender()
    {
        return [this](int v) {
            if (queueTakes) {
                sent << v;
                numbers << device.sentLedger().stamp();
            }
            return queueTakes;
        };
    }
};

} // namespace

class TestEditedValue : public QObject
{
    Q_OBJECT

    CLocalDevice device;

private slots:
    void init() { device.setOnline(1); }

    // One edit goes out once, a burst twice with the latest value; a tick
    // with nothing due sends nothing.
    void editsGoOutOnTheTick()
    {
        Wire wire(device);
        EditedValue value(0, 100, wire.sender());
        QVERIFY(!value.tick(device));
        QVERIFY(value.edit(10, device));
        QVERIFY(value.tick(device));
        QVERIFY(!value.tick(device));
        QCOMPARE(wire.sent, (QList<int>{10}));

        wire.sent.clear();
        value.edit(11, device);
        value.edit(12, device);
        value.edit(13, device);
        while (value.tick(device)) {
        }
        QCOMPARE(wire.sent, (QList<int>{13, 13}));
    }

    // A session's queue dropped: the value goes back to the last send whose
    // exchange ended before the drop, or to the value loaded from the unit
    // when none did, and nothing stays due.
    void droppedSendsGoBackToWhatTheUnitTook()
    {
        Wire wire(device);
        EditedValue value(0, 100, wire.sender());
        value.load(40);
        for (int v : {41, 42, 43, 44}) {
            value.edit(v, device);
            value.tick(device);
        }
        QCOMPARE(wire.sent, (QList<int>{41, 42, 43, 44}));
        // The first two went through; the goodbye dropped the others, and
        // its own request ended after them.
        SentLedger &ledger = device.sentLedger();
        ledger.finished(wire.numbers[1]);
        ledger.dropped(wire.numbers[2], wire.numbers[3]);
        ledger.finished(ledger.stamp());
        wire.queueTakes = false;
        value.edit(45, device); // refused by the full queue: still due
        QVERIFY(value.isDue());
        QVERIFY(value.backToWhatTheUnitTook());
        QCOMPARE(value.value(), 42);
        QVERIFY(!value.isDue());
        QVERIFY(!value.backToWhatTheUnitTook());

        // Nothing of the next sends had its exchange: back to the loaded value.
        wire.queueTakes = true;
        value.load(30);
        value.edit(31, device);
        value.tick(device);
        QVERIFY(value.backToWhatTheUnitTook());
        QCOMPARE(value.value(), 30);
    }

    // A button clicked again sends its value again; two clicks before a tick
    // are a burst.
    void anEditAgainCountsAnUnchangedValue()
    {
        Wire wire(device);
        EditedValue value(0, 14, wire.sender());
        value.load(7);
        value.editAgain(7, device);
        while (value.tick(device)) {
        }
        QCOMPARE(wire.sent, (QList<int>{7}));
        value.editAgain(3, device);
        value.editAgain(3, device);
        while (value.tick(device)) {
        }
        QCOMPARE(wire.sent, (QList<int>{7, 3, 3}));
    }

    void editsAreClampedAndAnUnchangedValueIsNoEdit()
    {
        Wire wire(device);
        EditedValue value(5, 20, wire.sender());
        QVERIFY(!value.edit(5, device));
        QVERIFY(value.edit(99, device));
        QCOMPARE(value.value(), 20);
        value.setTop(10);
        QCOMPARE(value.value(), 20); // a new maximum sends and changes nothing
        QVERIFY(value.edit(15, device));
        QCOMPARE(value.value(), 10);
    }

    // A refused send keeps the edit due; offline the edit is let go.
    void refusedSendsStayDue_data()
    {
        QTest::addColumn<bool>("oneShot");
        QTest::newRow("on the tick") << false;
        QTest::newRow("at once") << true;
    }
    void refusedSendsStayDue()
    {
        QFETCH(bool, oneShot);
        Wire wire(device);
        EditedValue value(0, 100, wire.sender());
        wire.queueTakes = false;
        if (oneShot)
            value.editNow(7, device);
        else {
            value.edit(7, device);
            QVERIFY(!value.tick(device));
        }
        QVERIFY(value.isDue());
        QVERIFY(!value.tick(device));
        wire.queueTakes = true;
        QVERIFY(value.tick(device));
        QCOMPARE(wire.sent, (QList<int>{7}));
        QVERIFY(!value.isDue());

        device.setOnline(0);
        wire.queueTakes = false;
        value.edit(8, device);
        QVERIFY(value.tick(device));
        QVERIFY(!value.isDue());
    }

    void aReloadKeepsADueEditsTurn()
    {
        Wire wire(device);
        EditedValue value(0, 100, wire.sender());
        value.edit(30, device);
        value.load(40);
        value.tick(device);
        QCOMPARE(wire.sent, (QList<int>{40}));
    }

    // Refused one-shots wait in one line for every owner, in the order made:
    // a newer one waits behind them even when the queue would take it, and
    // only the last one waiting is replaced by a newer send of its key.
    void retriedSendsKeepTheOrderMade()
    {
        const auto line = std::make_shared<SendLine>();
        RetriedSends panel(line);
        QList<int> sent;
        bool takes = false;
        auto send = [&](int v) { return [&, v] { if (takes) sent << v; return takes; }; };
        QVERIFY(!panel.send(1, send(10), device));
        takes = true;
        {
            RetriedSends other(line);
            QVERIFY(!other.send(1, send(99), device));
        } // gone with its owner
        QVERIFY(!panel.send(2, send(20), device));
        QVERIFY(!panel.send(1, send(11), device)); // behind 20, 10 stays
        QVERIFY(!panel.send(1, send(12), device)); // replaces 11
        RetriedSends page(line);
        QVERIFY(!page.send(1, send(30), device));
        QVERIFY(sent.isEmpty());
        page.tick(device); // any owner's tick moves the whole line
        QCOMPARE(sent, (QList<int>{10, 20, 12, 30}));
        QVERIFY(panel.isEmpty() && page.isEmpty());
        QVERIFY(panel.send(1, send(13), device)); // nothing waits: at once
        QCOMPARE(sent.last(), 13);
    }

    // Typing: nothing counts until the number is complete; then once, as
    // typed, and the box shows the step that goes out.
    void typedNumbersCountOnceComplete()
    {
        QWidget page;
        auto *box = new QDoubleSpinBox(&page);
        auto *slider = new QSlider(&page);
        auto *other = new QPushButton(&page);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(box);
        layout->addWidget(slider);
        layout->addWidget(other);
        box->setLocale(QLocale::c());
        box->setRange(-30.5, 0);
        box->setDecimals(1);
        slider->setRange(0, 61);
        Wire wire(device);
        EditedValue value(0, 61, wire.sender());
        EditedControls controls(value, device, &page, {0.5, 30.5, false});
        controls.slider(slider).spinBox(box);
        controls.load(41);
        QCOMPARE(box->value(), -10.0);
        QVERIFY(pagetest::showAndActivate(&page));

        QVERIFY(pagetest::focus(box));
        box->selectAll();
        for (const QChar c : QStringLiteral("-25")) {
            QTest::keyClick(box, c.toLatin1());
            value.tick(device);
        }
        QVERIFY(wire.sent.isEmpty());
        controls.load(41); // a reload while typing leaves the text alone
        QCOMPARE(box->findChild<QLineEdit *>()->text(), QStringLiteral("-25"));
        QTest::keyClick(box, Qt::Key_Return);
        while (value.tick(device)) {
        }
        QCOMPARE(wire.sent, (QList<int>{11}));
        QCOMPARE(slider->value(), 11);

        // Between steps: the step below goes out and the box shows it.
        wire.sent.clear();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("-3.2"));
        QTest::keyClick(box, Qt::Key_Return);
        while (value.tick(device)) {
        }
        QCOMPARE(wire.sent, (QList<int>{54}));
        QCOMPARE(box->value(), -3.5);

        // Return on the value it holds, and leaving the box, send nothing.
        wire.sent.clear();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(pagetest::focus(other));
        while (value.tick(device)) {
        }
        QVERIFY(wire.sent.isEmpty());

        // An empty box never goes out.
        QVERIFY(pagetest::focus(box));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QVERIFY(pagetest::focus(other));
        while (value.tick(device)) {
        }
        QVERIFY(wire.sent.isEmpty());
        QCOMPARE(box->value(), -3.5);
    }

    // The program's own values send nothing, even into a focused control.
    void programValuesAreNotEdits()
    {
        QWidget page;
        auto *slider = new QSlider(&page);
        auto *list = new QComboBox(&page);
        list->addItems({"a", "b", "c"});
        Wire wire(device);
        EditedValue level(0, 99, wire.sender());
        EditedValue choice(0, 2, wire.sender());
        EditedControls levelControls(level, device, &page);
        levelControls.slider(slider);
        EditedControls choiceControls(choice, device, &page, {}, EditedControls::Send::AtOnce);
        choiceControls.list(list);
        QVERIFY(pagetest::showAndActivate(&page));
        QVERIFY(pagetest::focus(slider));
        levelControls.load(50);
        choiceControls.load(2);
        QCOMPARE(slider->value(), 50);
        QCOMPARE(list->currentIndex(), 2);
        while (level.tick(device)) {
        }
        QVERIFY(wire.sent.isEmpty());

        // A list's choice goes out at once.
        QVERIFY(pagetest::focus(list));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(wire.sent, (QList<int>{1}));
    }

    void radioGroupsShowAndSendTheirId()
    {
        QWidget page;
        auto *group = new QButtonGroup(&page);
        QList<QRadioButton *> radios;
        for (int id = 0; id < 3; ++id) {
            radios << new QRadioButton(&page);
            group->addButton(radios.last(), id);
        }
        Wire wire(device);
        EditedValue mode(0, 2, wire.sender());
        EditedControls controls(mode, device, &page, {}, EditedControls::Send::AtOnce);
        controls.group(group);
        controls.load(2);
        QVERIFY(radios[2]->isChecked());
        QVERIFY(wire.sent.isEmpty());
        radios[1]->click();
        QCOMPARE(wire.sent, (QList<int>{1}));
        QCOMPARE(mode.value(), 1);
    }

    // Where every click counts, a click on the checked button and a list
    // choice of the value already stored go out again, on the tick; a list
    // takes only the user's choices, never an index the program sets.
    void everyClickCountsOnTheTick()
    {
        QWidget page;
        auto *group = new QButtonGroup(&page);
        QList<QRadioButton *> radios;
        for (int id = 0; id < 2; ++id) {
            radios << new QRadioButton(&page);
            group->addButton(radios.last(), id);
        }
        auto *list = new QComboBox(&page);
        list->addItems({"a", "b", "c"});
        Wire wire(device);
        EditedValue phase(0, 1, wire.sender());
        EditedValue mode(0, 2, wire.sender());
        EditedControls phaseControls(phase, device, &page);
        phaseControls.group(group).everyClickCounts();
        EditedControls modeControls(mode, device, &page);
        modeControls.list(list).everyClickCounts();
        QVERIFY(pagetest::showAndActivate(&page));
        const auto drain = [&](EditedValue &v) {
            while (v.tick(device)) {
            }
        };

        radios[0]->click(); // already checked
        QVERIFY(wire.sent.isEmpty());
        drain(phase);
        QCOMPARE(wire.sent, (QList<int>{0}));

        // The list shows another index than the value (set by the program
        // behind its back); the user's choice of the value goes out.
        QVERIFY(pagetest::focus(list));
        list->setCurrentIndex(2); // the program's, focused or not: not an edit
        drain(mode);
        QCOMPARE(wire.sent, (QList<int>{0}));
        pagetest::choose(list, 0);
        drain(mode);
        QCOMPARE(wire.sent, (QList<int>{0, 0}));
        QTest::keyClick(list, Qt::Key_Down);
        drain(mode);
        QCOMPARE(wire.sent, (QList<int>{0, 0, 1}));
        QCOMPARE(mode.value(), 1);
    }

    // A choice made in the open list is the user's, though the list holds
    // the focus while it is open.
    void choiceFromTheOpenListCounts()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *other = new QPushButton(&page);
        auto *list = new QComboBox(&page);
        layout->addWidget(other);
        layout->addWidget(list);
        list->addItems({"a", "b", "c"});
        Wire wire(device);
        EditedValue mode(0, 2, wire.sender());
        EditedControls controls(mode, device, &page);
        controls.list(list);
        QVERIFY(pagetest::showAndActivate(&page));
        // The click that opens the list gives the box the focus.
        QVERIFY(pagetest::focus(list));
        list->showPopup();
        QAbstractItemView *view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(list->currentIndex(), 2);
        while (mode.tick(device)) {
        }
        QCOMPARE(wire.sent, (QList<int>{2}));
    }
};

QTEST_MAIN(TestEditedValue)
#include "tst_edited_value.moc"
