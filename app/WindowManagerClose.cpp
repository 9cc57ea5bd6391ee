/*
 * Tells a window manager's close request from other client messages by comparing the event's type
 * and first data word with two atoms. The atoms are looked up over Qt's own X connection, on the
 * first event that passes the window and format test, and kept for later calls.
 */
#include "WindowManagerClose.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

namespace WindowManagerClose {

namespace {
xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

struct Atoms
{
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
};

// Asked once: the names are the server's for as long as the program runs.
const Atoms &atoms()
{
    static const Atoms known = [] {
        Atoms a;
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (xcb_connection_t *c = x11 ? x11->connection() : nullptr) {
            a.protocols = atomNamed(c, "WM_PROTOCOLS");
            a.deleteWindow = atomNamed(c, "WM_DELETE_WINDOW");
        }
        return a;
    }();
    return known;
}
} // namespace

bool asks(const xcb_client_message_event_t &event, xcb_window_t window)
{
    // The 32-bit view of the data, read below, holds only for format 32.
    if (event.window != window || event.format != 32)
        return false;
    const Atoms &a = atoms();
    // A failed lookup leaves deleteWindow at 0; without the first test a message whose first word
    // is 0 could match it.
    return a.deleteWindow != XCB_ATOM_NONE && event.type == a.protocols && event.data.data32[0] == a.deleteWindow;
}

}
