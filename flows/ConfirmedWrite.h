#pragma once

#include <cstdint>
#include <functional>

class IDEVICE;

// A write the unit answers (a table, a program's chunk, delete or store):
// posted, then waited for, processing events, until its exchange with the
// unit ends. One whose confirmation was lost or came too late is written
// again, up to `tries` times in all: the unit may have taken it already,
// and taking it twice does no harm. True only when the unit confirmed it;
// false when every post was refused, the unit confirmed none of them, the
// session ended or the running flow was asked to stop.
namespace ConfirmedWrite {

constexpr int Tries = 5;

// post: queues the write and returns non-zero when it was queued.
bool send(IDEVICE &device, std::uint8_t command, const std::function<int()> &post, int tries = Tries);

}
