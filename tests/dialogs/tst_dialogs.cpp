/*
 * Tests the lock, channel copy, message, name input, about and comm dialogs, from their form files
 * and password encoding up to what a click makes the device do. The lock and copy tests build the
 * dialog in a ListenerHost over a RecordingDevice made new for each test, work it with mouse and
 * keys, and read the recorded requests. The tool bar and comm tests use the one CHALDENQ object
 * instead, whose port leads to a UnitEmulator started once for the run. Message boxes are accepted
 * by an observer and modal dialogs closed by a polling timer, so a test does not hang on a nested
 * event loop.
 */
#include "CDialogChCopy.h"
#include "CDialogInput.h"
#include "CDialogLock.h"
#include "CDialogMessage.h"
#include "ListenerHost.h"
#include "CHALDENQ.h"
#include "CLocalDevice.h"
#include "CLongFlowGuard.h"
#include "DialogAbout.h"
#include "DialogComm.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ISerialPort.h"
#include "ReplyMark.h"
#include "LockPassword.h"
#include "RuntimeForm.h"
#include "WarningObserver.h"
#include "CDeviceSearcher.h"
#include "UnitEmulator.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
// The model with the two dialog requests recorded; the device proxy turns
// them into nothing, so the model is the one place they can be seen.
class RecordingDevice : public CLocalDevice
{
public:
    // Holds the arguments as the dialog passed them, with the password already packed into an int.
    struct LockCall {
        int state;
        int password;
    };
    // Records first, then lets the base class change the state, so code that reads the lock state
    // afterwards sees the new value.
    void setLockState(unsigned char state, int password) override
    {
        lockCalls.push_back({state, password});
        CLocalDevice::setLockState(state, password);
    }
    // Only recorded and not passed on, so the model's channels stay as they were.
    void copyChannel(int from, int to) override { copies.push_back({from, to}); }

    std::vector<LockCall> lockCalls;
    std::vector<std::pair<int, int>> copies;
};

// Takes a literal of exactly four characters plus the terminator. A shorter one such as "ab" does
// not compile, so the padding blanks have to be written out.
int packed(const char (&text)[5])
{
    return LockPassword::pack({uchar(text[0]), uchar(text[1]), uchar(text[2]), uchar(text[3])});
}

