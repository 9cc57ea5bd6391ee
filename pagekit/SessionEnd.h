#pragma once

#include "SessionGoodbye.h"

class IDEVICE;
class IPROTOCOL;

// The one road by which the user ends a session (the window's close, 断开,
// a signal, a lost display): what the user typed last into a box of any
// window is committed as the user's value first, then the goodbye sends
// every edit due, drains the queue and says goodbye last. What it dropped
// never reached the unit: the controls then show what the unit last took.
namespace SessionEnd {

void goodbye(IDEVICE &device, const IPROTOCOL *protocol, const SessionGoodbye::Wait &wait);

} // namespace SessionEnd
