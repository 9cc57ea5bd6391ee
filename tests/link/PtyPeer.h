#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The far end of a pseudo-terminal playing a unit: it collects request
// frames from the line and answers each through the given script.
class PtyPeer
{
public:
    // Returns the bytes to send back for a request (empty: stay silent).
    using Script = std::function<std::vector<std::uint8_t>(std::uint8_t command, const std::vector<std::uint8_t> &data)>;

    explicit PtyPeer(Script script);
    ~PtyPeer();

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // Closes the master, as if the cable were pulled.
    void unplug();
    std::vector<std::uint8_t> commandsSeen() const;

private:
    void serve();

    int m_master = -1;
    QString m_slavePath;
    Script m_script;
    std::atomic<bool> m_stop {false};
    // Protects m_commands.
    mutable std::mutex m_lock;
    std::vector<std::uint8_t> m_commands;
    std::thread m_thread;
};
