#pragma once

#include "FlowPace.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class FileAnswerer;
class HelpOpener;
class IDEVICE;
class QWidget;
class SendLine;
class SetSwitch;
class WarningObserver;

// What a window hands to every page, panel and dialog built inside it, owned
// by the window: the device it shows, the one line its one-shot sends wait
// in, the moment its unit switches sets, and the services it asks of the
// desktop: the help opener of its help buttons, the file dialogs' answerer,
// the warning boxes' observer and the pace of its flows' fixed pauses.
//
// Every listener widget takes it when it is built, from the nearest
// WindowContext on the chain of widgets it is built in:
// `CDisplayListener(this, WindowContext::of(parent).device())`. The forms
// build pages as `new X(parent)`, so nothing else would reach them. Whoever
// builds a listener with no window around it (the main window, the
// program's hidden pages, a test's host) first builds a WindowContext for it
// to lie in. A form builds the pages of a stack or of tabs with no parent: a
// listener is never one of those, its owner builds it in code.
//
// The services are found the same way and only so. The program gives a
// window the desktop's: its help opener, the real file dialog, no observer
// and the full pace. A test gives its host's context stand-ins instead (a
// FileAnswerer, WarningObserver, FlowPace or HelpOpener); a box over a widget
// that lies in no window context gets the desktop's too.
class WindowContext : public QObject
{
    Q_OBJECT
public:
    // `device` must not be null. A line of sends, a set switch and a help
    // opener (the desktop's) of its own.
    WindowContext(IDEVICE *device, QObject *owner);
    ~WindowContext() override;

    IDEVICE *device() const { return m_device; }
    // Shared: an owner keeps what it was given while it goes away.
    const std::shared_ptr<SendLine> &sendLine() const { return m_sendLine; }
    const std::shared_ptr<SetSwitch> &setSwitch() const { return m_setSwitch; }

    // The opener of the window's help buttons. Asked for once the context
    // that made it has gone, the program stops.
    HelpOpener &helpOpener() const;
    // Who answers in place of the file dialog; null: the dialog asks.
    const FileAnswerer *fileAnswerer() const;
    // Who sees each warning box before it runs; null: none.
    const WarningObserver *warningObserver() const;
    // The waits of the window's flows: the full pace unless a test's is given.
    FlowPace::Waits pace() const;

    // Serves with `standIn` (a FileAnswerer, WarningObserver, FlowPace or
    // HelpOpener) in place of the window's own of its kind for as long as it
    // lives; the newest given serves, and the one before it again once it
    // goes. A context that shares this one shares its stand-ins. What a test
    // gives; it changes nothing the window hands its pages.
    void standIn(QObject *standIn) const;

    // The context owned by `widget` or by the nearest widget it lies in.
    // None (a null widget too) is a programming error: the program stops.
    static const WindowContext &of(const QWidget *widget);
    // The same, null when there is none: a box shown with no window.
    static const WindowContext *find(const QWidget *widget);

    // A widget that owns a WindowContext of `device` and is never shown:
    // what a listener with no window around it is built in.
    static std::unique_ptr<QWidget> host(IDEVICE *device);
    // As host(device), sharing all of `shared`: pages a window keeps hidden.
    static std::unique_ptr<QWidget> host(const WindowContext &shared);

private:
    WindowContext(const WindowContext &shared, QObject *owner);

    // The newest stand-in of that kind still alive, or null.
    template <class T>
    T *standInOf() const;

    IDEVICE *m_device;
    std::shared_ptr<SendLine> m_sendLine;
    std::shared_ptr<SetSwitch> m_setSwitch;
    QPointer<HelpOpener> m_helpOpener;
    std::shared_ptr<QList<QPointer<QObject>>> m_standIns;
};
