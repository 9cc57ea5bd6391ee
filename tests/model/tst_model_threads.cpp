#include "RecordingListener.h"

#include "CLocalDevice.h"
#include "StatusRecord.h"

#include <QMutexLocker>
#include <QThread>
#include <QtTest>

#include <atomic>

// A protocol-thread writer against GUI-thread readers: every value read is
// one that was written whole.
class TestModelThreads : public QObject
{
    Q_OBJECT

private slots:
    void writerAndReaders();
};

namespace {
constexpr int Rounds = 20000;

// Frequency, gain and Q of round k, tied together so a torn band shows.
int freqOf(int k) { return k % 395; }
int gainOf(int f) { return f % 271; }
int qOf(int f) { return f % 40; }
}

void TestModelThreads::writerAndReaders()
{
    CLocalDevice model;
    RecordingListener listener;
    model.addDispWidget(&listener);
    std::atomic<bool> done{false};

    const auto writeBand = [&](int k) {
        const int f = freqOf(k);
        model.setPeqBandBothSets(5, 0, f | (gainOf(f) << 16), qOf(f), f | (gainOf(f) << 16), qOf(f));
    };
    writeBand(0);

    QThread *writer = QThread::create([&] {
        for (int k = 1; k <= Rounds; ++k) {
            writeBand(k);
            model.setGeqGainNotify(2, 1, k % 271);
            {
                // One reply's stores are made together under the model's lock.
                QMutexLocker lock(&model.modelLock());
                for (int i = 0; i <= 6; ++i)
                    model.setStatusByte(i, std::uint8_t(k));
                for (int i = 0; i < 33; ++i)
                    model.setSetupByteChecked(i, std::uint8_t(k));
            }
            model.setDanceMode(k & 1);
        }
        done = true;
    });
    writer->start();

    // Failures stop the loop but not the writer, which must finish before
    // the model goes away.
    QString torn;
    int reads = 0;
    while ((!done || reads == 0) && torn.isEmpty()) {
        const PeqBandBytes band = model.peqBandRecord(5, 0);
        if (band.gain() != gainOf(band.frequency()) || band.q() != qOf(band.frequency()))
            torn = QString("band %1 %2 %3").arg(band.frequency()).arg(band.gain()).arg(band.q());

        unsigned char status[StatusRecord::Size];
        model.statusRecord(status);
        for (int i = 1; i <= 6; ++i)
            if (status[i] != status[0])
                torn = QString("status byte %1").arg(i);

        unsigned char setup[CLocalDevice::SetupRecordSize];
        model.setupRecord(setup);
        for (int i = 1; i < CLocalDevice::SetupRecordSize; ++i)
            if (i != CLocalDevice::DanceModeByte && setup[i] != setup[0])
                torn = QString("setup byte %1").arg(i);
        if (model.geqGain(2, 1) > 270)
            torn = "gain";
        ++reads;
    }
    QVERIFY(writer->wait(QDeadlineTimer(120000)));
    delete writer;
    QVERIFY2(torn.isEmpty(), qPrintable(torn));
    QCOMPARE(listener.calls().size(), 2 * Rounds + 1);
    model.removeDispWidget(&listener);
}

QTEST_GUILESS_MAIN(TestModelThreads)
#include "tst_model_threads.moc"
