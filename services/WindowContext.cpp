#include "WindowContext.h"

#include "FileAnswerer.h"
#include "HelpOpener.h"
#include "NearestOwned.h"
#include "SendLine.h"
#include "SetSwitch.h"
#include "WarningObserver.h"

#include <QWidget>


WindowContext::WindowContext(IDEVICE *device, QObject *owner)
    : QObject(owner)
    , m_device(device)
    , m_sendLine(std::make_shared<SendLine>())
    , m_setSwitch(std::make_shared<SetSwitch>())
    , m_helpOpener(new HelpOpener({QStringLiteral("xdg-open")}, this))
    , m_standIns(std::make_shared<QList<QPointer<QObject>>>())
{
    Q_ASSERT(device);
    // Q_ASSERT is compiled out of release builds; this check still stops those.
    if (!device)
        qFatal("WindowContext: built without a device");
}

// The opener stays a child of the context that made it, so this copy's QPointer turns null when
// that one goes.
WindowContext::WindowContext(const WindowContext &shared, QObject *owner)
    : QObject(owner)
    , m_device(shared.m_device)
    , m_sendLine(shared.m_sendLine)
    , m_setSwitch(shared.m_setSwitch)
    , m_helpOpener(shared.m_helpOpener)
    , m_standIns(shared.m_standIns)
{
}

WindowContext::~WindowContext() = default;

template <class T>
T *WindowContext::standInOf() const
{
    // Walks from newest to oldest. With A then B given, both of kind T, B is returned; once B is
    // destroyed its pointer reads null, the cast yields null and A is found.
    for (auto it = m_standIns->crbegin(); it != m_standIns->crend(); ++it)
        if (auto *service = qobject_cast<T *>(it->data()))
            return service;
    return nullptr;
}

void WindowContext::standIn(QObject *standIn) const
{
    // Drops the entries whose objects have died, so the list does not grow with them.
    m_standIns->removeAll(QPointer<QObject>());
    m_standIns->append(standIn);
}

HelpOpener &WindowContext::helpOpener() const
{
    HelpOpener *opener = standInOf<HelpOpener>();
    if (!opener)
        opener = m_helpOpener;
    if (!opener)
        qFatal("help was asked for from a window that has gone");
    return *opener;
}

const FileAnswerer *WindowContext::fileAnswerer() const
{
    return standInOf<FileAnswerer>();
}

const WarningObserver *WindowContext::warningObserver() const
{
    return standInOf<WarningObserver>();
}

FlowPace::Waits WindowContext::pace() const
{
    const FlowPace *pace = standInOf<FlowPace>();
    return pace ? pace->waits() : FlowPace::Waits(1.0);
}

const WindowContext &WindowContext::of(const QWidget *widget)
{
    const auto *own = find(widget);
    Q_ASSERT(own);
    if (!own)
        qFatal("a listener was built where no window hands it its device");
    return *own;
}

const WindowContext *WindowContext::find(const QWidget *widget)
{
    return nearestOwned<WindowContext>(widget);
}

std::unique_ptr<QWidget> WindowContext::host(IDEVICE *device)
{
    auto widget = std::make_unique<QWidget>();
    new WindowContext(device, widget.get());
    return widget;
}

std::unique_ptr<QWidget> WindowContext::host(const WindowContext &shared)
{
    auto widget = std::make_unique<QWidget>();
    new WindowContext(shared, widget.get());
    return widget;
}
