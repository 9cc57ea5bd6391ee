/*
 * Opens its own X connection and turns each move, press and release into one faked input event
 * through send(). A failed set-up leaves its reason in m_error, and from then on send() does
 * nothing.
 */
#include "FakePointer.h"

#include <xcb/xtest.h>

#include <cstdlib>

FakePointer::FakePointer()
{
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect gives a connection object even when it fails, so failure is asked for here and
    // the destructor can disconnect either way.
    if (xcb_connection_has_error(m_connection)) {
        m_error = "no X display";
        return;
    }
    // This reply belongs to the connection's cache and must not be freed.
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!ext || !ext->present) {
        m_error = "the X server has no XTEST extension";
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

FakePointer::~FakePointer()
{
    xcb_disconnect(m_connection);
}

void FakePointer::moveTo(int x, int y)
{
    send(XCB_MOTION_NOTIFY, 0, x, y);
}

void FakePointer::press()
{
    send(XCB_BUTTON_PRESS, XCB_BUTTON_INDEX_1);
}

void FakePointer::release()
{
    send(XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1);
}

void FakePointer::send(std::uint8_t type, std::uint8_t detail, int x, int y)
{
    if (!m_error.empty())
        return;
    // Motion detail 0: absolute, on the root window.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, std::int16_t(x), std::int16_t(y), 0);
    // A round trip, so that each event is in the server's queue when this returns.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
