#pragma once

#include "ReplyMark.h"
#include "IDEVICE.h"
#include "FileAnswerer.h"
#include "IDISPWIDGET.h"
#include "QuestionAnswerer.h"
#include "UnitEmulator.h"
#include "WarningObserver.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QList>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

// Records the refreshes that reach the listeners, from any thread.
class RefreshRecorder : public IDISPWIDGET
{
public:
    struct Refresh {
        int cmd, arg1, arg2;
    };
    explicit RefreshRecorder(IDEVICE *device) : m_device(device) { m_device->addDispWidget(this); }
    ~RefreshRecorder() override { m_device->removeDispWidget(this); }

    void dispRefresh(int cmd, int arg1, int arg2) override
    {
        QMutexLocker lock(&m_lock);
        m_seen.push_back({cmd, arg1, arg2});
    }
    void dispTimeOut() override {}

    std::vector<Refresh> of(int cmd)
    {
        QMutexLocker lock(&m_lock);
        std::vector<Refresh> out;
        for (const Refresh &r : m_seen)
            if (r.cmd == cmd)
                out.push_back(r);
        return out;
    }
    void clear()
    {
        QMutexLocker lock(&m_lock);
        m_seen.clear();
    }

private:
    QMutex m_lock; // guards m_seen: replies broadcast on the protocol thread
    std::vector<Refresh> m_seen;
    IDEVICE *m_device;
};

// Acts on the next modal dialog as soon as it runs.
inline void answerNextModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// A name and the filter the user picked.
struct ChosenFile {
    QString name;
    QString filter;
};

// Answers the file dialogs of the window its owner lies in with the file
// last chosen.
class FileChooser : public FileAnswerer
{
public:
    explicit FileChooser(QWidget *owner)
        : FileAnswerer([this](QWidget *, FileDialogs::Mode,
                              const QString &) { return FileDialogs::Answer{m_next.name, m_next.filter}; },
                       owner)
    {
    }

    void chooseNext(const ChosenFile &file) { m_next = file; }

private:
    ChosenFile m_next;
};

// Answers each warning over the window `page` lies in, keeping its "title|text" and the highest
// busy level the device was at when one showed.
inline void keepWarnings(QWidget *page, IDEVICE *device, QStringList &warnings, int &busiest)
{
    new WarningObserver(
        [device, &warnings, &busiest](QMessageBox *box) {
            warnings.append(box->windowTitle() + QLatin1Char('|') + box->text());
            busiest = std::max(busiest, int(device->busyLevel()));
            QTimer::singleShot(0, box, &QMessageBox::accept);
        },
        page);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray unitPrograms(unitemu::UnitEmulator &unit, int first, int count)
{
    QByteArray out;
    for (int p = first; p < first + count; ++p) {
        const auto image = unit.program(p);
        out.append(reinterpret_cast<const char *>(image.data()), int(image.size()));
    }
    return out;
}

inline QByteArray patternedImage(std::uint8_t seed, std::uint8_t used)
{
    QByteArray image(512, '\0');
    for (int i = 0; i < 512; ++i)
        image[i] = char(seed + i * 3);
    image[0] = char(used);
    image[510] = char(0xA5);
    image[511] = char(0x5A);
    return image;
}

inline std::vector<std::uint8_t> bytesOf(const QByteArray &a)
{
    return {a.begin(), a.end()};
}
