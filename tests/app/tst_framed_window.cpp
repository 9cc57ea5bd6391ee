#include "WholeWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char **environ;

// The editor started on an X desktop as a user has one: a window manager
// that frames windows, and a task bar along the foot of the screen that
// takes its strip from the work area. Both are there before the editor.
namespace {

constexpr int TaskBarHeight = 30;
constexpr auto DesktopWaitMs = std::chrono::milliseconds(15000);

// A connection of its own, as the desktop's programs each have.
class XDisplay
{
public:
    XDisplay() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    ~XDisplay() { xcb_disconnect(m_connection); }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isOpen() const { return m_screen != nullptr; }
    xcb_connection_t *connection() const { return m_connection; }
    const xcb_screen_t &screen() const { return *m_screen; }
    xcb_window_t root() const { return m_screen->root; }

    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A property of 32-bit values; empty where the window has none.
    std::vector<uint32_t> values(xcb_window_t window, const char *name, xcb_atom_t type) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, 64), nullptr);
        std::vector<uint32_t> out;
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            out.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }

    void setValues(xcb_window_t window, const char *name, xcb_atom_t type, const std::vector<uint32_t> &values) const
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32,
                            uint32_t(values.size()), values.data());
    }

    xcb_window_t parentOf(xcb_window_t window) const
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
        return parent;
    }

    // Where the window's inside lies on the screen, in the screen's pixels.
    QRect placeOf(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr);
        const QRect place = geometry && at ? QRect(at->dst_x, at->dst_y, geometry->width, geometry->height) : QRect();
        std::free(geometry);
        std::free(at);
        return place;
    }

    // The work area the window manager tells, on the first desktop.
    QRect workArea() const
    {
        const std::vector<uint32_t> area = values(root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
    }

private:
    xcb_connection_t *m_connection;
    const xcb_screen_t *m_screen = nullptr;
};

bool waitFor(const std::function<bool()> &state)
{
    const auto end = std::chrono::steady_clock::now() + DesktopWaitMs;
    while (!state()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Openbox and a task bar of the kind a panel program puts up: a dock
// window that reserves its strip at the screen's foot.
class Desktop
{
public:
    bool start()
    {
        if (!m_x.isOpen())
            return fail("no X display");
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        // Openbox runs its start-up command once it manages the screen and
        // the windows already on it; a window mapped before may be missed.
        if (!m_dir.isValid())
            return fail("no temporary folder");
        const QString started = m_dir.filePath(QStringLiteral("started"));
        QByteArray name("openbox"), noSession("--sm-disable"), startup("--startup"),
            command("touch '" + started.toLocal8Bit() + "'");
        char *args[] = {name.data(), noSession.data(), startup.data(), command.data(), nullptr};
        const int spawned = posix_spawnp(&m_manager, name.constData(), &quiet, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0)
            return fail("openbox does not start");
        if (!waitFor([&] { return QFileInfo::exists(started); }))
            return fail("openbox does not finish its start");
        putUpTaskBar();
        const int height = m_x.screen().height_in_pixels;
        if (!waitFor([&] { return m_x.workArea().bottom() == height - TaskBarHeight - 1; }))
            return fail("the task bar takes nothing from the work area");
        return true;
    }

    ~Desktop()
    {
        if (m_manager > 0) {
            ::kill(m_manager, SIGTERM);
            ::waitpid(m_manager, nullptr, 0);
        }
    }

    const XDisplay &x() const { return m_x; }

private:
    static bool fail(const char *why)
    {
        std::fprintf(stderr, "desktop: %s\n", why);
        return false;
    }

    void putUpTaskBar()
    {
        const xcb_screen_t &screen = m_x.screen();
        const uint16_t width = screen.width_in_pixels;
        const int16_t top = int16_t(screen.height_in_pixels - TaskBarHeight);
        const xcb_window_t bar = xcb_generate_id(m_x.connection());
        xcb_create_window(m_x.connection(), XCB_COPY_FROM_PARENT, bar, m_x.root(), 0, top, width, TaskBarHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
        m_x.setValues(bar, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {m_x.atom("_NET_WM_WINDOW_TYPE_DOCK")});
        // left, right, top, bottom, then the start and end of each strip.
        m_x.setValues(bar, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                      {0, 0, 0, TaskBarHeight, 0, 0, 0, 0, 0, 0, 0, uint32_t(width - 1)});
        m_x.setValues(bar, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {0, 0, 0, TaskBarHeight});
        xcb_map_window(m_x.connection(), bar);
        xcb_flush(m_x.connection());
    }

    XDisplay m_x;
    QTemporaryDir m_dir;
    pid_t m_manager = 0;
};

Desktop *desktop = nullptr;

} // namespace

class TestFramedWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QTRY_VERIFY(screen->availableGeometry().height() < screen->geometry().height());
        QVERIFY(m_app.open());
    }
    void cleanupTestCase() { m_app.close(); }

    // The title bar with its close button, and the frame's other edges, lie
    // on the work area once the window manager has framed the window.
    void wholeFrameLiesOnTheWorkArea()
    {
        const XDisplay &x = desktop->x();
        const auto window = xcb_window_t(m_app.window->winId());
        QTRY_VERIFY_WITH_TIMEOUT(x.parentOf(window) != x.root()
                                     && x.values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4,
                                 10000);
        const std::vector<uint32_t> extents = x.values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        QVERIFY2(extents[2] > 0, "the window manager gives the window no title bar");
        const auto frame = [&] {
            return x.placeOf(window).adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
        };
        const QRect area = x.workArea();
        const auto describe = [&] {
            const QRect f = frame();
            return QStringLiteral("frame %1,%2 %3x%4 on the work area %5,%6 %7x%8")
                .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(area.contains(frame()), qPrintable(describe()), 10000);
    }

private:
    WholeWindow m_app;
};

int main(int argc, char **argv)
{
    Desktop started;
    if (!started.start())
        return 1;
    desktop = &started;
    QApplication app(argc, argv);
    TestFramedWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_framed_window.moc"
