#pragma once

#include <QObject>

#include <memory>

class IDEVICE;
class QWidget;

// The device a window shows, owned by the window.
//
// Every listener widget takes its device when it is built, from the nearest
// ShownDevice on the chain of widgets it is built in:
// `CDisplayListener(this, ShownDevice::of(parent))`. The forms build pages
// as `new X(parent)`, so nothing else would reach them. Whoever builds a
// listener with no window around it (the main window, the program's hidden
// pages, a test's host) first builds a ShownDevice for it to lie in. A form
// builds the pages of a stack or of tabs with no parent: a listener is never
// one of those, its owner builds it in code.
class ShownDevice : public QObject
{
    Q_OBJECT
public:
    // `device` must not be null.
    ShownDevice(IDEVICE *device, QObject *owner);

    IDEVICE *device() const { return m_device; }

    // The device of the ShownDevice owned by `widget` or by the nearest widget
    // it lies in. None (a null widget too) is a programming error: the
    // program stops.
    static IDEVICE *of(const QWidget *widget);

    // A widget that owns a ShownDevice of `device` and is never shown: what
    // a listener with no window around it is built in.
    static std::unique_ptr<QWidget> host(IDEVICE *device);

private:
    IDEVICE *m_device;
};
