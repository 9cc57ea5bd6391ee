#include "TickDemand.h"

#include <atomic>

namespace {
// Starts above the zero a new listener has seen, so that its first tick runs.
std::atomic<unsigned> demandSerial{1};
}

void TickDemand::raise()
{
    demandSerial.fetch_add(1, std::memory_order_relaxed);
}

unsigned TickDemand::serial()
{
    return demandSerial.load(std::memory_order_relaxed);
}
