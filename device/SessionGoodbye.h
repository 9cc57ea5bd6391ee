#pragma once

#include <functional>

class IDEVICE;
class IPROTOCOL;

// How a session with the unit ends when the user ends it (the window
// closes, 断开 is clicked, a signal or a lost display): every edit already
// due goes out at once, whatever its cadence, then the queue gets a short
// bounded drain, the rest is dropped and the disconnect request goes out
// last. The unit is offline once the request went out. Nothing when offline.
namespace SessionGoodbye {

// wait(ms) lets the time pass, processing events (the tick among them) or not.
using Wait = std::function<void(unsigned ms)>;
// Until the unit is offline, the device's goodbyeState() tells the pages so.
void say(IDEVICE &device, const IPROTOCOL *protocol, const Wait &wait);

} // namespace SessionGoodbye
