/*
 * Ties a device to a window and finds it again from any widget inside; qFatal() stops the program
 * even in builds where Q_ASSERT compiles to nothing.
 */
#include "ShownDevice.h"

#include "NearestOwned.h"

#include <QWidget>

ShownDevice::ShownDevice(IDEVICE *device, QObject *owner) : QObject(owner), m_device(device)
{
    Q_ASSERT(device);
    if (!device)
        qFatal("ShownDevice: built without a device");
}

IDEVICE *ShownDevice::of(const QWidget *widget)
{
    const auto *own = nearestOwned<ShownDevice>(widget);
    Q_ASSERT(own);
    if (!own)
        qFatal("a listener was built where no window owns the device it shows");
    return own->device();
}

std::unique_ptr<QWidget> ShownDevice::host(IDEVICE *device)
{
    auto widget = std::make_unique<QWidget>();
    // Freed with the returned widget, its parent.
    new ShownDevice(device, widget.get());
    return widget;
}
