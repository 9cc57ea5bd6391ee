// voxdesk-manual-shots: starts the editor as the program does, connects to the
// unit on COM1 (set VOXDESK_PORTS), walks its pages and saves a picture of
// each into the folder given. scripts/take-screenshots runs it on the emulator.

#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "StartUp.h"
#include "TextLocale.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// One picture: what to click first (object names, in order), which tab to
// bring forward ("page/tab widget", none when null), whether to scroll that
// tab to its foot, and the file name.
struct Shot {
    const char *file;
    std::initializer_list<const char *> clicks;
    const char *tabWidget = nullptr;
    int tab = 0;
    bool scrolledDown = false;
};

// A device page button toggles its page and a channel button hides it, so
// each device page shot starts from a channel page.
const Shot pageShots[] = {
    {"page-mic.png", {"btnmike"}},
    {"page-music.png", {"btnmusic"}},
    {"page-sub-auto.png", {"btnsub"}},
    // In manual mode the sing or dance volumes can be edited.
    {"page-sub.png", {"pushButtonman"}},
    {"page-centre.png", {"btncenter"}},
    {"page-effect.png", {"btnsurround"}},
    {"page-main.png", {"btnmain"}},
    {"page-device-setup.png", {"btnmike", "btnFile"}},
    {"page-programs.png", {"btnmike", "btnDevice"}, "formprog/tabWidget", 0},
    {"page-presets.png", {}, "formprog/tabWidget", 1},
    {"page-rs232.png", {"btnmike", "btnsystemsetup"}, "formsystemsetup/setuptabWidget", 0},
    // The file and send buttons lie at the foot of the tab's scrolled contents.
    {"page-rs232-buttons.png", {}, "formsystemsetup/setuptabWidget", 0, true},
    {"page-infrared.png", {}, "formsystemsetup/setuptabWidget", 1},
    {"page-locks.png", {}, "formsystemsetup/setuptabWidget", 2},
};

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets the ticks and queued refreshes of a page change run before the picture.
void settle(int ms = 600)
{
    waitFor([] { return false; }, ms);
}

template <typename T>
T *find(QWidget *root, const char *name)
{
    // The one a user could click: shown and not lying under anything.
    const QList<T *> all = root->findChildren<T *>(QLatin1String(name));
    for (T *w : all) {
        QWidget *top = w->window();
        if (w->isVisible() && top->childAt(w->mapTo(top, w->rect().center())) == w)
            return w;
    }
    for (T *w : all)
        if (w->isVisible())
            return w;
    return root->findChild<T *>(QLatin1String(name));
}

bool save(QWidget *widget, const QDir &dir, const char *file)
{
    const QString path = dir.filePath(QLatin1String(file));
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "voxdesk-manual-shots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool click(QWidget *root, const char *name)
{
    auto *button = find<QPushButton>(root, name);
    if (!button) {
        std::fprintf(stderr, "voxdesk-manual-shots: no button %s\n", name);
        return false;
    }
    button->click();
    return true;
}

// Does what opens a modal dialog, saves the dialog once it has been shown
// for a moment and closes it.
bool saveDialog(const std::function<bool()> &open, const QDir &dir, const char *file)
{
    bool saved = false;
    QTimer poll;
    QElapsedTimer shown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!shown.isValid())
            shown.start();
        if (shown.elapsed() < 300)
            return;
        saved = save(dialog, dir, file);
        dialog->close();
    });
    poll.start(20);
    return open() && saved;
}

// Types a word into the device panel as a user would, one key after the other.
bool type(QWidget *window, const char *keys)
{
    QWidget *target = window->findChild<CWidgetDevice *>();
    if (!target) {
        std::fprintf(stderr, "voxdesk-manual-shots: no device panel\n");
        return false;
    }
    for (const char *k = keys; *k; ++k) {
        const auto key = Qt::Key_A + (*k - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(*k)));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(*k)));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    return true;
}

bool run(CMainWindow &window, const QDir &dir)
{
    IDEVICE *device = appObject->device;
    settle();
    bool ok = save(&window, dir, "window-offline.png");
    ok = click(&window, "btnConnect") && ok;
    if (!waitFor([device] { return device->isOnline() > 0 && device->busyLevel() == 0; }, 30000)) {
        std::fprintf(stderr, "voxdesk-manual-shots: the unit did not come online\n");
        return false;
    }
    settle();
    ok = save(&window, dir, "window-online.png") && ok;
    for (const Shot &shot : pageShots) {
        for (const char *name : shot.clicks)
            ok = click(&window, name) && ok;
        settle();
        if (shot.tabWidget) {
            const QList<QByteArray> path = QByteArray(shot.tabWidget).split('/');
            QWidget *page = find<QWidget>(&window, path.first().constData());
            auto *tabs = page ? find<QTabWidget>(page, path.last().constData()) : nullptr;
            if (!tabs) {
                std::fprintf(stderr, "voxdesk-manual-shots: no tabs %s\n", shot.tabWidget);
                ok = false;
                continue;
            }
            tabs->setCurrentIndex(shot.tab);
            if (auto *area = tabs->currentWidget()->findChild<QScrollArea *>())
                area->verticalScrollBar()->setValue(shot.scrolledDown ? area->verticalScrollBar()->maximum() : 0);
            settle(200);
        }
        ok = save(&window, dir, shot.file) && ok;
    }
    ok = click(&window, "btnmike") && ok;
    settle();
    ok = saveDialog([&] { return click(&window, "btnlanguage"); }, dir, "dialog-about.png") && ok;
    // The logo dialog has no button: it opens on L-O-G-O typed while online.
    ok = saveDialog([&] { return type(&window, "LOGO"); }, dir, "dialog-logo.png") && ok;
    click(&window, "btnConnect");
    waitFor([device] { return device->isOnline() == 0; }, 10000);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    // The same look as the editor's own start: fonts, shaping and the style
    // sheet before the first window is built.
    preferSimplifiedChineseFonts();
    QApplication app(argc, argv);
    matchTextLocaleToQt();
    if (argc != 2) {
        std::fprintf(stderr, "usage: voxdesk-manual-shots <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "voxdesk-manual-shots: no folder %s\n", argv[1]);
        return 2;
    }
    QLocale::setDefault(QLocale::c());
    appObject = new CHALDENQ;
    LabelTables::ensureBuilt();

    bool ok = false;
    {
        CMainWindow window(nullptr, programStyleSheet());
        startUp(window);
        QTimer::singleShot(0, &window, [&] {
            ok = run(window, dir);
            QApplication::quit();
        });
        app.exec();
    }
    appObject->stopLink();
    return ok ? 0 : 1;
}
