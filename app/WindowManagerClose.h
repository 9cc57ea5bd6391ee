#pragma once

#include <xcb/xcb.h>

// The window manager's request that a window close (WM_DELETE_WINDOW in a
// WM_PROTOCOLS client message), as it sends it for the title bar's close
// button or Alt+F4.
namespace WindowManagerClose {

// Whether `event` is that request for `window`.
bool asks(const xcb_client_message_event_t &event, xcb_window_t window);

}
