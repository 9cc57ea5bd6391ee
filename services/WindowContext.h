#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class HelpOpener;
class IDEVICE;
class QWidget;
class SendLine;
class SetSwitch;

// What a window hands to every page, panel and dialog built inside it, owned
// by the window: the device it shows, the one line its one-shot sends wait
// in, the moment its unit switches sets, and the help opener of its help
// buttons.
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
// Building one also starts the tick's watch on the user's input (once for
// the application): input is what gives the listeners work.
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
    // Null only once the context that made it has gone.
    HelpOpener *helpOpener() const;

    // The context owned by `widget` or by the nearest widget it lies in.
    // None (a null widget too) is a programming error: the program stops.
    static const WindowContext &of(const QWidget *widget);

    // A widget that owns a WindowContext of `device` and is never shown:
    // what a listener with no window around it is built in.
    static std::unique_ptr<QWidget> host(IDEVICE *device);
    // As host(device), sharing all of `shared`: pages a window keeps hidden.
    static std::unique_ptr<QWidget> host(const WindowContext &shared);

private:
    WindowContext(const WindowContext &shared, QObject *owner);

    IDEVICE *m_device;
    std::shared_ptr<SendLine> m_sendLine;
    std::shared_ptr<SetSwitch> m_setSwitch;
    QPointer<HelpOpener> m_helpOpener;
};
