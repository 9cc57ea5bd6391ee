#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

// Waits, on a thread of its own, for what may mean an open line is gone: its
// terminal hanging up, or the file that names it (and each link on the way to
// the device) being removed, renamed or replaced. Nothing wakes while nothing
// happens, so an idle line costs no system calls.
class LineWatcher
{
public:
    LineWatcher() = default;
    ~LineWatcher();
    LineWatcher(const LineWatcher &) = delete;
    LineWatcher &operator=(const LineWatcher &) = delete;

    // Watches fd, opened on path. False when the watch cannot be set up;
    // the owner then looks at the line itself.
    bool start(int fd, const QByteArray &path);
    // Ends the watch; must come before fd is closed.
    void stop();
    bool isWatching() const { return m_watching; }
    // True once for everything that happened since the last call.
    bool takeEvent() { return m_event.exchange(false); }

private:
    // Adds a watch on the directory entry that names path.
    bool watchEntry(const QByteArray &path);
    void run(int fd);
    // Reads the queued file events; true if one may concern the line.
    bool readFileEvents();

    int m_files = -1;  // inotify
    int m_wake = -1;   // eventfd that ends the thread
    // Directory watch descriptors with the entry name each one is for.
    struct Entry { int wd; QByteArray name; };
    Entry m_entries[8] {};
    int m_entryCount = 0;
    std::atomic<bool> m_event{false};
    std::atomic<bool> m_watching{false};
    std::thread m_thread;
};
