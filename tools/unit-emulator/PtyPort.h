#pragma once
// The unit's end of the line: a pseudo-terminal master. The emulator keeps
// a slave descriptor of its own open, so the master stays usable while the
// editor opens and closes the slave, and the raw line settings made here
// stay in force for every later opener.
#include <cstddef>
#include <cstdint>
#include <string>

namespace unitemu {

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort &) = delete;
    PtyPort &operator=(const PtyPort &) = delete;

    bool open(std::string &error);
    void close();
    bool isOpen() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    const std::string &slavePath() const { return slavePath_; }

    enum class ReadResult { Data, Nothing, NoPeer };
    // Reads what is waiting without blocking; NoPeer while nobody holds
    // the slave open (the master reports EIO then).
    ReadResult read(std::uint8_t *buffer, std::size_t size, std::size_t &count);
    // Writes all bytes, waiting at most timeoutMs for room; false when the
    // line would not take them.
    bool write(const std::uint8_t *bytes, std::size_t count, int timeoutMs);
    // Waits until the other side has read what was written (closing the
    // master throws unread input away), at most timeoutMs.
    void waitUntilRead(int timeoutMs);

private:
    int master_ = -1;
    int keeper_ = -1; // our own slave descriptor
    std::string slavePath_;
};

// Points link at target, replacing an older symbolic link there; refuses to
// replace anything that is not a symbolic link.
bool pointLink(const std::string &link, const std::string &target, std::string &error);
// Removes link when it is a symbolic link to target.
void removeLink(const std::string &link, const std::string &target);

} // namespace unitemu
