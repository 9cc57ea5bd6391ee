// bench-window-mapped TITLE PROGRAM [ARGS...]
// Starts PROGRAM and waits, on X events rather than by polling, until a
// top-level window titled TITLE is mapped and then first drawn into (the X
// server's damage report for it: the program has put its first paint on the
// screen); lets the program run 300 ms more, ends it and prints
// "<ms to first paint> <ms to mapped> <peak RSS kB>".
// Prints "fail fail fail" when the program ends first or no such window
// shows within 60 s.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int GiveUpMs = 60000;
constexpr int SettleMs = 300;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr);
    std::string text;
    if (r && r->type == type)
        text.assign(static_cast<const char *>(xcb_get_property_value(r)), std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return text;
}

// Damage reports need the extension's version agreed first.
bool damageReady(xcb_connection_t *c)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        return false;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    return true;
}

// One report when the window first gets drawn into; never cleared, so no more.
void watchDamage(xcb_connection_t *c, xcb_window_t w)
{
    xcb_damage_create(c, xcb_generate_id(c), w, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(c);
}

long long msSince(Clock::time_point start, Clock::time_point t)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count());
}

int fail(pid_t child)
{
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::puts("fail fail fail");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-window-mapped TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench-window-mapped: no X display\n");
        return 2;
    }
    if (!damageReady(c)) {
        std::fprintf(stderr, "bench-window-mapped: the X server has no DAMAGE extension\n");
        return 2;
    }
    const std::uint8_t damageNotify = xcb_get_extension_data(c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // Top-level windows are the root's children: their creation and mapping are reported here.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return fail(-1);
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    xcb_window_t shown = XCB_WINDOW_NONE;
    auto mappedAt = start;
    auto paintedAt = start;
    bool painted = false;
    while (!painted) {
        const int left = GiveUpMs - int(msSince(start, Clock::now()));
        if (left <= 0 || waitpid(child, nullptr, WNOHANG) == child)
            return fail(child);
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        // A short bound only so that a program that dies is noticed.
        poll(&p, 1, left < 100 ? left : 100);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const std::uint8_t type = e->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation: the program draws only after it is
                // mapped and exposed, long after this request has reached the server.
                watchDamage(c, reinterpret_cast<xcb_create_notify_event_t *>(e)->window);
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_WINDOW_NONE) {
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(e)->window;
                if (property(c, w, netName, utf8) == title || property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title) {
                    shown = w;
                    mappedAt = Clock::now();
                }
            } else if (type == damageNotify && shown != XCB_WINDOW_NONE
                       && reinterpret_cast<xcb_damage_notify_event_t *>(e)->drawable == shown) {
                painted = true;
                paintedAt = Clock::now();
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c))
            return fail(child);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
    kill(child, SIGTERM);
    rusage use{};
    wait4(child, nullptr, 0, &use);
    xcb_disconnect(c);
    std::printf("%lld %lld %ld\n", msSince(start, paintedAt), msSince(start, mappedAt), use.ru_maxrss);
    return 0;
}
