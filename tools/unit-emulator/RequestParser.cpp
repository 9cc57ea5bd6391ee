/*
 * Cuts complete request frames out of an arbitrary byte stream. Each call appends bytes to one
 * buffer, and the scan then trims it from the front, so a frame may arrive in several pieces or
 * several frames in one. Finished frames go to the caller's list in the order received, and what
 * stays in the buffer is the beginning of a possible next frame.
 */
#include "RequestParser.h"

#include <algorithm>

namespace unitemu {

namespace {

constexpr std::size_t kHeader = 5; // start bytes and address

// Reads five bytes from i, so the caller must first check that i + kHeader lies within the buffer.
bool headerAt(const Bytes &b, std::size_t i)
{
    return b[i] == frame::kRequestStart[0] && b[i + 1] == frame::kRequestStart[1]
        && b[i + 2] == frame::kRequestStart[2] && b[i + 3] == frame::kRequestStart[3]
        && b[i + 4] == frame::kAddress;
}

} // namespace

void RequestParser::feed(const std::uint8_t *bytes, std::size_t count, std::vector<ParsedRequest> &out)
{
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    scan(out);
}

void RequestParser::abandonPartial(std::vector<ParsedRequest> &out)
{
    // Dropping one byte spoils the start sequence at the front, so the scan must look further on.
    if (buffer_.empty())
        return;
    drop(1);
    scan(out);
}

void RequestParser::drop(std::size_t count)
{
    count = std::min(count, buffer_.size());
    ignored_ += count;
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(count));
}

void RequestParser::scan(std::vector<ParsedRequest> &out)
{
    for (;;) {
        std::size_t start = 0;
        while (start + kHeader <= buffer_.size() && !headerAt(buffer_, start))
            ++start;
        if (start + kHeader > buffer_.size()) {
            // Keep a tail that may still grow into a start sequence.
            const std::size_t keep = std::min(buffer_.size(), kHeader - 1);
            drop(buffer_.size() - keep);
            // Shortens the tail until it matches the beginning of a start sequence, or is empty.
            while (!buffer_.empty()
                   && !std::equal(buffer_.begin(), buffer_.end(), frame::kRequestStart,
                                  frame::kRequestStart + std::min<std::size_t>(buffer_.size(), 4)))
                drop(1);
            return;
        }
        drop(start);
        if (buffer_.size() < kHeader + 2)
            return;
        const std::size_t length = buffer_[6];
        const std::size_t total = frame::kOverhead + length;
        if (buffer_.size() < total)
            return;
        // With 2 data bytes, the checksum is at index 9 and the end bytes at 10 to 12.
        const std::size_t end = 8 + length;
        if (buffer_[end] != frame::kRequestEnd[0] || buffer_[end + 1] != frame::kRequestEnd[1]
            || buffer_[end + 2] != frame::kRequestEnd[2]) {
            drop(1);
            continue;
        }
        ParsedRequest request;
        request.command = buffer_[5];
        request.data.assign(buffer_.begin() + 7, buffer_.begin() + 7 + static_cast<long>(length));
        request.checksumOk = buffer_[7 + length] == frame::checksum(request.command, request.data);
        out.push_back(std::move(request));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
    }
}

} // namespace unitemu
