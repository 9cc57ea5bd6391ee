#include "WindowContext.h"

#include "HelpOpener.h"
#include "NearestOwned.h"
#include "SendLine.h"
#include "SetSwitch.h"
#include "TickInputWatch.h"

#include <QWidget>

WindowContext::WindowContext(IDEVICE *device, QObject *owner)
    : QObject(owner)
    , m_device(device)
    , m_sendLine(std::make_shared<SendLine>())
    , m_setSwitch(std::make_shared<SetSwitch>())
    , m_helpOpener(new HelpOpener({QStringLiteral("xdg-open")}, this))
{
    Q_ASSERT(device);
    if (!device)
        qFatal("WindowContext: built without a device");
    TickInputWatch::install();
}

WindowContext::WindowContext(const WindowContext &shared, QObject *owner)
    : QObject(owner)
    , m_device(shared.m_device)
    , m_sendLine(shared.m_sendLine)
    , m_setSwitch(shared.m_setSwitch)
    , m_helpOpener(shared.m_helpOpener)
{
}

WindowContext::~WindowContext() = default;

HelpOpener *WindowContext::helpOpener() const
{
    return m_helpOpener;
}

const WindowContext &WindowContext::of(const QWidget *widget)
{
    const auto *own = nearestOwned<WindowContext>(widget);
    Q_ASSERT(own);
    if (!own)
        qFatal("a listener was built where no window hands it its device");
    return *own;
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
