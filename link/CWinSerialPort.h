#pragma once

#include "ISerialPort.h"
#include "LineWatcher.h"
#include "PortOpenFailure.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <atomic>

#include <sys/types.h>

// The serial port over POSIX termios: COM n is looked up in the port table,
// opened exclusively (a lock and the terminal's exclusive mode, which other
// programs cannot ignore) and set to raw 38400 8N1 without flow control.
class CWinSerialPort : public ISerialPort
{
public:
    CWinSerialPort() = default;
    ~CWinSerialPort() override;
    CWinSerialPort(const CWinSerialPort &) = delete;
    CWinSerialPort &operator=(const CWinSerialPort &) = delete;

    void setPortNumber(int n) override;
    int portNumber() const override;
    bool openPort() override;
    void closePort() override;
    bool writeByte(std::uint8_t b) override;
    bool readByte(std::uint8_t *b) override;
    bool reserved6(int) override;
    bool isOpen() const override;
    void drainInput() override;
    bool isLost() const override;
    bool checkLine() override;

    PortOpenFailure lastOpenFailure() const override { return m_openFailure; }

    // The device path COM n names now; empty when none.
    static QString devicePath(int n);

    // How long a byte may wait for room in the output buffer.
    static constexpr int WriteDeadlineMs = 100;

private:
    // Closes the descriptor and remembers that the device is gone.
    void markLost();
    // Gives up exclusive use and closes.
    void release();
    // errno values of a read or write that mean the device is gone.
    static bool meansGone(int error);

    // Read by other threads only to answer isOpen, isLost and portNumber.
    std::atomic<int> m_fd{-1};
    std::atomic<int> m_portNumber{0};
    std::atomic<bool> m_lost{false};
    // The file and device the descriptor was opened on, to notice the file
    // going away or naming another device.
    QByteArray m_openedPath;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    // Tells checkLine when there is something to look at. Started and
    // stopped, like m_fileLooked, only under the protocol's exchange lock.
    LineWatcher m_watcher;
    // When an unwatched line's file was last looked at; checkLine's callers
    // hold the protocol's exchange lock, so only one thread reads or sets it.
    QElapsedTimer m_fileLooked;
    // Set by openPort (under the protocol's exchange lock), read by whoever
    // asks why an open failed.
    std::atomic<PortOpenFailure> m_openFailure{PortOpenFailure::None};
};
