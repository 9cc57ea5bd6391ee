#pragma once
// Collects request frames from the byte stream the editor writes.
#include "FrameCodec.h"

#include <cstddef>
#include <vector>

namespace unitemu {

struct ParsedRequest {
    std::uint8_t command = 0;
    Bytes data;
    bool checksumOk = false;
};

// A frame is taken when its start bytes, address, length, data, checksum and
// end bytes are all there. The length byte counts the data, so a frame whose
// end bytes are not where its length says is no frame: the parser skips its
// start bytes and looks for the next start. Bytes outside frames are ignored.
class RequestParser {
public:
    void feed(const std::uint8_t *bytes, std::size_t count, std::vector<ParsedRequest> &out);
    // A sender that stopped half way through a frame leaves it unfinished;
    // this gives it up and looks for a later start in what was received.
    void abandonPartial(std::vector<ParsedRequest> &out);
    bool hasPartial() const { return !buffer_.empty(); }
    void reset() { buffer_.clear(); }
    std::size_t ignoredBytes() const { return ignored_; }

private:
    void scan(std::vector<ParsedRequest> &out);
    void drop(std::size_t count);

    Bytes buffer_;
    std::size_t ignored_ = 0;
};

} // namespace unitemu
