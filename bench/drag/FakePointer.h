#pragma once

#include <xcb/xcb.h>

#include <string>

// The X server's own pointer moved and pressed through the XTEST extension,
// so that a program gets the events a user's mouse gives it.
class FakePointer
{
public:
    FakePointer();
    ~FakePointer();
    FakePointer(const FakePointer &) = delete;
    FakePointer &operator=(const FakePointer &) = delete;

    // Empty when the pointer can be driven, else why not.
    const std::string &error() const { return m_error; }
    void moveTo(int x, int y);
    void press();
    void release();

private:
    void send(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::string m_error;
};
