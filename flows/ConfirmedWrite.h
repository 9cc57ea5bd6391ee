#pragma once

#include <cstdint>
#include <functional>

class IDEVICE;

// A write the unit answers (a table, a program's delete): posted, then
// waited for, processing events, until its exchange with the unit ends. True
// only when the unit confirmed it; false when the post was refused, the unit
// did not answer, the session ended or the running flow was asked to stop.
namespace ConfirmedWrite {

// post: queues the write and returns non-zero when it was queued.
bool send(IDEVICE &device, std::uint8_t command, const std::function<int()> &post);

}