// Gives null when no child has both the type and the name; callers use the result directly, so a
// misspelt name crashes the test.
template <typename T>
T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Runs check on the next modal dialog of type T that opens, then closes it.
template <typename T, typename F>
void onNextModal(F check)
{
    // Has to be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The timer fires inside the dialog's own event loop. It lives on the
    // heap since this function returns long before that.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check]() {
        // A modal widget of another type is left alone and the polling goes on.
        if (auto *d = dynamic_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before check runs, so that check cannot be entered again if it processes
            // events. Deletion is deferred because this code is running inside the timer's own
            // signal.
            timer->stop();
            timer->deleteLater();
            check(d);
            // Ends the dialog's event loop, which lets the click in the test return.
            d->reject();
        }
    });
    timer->start();
}
}

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registers the compiled-in form files by hand, which is needed when they are linked from
        // a static library.
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_dir.isValid());
        m_link = m_dir.filePath(QStringLiteral("unit")).toStdString();
        QVERIFY2(m_unit.start(m_link), m_unit.lastError().c_str());
        // Maps port 1 to the emulator's link. It is set before the CHALDENQ object is built, so
        // the value is in place whenever that object reads it.
        qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(m_link));
        appObject = new CHALDENQ;
        m_proxy = appObject->device;
    }

    void cleanupTestCase()
    {
        // The link is stopped while the emulator is still there to talk to.
        appObject->stopLink();
        m_unit.stop();
    }

    void init()
    {
        // Made before the host, which is given a plain pointer to it.
        m_model = std::make_unique<RecordingDevice>();
        m_host = std::make_unique<ListenerHost>(m_model.get());
        // The dialogs under test are built in the host: their boxes go to its observer.
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings << box->text();
                // Posted rather than called, so the box is accepted from the event loop after this
                // callback has returned. With the box as context, the call is dropped if the box
                // is deleted first.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_host->widget());
        m_warnings.clear();
    }

    // The host goes while its model is still alive; the next init replaces the model.
    void cleanup() { m_host.reset(); }

    void formsCarryTheirControls_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        const QString lock = QStringLiteral(":/forms/DialogLock.ui");
        const QString copy = QStringLiteral(":/forms/DialogChCopy.ui");
        const QString msg = QStringLiteral(":/forms/DialogMessage.ui");
        const QString input = QStringLiteral(":/forms/DialogInput.ui");
        // Names the row after the file and the object, for example "DialogLock.ui btnOk": section
        // with -1 keeps what follows the last slash.
        auto row = [](const QString &f, const char *o, const char *c, QRect g, const char *t) {
            QTest::addRow("%s %s", qPrintable(f.section('/', -1)), o)
                << f << QString::fromLatin1(o) << QString::fromLatin1(c) << g << QString::fromUtf8(t);
        };
        row(lock, "btnOk", "QPushButton", {125, 260, 52, 28}, "Ok");
        row(lock, "btnCancel", "QPushButton", {215, 260, 52, 28}, "Cancel");
        row(lock, "gbxLockType", "QGroupBox", {70, 20, 261, 141}, "Lock Type");
        // An empty geometry means that the position is not checked in this row.
        row(lock, "rBtnChangesOnly", "QRadioButton", {}, "Changes Only");
        row(lock, "rBtnEverthing", "QRadioButton", {}, "Everthing");
        row(lock, "lblPasswd1", "QLabel", {87, 175, 100, 30}, "Enter Password:");
        row(lock, "edtPasswd1", "QLineEdit", {193, 179, 120, 21}, "");
        row(lock, "lblPasswd2", "QLabel", {87, 205, 100, 30}, "Enter Again:");
        row(lock, "edtPasswd2", "QLineEdit", {193, 209, 120, 21}, "");
        row(copy, "gbxSourceChannel", "QGroupBox", {60, 20, 130, 200}, "Source Channel");
        row(copy, "gbxTargetChannel", "QGroupBox", {200, 20, 130, 200}, "Target Channel");
        row(copy, "rBtnSrcOut1", "QRadioButton", {10, 28, 110, 17}, "Output 1");
        row(copy, "rBtnTagOut6", "QRadioButton", {10, 168, 110, 17}, "Output 6");
        row(copy, "btnOk", "QPushButton", {125, 260, 52, 28}, "Ok");
        row(msg, "lblText", "QLabel", {140, 30, 191, 111}, "");
        row(msg, "btnClose", "QPushButton", {300, 160, 52, 28}, "Close");
        row(msg, "btnOk", "QPushButton", {240, 160, 52, 28}, "OK");
        row(input, "btnOk", "QPushButton", {60, 59, 52, 28}, "OK");
        row(input, "btnCancel", "QPushButton", {120, 59, 52, 28}, "Cancel");
        row(input, "edtProgName", "QLineEdit", {20, 30, 201, 20}, "");
        row(input, "label", "QLabel", {20, 8, 91, 16}, "Program name");
    }

    void formsCarryTheirControls()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(QString, className);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget parent;
        QWidget *loaded = loadRuntimeForm(form, &parent);
        QVERIFY(loaded);
        QWidget *w = loaded->findChild<QWidget *>(object);
        QVERIFY(w);
        // Compares the exact class name, so a subclass of the expected widget would fail here
        // where a cast would let it pass.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        // A default QRect has zero width and height and counts as null, which marks the rows
        // without a position.
        if (!geometry.isNull())
            QCOMPARE(w->geometry(), geometry);
        QString shown;
        // Push and radio buttons share the first branch. A line edit matches none of them and
        // leaves shown empty, which is why its rows expect "".
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            shown = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            shown = g->title();
        QCOMPARE(shown, text);
    }

    // Locking takes letters and digits only; unlocking takes whatever other
    // software may have locked the unit with, the empty password included.
    void passwordEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unlock");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("bytes");
        // Passwords shorter than four characters are filled up with blanks at the end.
        QTest::newRow("two letters padded") << "ab" << false << true << QByteArray("ab  ");
        QTest::newRow("four mixed") << "A9z0" << false << true << QByteArray("A9z0");
        QTest::newRow("one digit") << "7" << false << true << QByteArray("7   ");
        QTest::newRow("empty") << "" << false << false << QByteArray();
        QTest::newRow("five") << "abcde" << false << false << QByteArray();
        QTest::newRow("blank inside") << "a b" << false << false << QByteArray();
        QTest::newRow("punctuation") << "ab!" << false << false << QByteArray();
        QTest::newRow("not ASCII") << QStringLiteral("密码") << false << false << QByteArray();
        QTest::newRow("unlock, letters") << "ab" << true << true << QByteArray("ab  ");
        // The same empty text that locking refuses becomes four blanks here, since the padding
        // applies to it too.
        QTest::newRow("unlock, empty is four blanks") << "" << true << true << QByteArray("    ");
        QTest::newRow("unlock, punctuation and blank") << "a ~!" << true << true << QByteArray("a ~!");
        QTest::newRow("unlock, five") << "abcde" << true << false << QByteArray();
        // A tab is ASCII but not printable, so unlocking refuses it although it accepts blanks and
        // punctuation.
        QTest::newRow("unlock, control") << "a\tb" << true << false << QByteArray();
        QTest::newRow("unlock, not ASCII") << QStringLiteral("é") << true << false << QByteArray();
    }

    void passwordEncoding()
    {
        QFETCH(QString, text);
        QFETCH(bool, unlock);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, bytes);
        const auto encoded =
            LockPassword::encode(text, unlock ? LockPassword::Purpose::Unlock : LockPassword::Purpose::Lock);
        QCOMPARE(encoded.has_value(), accepted);
        // A refused text yields an empty optional, so the bytes may be read only in accepted rows.
        if (accepted)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(encoded->data()), 4), bytes);
    }

    // 'a' is 0x61 and lands in the lowest byte, 'b' is 0x62 in the next, and the two blanks fill
    // the upper bytes with 0x20.
    void passwordPacksByteZeroLowest() { QCOMPARE(packed("ab  "), 0x20206261); }

    void lockDialogRequests_data()
    {
        QTest::addColumn<int>("lockedAs");
        // Index into the types array of the test; -1 leaves the type as the dialog preset it. A
        // lock sends the index plus one, so button 2 gives state 3.
        QTest::addColumn<int>("typeButton");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("sentState"); // -1: nothing sent
        QTest::addColumn<QString>("sentPassword");
        QTest::addColumn<bool>("warned");
        QTest::newRow("lock, equal entries") << 0 << 2 << "ab" << "ab" << 3 << "ab  " << false;
        // With no type clicked, the dialog sends state 1, the same as for the first button.
        QTest::newRow("lock, default type") << 0 << -1 << "1234" << "1234" << 1 << "1234" << false;
        // Differing entries keep the dialog open without a warning box, unlike the empty entry in
        // the next row.
        QTest::newRow("lock, entries differ") << 0 << 3 << "ab" << "ac" << -1 << "" << false;
        QTest::newRow("lock, empty") << 0 << 1 << "" << "" << -1 << "" << true;
        // Any unlock sends state 0. The second edit is hidden then, so its empty text is not
        // compared.
        QTest::newRow("unlock ignores second") << 2 << -1 << "xy" << "" << 0 << "xy  " << false;
        QTest::newRow("unlock, empty") << 2 << -1 << "" << "" << 0 << "    " << false;
        QTest::newRow("unlock, punctuation") << 2 << -1 << "a-!" << "" << 0 << "a-! " << false;
        // The edit drops '-' and '!' while typing, so both entries hold just "a" and the lock goes
        // through with "a" and three blanks. In the unlock row above, the same keys are all kept.
        QTest::newRow("lock, punctuation not taken") << 0 << 0 << "a-!" << "a-!" << 1 << "a   " << false;
    }

    void lockDialogRequests()
    {
        QFETCH(int, lockedAs);
        QFETCH(int, typeButton);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, sentState);
        QFETCH(QString, sentPassword);
        QFETCH(bool, warned);
        // The qualified call skips the recording override, so this preparation does not appear in
        // lockCalls. It comes before the dialog is built, which reads the state when it opens.
        m_model->CLocalDevice::setLockState(uchar(lockedAs), 0);
        CDialogLock dialog(m_host->widget());
        dialog.show();
        const char *const types[] = {"rBtnChangesOnly", "rBtnChangesAndView", "rBtnChangesAndMutes",
                                     "rBtnEverthing"};
        if (typeButton >= 0)
            QTest::mouseClick(child<QRadioButton>(&dialog, types[typeButton]), Qt::LeftButton);
        auto *edit1 = child<QLineEdit>(&dialog, "edtPasswd1");
        auto *edit2 = child<QLineEdit>(&dialog, "edtPasswd2");
        QTest::keyClicks(edit1, first);
        // Typed only when the dialog shows the second edit, as a user could.
        if (edit2->isVisible())
            QTest::keyClicks(edit2, second);
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);

        QCOMPARE(!m_warnings.isEmpty(), warned);
        // A refused request must leave the dialog open and the model untouched.
        if (sentState < 0) {
            QVERIFY(m_model->lockCalls.empty());
            QVERIFY(dialog.isVisible());
            return;
        }
        QCOMPARE(int(m_model->lockCalls.size()), 1);
        QCOMPARE(m_model->lockCalls[0].state, sentState);
        // The four indexed reads below need an expected password of exactly four characters, so
        // the rows spell out its blanks.
        const QByteArray p = sentPassword.toLatin1();
        QCOMPARE(m_model->lockCalls[0].password, LockPassword::pack({uchar(p[0]), uchar(p[1]), uchar(p[2]), uchar(p[3])}));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The entries are wiped after sending, so the password does not stay behind in the dialog
        // object.
        QVERIFY(edit1->text().isEmpty());
        QVERIFY(edit2->text().isEmpty());
    }

    void lockDialogFollowsLockState()
    {
        // State 2 stands for the second type button, which has to be the checked one although the
        // group is disabled while locked.
        m_model->CLocalDevice::setLockState(2, 0);
        CDialogLock dialog(m_host->widget());
        dialog.show();
        QVERIFY(!child<QGroupBox>(&dialog, "gbxLockType")->isEnabled());
        QVERIFY(!child<QLineEdit>(&dialog, "edtPasswd2")->isVisible());
        QVERIFY(!child<QLabel>(&dialog, "lblPasswd2")->isVisible());
        QVERIFY(child<QRadioButton>(&dialog, "rBtnChangesAndView")->isChecked());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Lock/Unlock"));

        // The edits take letters and digits only.
        m_model->CLocalDevice::setLockState(0, 0);
        // Makes the open dialog read the lock state again; the controls for locking have to come
        // back without reopening it.
        dialog.onRefresh(0, 0, 0);
        QVERIFY(child<QGroupBox>(&dialog, "gbxLockType")->isEnabled());
        QVERIFY(child<QLineEdit>(&dialog, "edtPasswd2")->isVisible());
        auto *edit = child<QLineEdit>(&dialog, "edtPasswd1");
        // Of these keys a, b, c and 9 pass the filter and fill the four places, so x, y and z no
        // longer fit.
        QTest::keyClicks(edit, QStringLiteral("a-b c!9xyz"));
        QCOMPARE(edit->text(), QStringLiteral("abc9"));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }

    void lockIgnoredWhileALongFlowRuns()
    {
        CDialogLock dialog(m_host->widget());
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "edtPasswd1"), QStringLiteral("ab"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "edtPasswd2"), QStringLiteral("ab"));
        {
            // The inner scope ends the flow before the second click. The first click must be
            // ignored without closing the dialog or losing the entries, since the second one sends
            // them without retyping.
            CLongFlowGuard flow(m_model.get());
            QVERIFY(flow.acquired());
            QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
            QVERIFY(m_model->lockCalls.empty());
            QVERIFY(dialog.isVisible());
        }
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
        QCOMPARE(int(m_model->lockCalls.size()), 1);
        // The guard has to give back the busy level it took.
        QCOMPARE(int(m_model->busyLevel()), 0);
    }

    // Each device keeps its own session's flow: another device's running or
    // stopped flow neither blocks this one's dialog nor shows through it.
    void aLongFlowBelongsToItsDevice()
    {
        CLocalDevice other;
        other.setOnline(1);
        CDialogLock dialog(m_host->widget());
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "edtPasswd1"), QStringLiteral("ab"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "edtPasswd2"), QStringLiteral("ab"));
        {
            CLongFlowGuard flow(&other);
            QVERIFY(flow.acquired());
            // This temporary guard fails to acquire and is destroyed at once. The next check shows
            // that its end does not release the flow held by the outer guard.
            QVERIFY(!CLongFlowGuard(&other).acquired());
            QVERIFY(CLongFlowGuard::isRunning(&other));
            QVERIFY(!CLongFlowGuard::isRunning(m_model.get()));
            CLongFlowGuard::requestStop(&other);
            // A requested stop does not end the flow: it still counts as running until the guard
            // goes out of scope.
            QVERIFY(CLongFlowGuard::stopRequested(&other) && !CLongFlowGuard::goesOn(&other));
            QVERIFY(!CLongFlowGuard::stopRequested(m_model.get()));
            QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
            // The click gets through because the flow belongs to the other device; the same click
            // is ignored when the dialog's own device runs one.
            QCOMPARE(int(m_model->lockCalls.size()), 1);
            QVERIFY(CLongFlowGuard::isRunning(&other));
        }
        QVERIFY(!CLongFlowGuard::isRunning(&other));
    }

    void channelCopy()
    {
        CDialogChCopy dialog(m_host->widget());
        dialog.show();
        auto src = [&](int n) { return dialog.findChild<QRadioButton *>(QStringLiteral("rBtnSrcOut%1").arg(n)); };
        auto tag = [&](int n) { return dialog.findChild<QRadioButton *>(QStringLiteral("rBtnTagOut%1").arg(n)); };
        // Nothing is preset, so the user has to choose both sides.
        for (int n = 1; n <= 6; ++n)
            QVERIFY(!src(n)->isChecked() && !tag(n)->isChecked());

        // Choosing a source hides the target of the same number, so a channel cannot be picked as
        // its own target. With no target chosen, Ok does nothing and the dialog stays open.
        QTest::mouseClick(src(3), Qt::LeftButton);
        QVERIFY(!tag(3)->isVisible());
        QVERIFY(tag(2)->isVisible());
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
        QVERIFY(m_model->copies.empty());
        QVERIFY(dialog.isVisible());

        // A source equal to the target clears the target.
        QTest::mouseClick(tag(5), Qt::LeftButton);
        QVERIFY(!src(5)->isVisible());
        QVERIFY(src(3)->isVisible());
        // Moving the source from 3 to 2 has to bring target 3 back as well as hide target 2.
        // Target 5 stays chosen.
        QTest::mouseClick(src(2), Qt::LeftButton);
        QVERIFY(!tag(2)->isVisible());
        QVERIFY(tag(3)->isVisible());
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
        // The buttons count from 1 but the request counts from 0, so source 2 and target 5 become
        // {1, 4}.
        QCOMPARE(m_model->copies, (std::vector<std::pair<int, int>>{{1, 4}}));
        QVERIFY(!dialog.isVisible());
    }

    void channelCopyTargetEqualToSourceClearsSource()
    {
        CDialogChCopy dialog(m_host->widget());
        dialog.show();
        // Hidden buttons cannot be clicked, so drive the slot as a checked
        // target would.
        dialog.findChild<QRadioButton *>(QStringLiteral("rBtnSrcOut4"))->click();
        auto *target = dialog.findChild<QRadioButton *>(QStringLiteral("rBtnTagOut4"));
        // setChecked emits toggled but not clicked, so the slot is called by hand below.
        target->setChecked(true);
        dialog.onTargetIndexChanged();
        QVERIFY(!dialog.findChild<QRadioButton *>(QStringLiteral("rBtnSrcOut4"))->isVisible());
        QVERIFY(target->isVisible());
        // The source was cleared when it met the equal target, so the choice is incomplete and Ok
        // copies nothing.
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
        QVERIFY(m_model->copies.empty());
    }

    void messageShowsItsPicture_data()
    {
        QTest::addColumn<int>("kind");
        // Hue in degrees on the colour circle, as QColor reports it.
        QTest::addColumn<int>("hue");
        QTest::newRow("information") << 0 << 214;
        QTest::newRow("success") << 1 << 134;
        QTest::newRow("alert") << 2 << 39;
        QTest::newRow("error") << 3 << 0;
    }

    // Each kind's picture: its own colour with a white sign on it.
    void messageShowsItsPicture()
    {
        QFETCH(int, kind);
        QFETCH(int, hue);
        CDialogMessage box(nullptr);
        QCOMPARE(box.kind, 0);
        QCOMPARE(box.size(), QSize(400, 200));
        // Equal minimum and maximum sizes keep the box from being resized.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        // Set between construction and show, so the picture has to follow a kind that is assigned
        // late.
        box.kind = kind;
        box.show();
        QVERIFY(!box.btnOk->isVisible());
        QVERIFY(box.btnClose->isVisible());
        const QImage shot = box.grab().toImage();
        // On a scaled screen the grabbed image has more pixels than the widget has units, so the
        // positions below are multiplied by this ratio.
        const qreal ratio = shot.devicePixelRatio();
        int coloured = 0;
        int white = 0;
        // Samples a square of 32 by 32 points, 1024 in all, where the picture is drawn. The counts
        // at the end are out of that number.
        for (int y = 30; y < 62; ++y) {
            for (int x = 10; x < 42; ++x) {
                const QColor c = shot.pixelColor(QPointF(x * ratio, y * ratio).toPoint());
                // Leaves out white, grey and very dark points, whose hue says nothing.
                if (c.saturation() > 150 && c.value() > 120) {
                    // Hue wraps at 360, so the shorter way round is taken: for the error's hue 0,
                    // a point of hue 350 differs by 350 one way and 10 the other, and counts.
                    const int d = std::abs(c.hue() - hue);
                    coloured += std::min(d, 360 - d) <= 15;
                }
                // Near white is enough, which allows for slight blending at the edges of the sign.
                white += c.red() > 250 && c.green() > 250 && c.blue() > 250;
            }
        }
        QVERIFY2(coloured > 200, qPrintable(QString::number(coloured)));
        QVERIFY2(white > 15, qPrintable(QString::number(white)));
    }

    void inputGivesTheName()
    {
        CDialogInput dialog(nullptr);
        dialog.show();
        auto *edit = child<QLineEdit>(&dialog, "edtProgName");
        QTest::keyClicks(edit, QStringLiteral("Party mix 2024 long name"));
        // The edit stops at 16 characters, which cuts the typed name after the first letter of
        // "long".
        QCOMPARE(dialog.progName(), QStringLiteral("Party mix 2024 l"));
        QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aboutTexts_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        QTest::newRow("model") << "label" << "Jv9";
        QTest::newRow("version") << "label_5" << "Version:1.3";
        QTest::newRow("brand") << "label_logo" << "Velmorant";
        QTest::newRow("build") << "label_4" << "Build:2014-07-30";
        QTest::newRow("revision") << "label_7" << "rev: 130507002";
        QTest::newRow("pro") << "label_6" << "PRO";
        QTest::newRow("aux") << "label_8" << "aux";
    }

    void aboutTexts()
    {
        QFETCH(QString, object);
        QFETCH(QString, text);
        DialogAbout about;
        QCOMPARE(about.findChild<QLabel *>(object)->text(), text);
    }

    // The panel's picture lies behind the labels, not again inside each one.
    void aboutLabelsShowThePanelBehindThem()
    {
        DialogAbout about;
        about.show();
        const QImage shot = about.grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        for (const char *name : {"label", "label_5", "label_4", "label_7"}) {
            auto *label = child<QLabel>(&about, name);
            const QPoint corner = label->mapTo(&about, QPoint(0, 0));
            // Takes the label's top left point and one two points to its left on the panel. If the
            // label drew the picture again from its own corner, the two would differ; the limit of
            // 12 over the three channels leaves room for a soft gradient.
            const QColor inside = shot.pixelColor(corner * ratio);
            const QColor beside = shot.pixelColor((corner - QPoint(2, 0)) * ratio);
            QVERIFY2(std::abs(inside.red() - beside.red()) + std::abs(inside.green() - beside.green())
                             + std::abs(inside.blue() - beside.blue()) < 12,
                     name);
        }
    }

    void aboutBoxShape()
    {
        DialogAbout about;
        about.show();
        QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(about.minimumSize(), QSize(450, 209));
        QCOMPARE(about.maximumSize(), QSize(450, 209));
        QVERIFY(child<QPushButton>(&about, "btn_help")->isVisible());
        QVERIFY(!child<QWidget>(&about, "widget_logo")->isVisible());
        auto *ok = child<QPushButton>(&about, "btn_about_ok");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // The flag picks Chinese texts, and setting it back has to restore the English ones on the
        // same open dialog.
        about.setButtonTexts(true);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(child<QPushButton>(&about, "btn_help")->text(), QStringLiteral("帮助"));
        about.setButtonTexts(false);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!about.isVisible());
    }

    void aboutFromToolBarReadsChinese()
    {
        // A precondition: the Chinese button text expected below depends on the model's language
        // being non-zero.
        QVERIFY(m_proxy->language() != 0);
        const ListenerHost proxyHost(m_proxy);
        const auto bar = proxyHost.make<FormToolButton>();
        bar->show();
        QString okText;
        bool opened = false;
        // The lambda writes to locals of this test by reference, which works because the click
        // below returns only after the dialog has closed.
        onNextModal<DialogAbout>([&](DialogAbout *about) {
            opened = true;
            // A failing QVERIFY leaves only this lambda, so the dialog is still rejected and the
            // test goes on.
            QVERIFY(about->parentWidget() == bar.get());
            okText = child<QPushButton>(about, "btn_about_ok")->text();
        });
        QTest::mouseClick(child<QPushButton>(bar.get(), "btnlanguage"), Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(okText, QStringLiteral("确定"));
        // The dialog has the bar as parent, so it would pile up there if it were not deleted after
        // closing.
        QVERIFY(!bar->findChild<DialogAbout *>());
    }

    void commOnlineWithoutSearchAlerts()
    {
        // Puts the searcher back to having no port, so the test does not depend on a search made
        // by another one.
        appObject->searcher->setCurrentPortNumber(0);
        DialogComm comm(m_proxy, appObject->mainLink());
        comm.show();
        QString text;
        int kind = -1;
        onNextModal<CDialogMessage>([&](CDialogMessage *box) {
            text = box->lblText->text();
            kind = box->kind;
        });
        QTest::mouseClick(child<QPushButton>(&comm, "BtnOnline"), Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("NO device had been find.\nPlease Search device first."));
        QCOMPARE(kind, int(CDialogMessage::Alert));
        // The alert replaces the connection attempt; the port must not have been touched.
        QVERIFY(!appObject->port->isOpen());
    }

    void commSearchThenOnlineOpensPortOnly()
    {
        DialogComm comm(m_proxy, appObject->mainLink());
        QCOMPARE(comm.windowTitle(), QStringLiteral("Comm Test"));
        comm.show();
        m_unit.clearFrames();
        // Set to Waiting first, so that Found can only come from the search started here.
        appObject->replyMark.set(ReplyMark::Waiting);
        QTest::mouseClick(child<QPushButton>(&comm, "BtnSearch"), Qt::LeftButton);
        // Waits by running the event loop, which the search needs to send its frame and take the
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(!m_unit.frames().empty(), 5000);
        QCOMPARE(int(m_unit.frames().front().command), 0x01);
        QTRY_COMPARE_WITH_TIMEOUT(int(appObject->replyMark.value()), int(ReplyMark::Found), 5000);
        // The number under which the emulator's link was listed in the environment variable.
        QCOMPARE(appObject->searcher->currentPortNumber(), 1);

        // Drops the frames of the search, so the check below sees only what the following controls
        // cause.
        m_unit.clearFrames();
        QTest::mouseClick(child<QPushButton>(&comm, "BtnOffine"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&comm, "BtnGain"), Qt::LeftButton);
        child<QSlider>(&comm, "horizontalSlider")->setValue(40);
        QTest::mouseClick(child<QPushButton>(&comm, "BtnOnline"), Qt::LeftButton);
        QVERIFY(appObject->port->isOpen());
        QCOMPARE(appObject->port->portNumber(), 1);
        // Opening the port is not the same as going online: the device stays offline and no frame
        // is sent.
        QCOMPARE(int(m_proxy->isOnline()), 0);
        // Gives anything queued by the clicks a chance to go out before the frames are checked to
        // be empty.
        QCoreApplication::processEvents();
        QVERIFY(m_unit.frames().empty());
        // The port belongs to the shared application object, so it is closed again for the tests
        // that follow.
        appObject->port->closePort();
    }

private:
    // Destruction runs from the bottom up: the host goes before its model, and the emulator before
    // the directory that holds its link.
    QTemporaryDir m_dir;
    std::string m_link;
    unitemu::UnitEmulator m_unit;
    IDEVICE *m_proxy = nullptr;
    std::unique_ptr<RecordingDevice> m_model;
    std::unique_ptr<ListenerHost> m_host;
    QStringList m_warnings;
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
