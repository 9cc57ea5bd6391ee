#pragma once

#include "ApplicationFilters.h"
#include "WindowContext.h"

#include <QWidget>

#include <memory>
#include <utility>

class IDEVICE;

// Where a test builds the panels, pages and dialogs it tries: a widget, never
// shown, that owns the device they show. What is built here is still a
// window of its own, as when built with no parent. The application's filters
// that every page needs are installed with it, as the main window does.
class ListenerHost
{
public:
    explicit ListenerHost(IDEVICE *device) : m_widget(WindowContext::host(device)) { ApplicationFilters::install(); }

    QWidget *widget() const { return m_widget.get(); }

    template <class W, class... Args>
    std::unique_ptr<W> make(Args &&...args) const
    {
        auto built = std::make_unique<W>(m_widget.get(), std::forward<Args>(args)...);
        if (!built->isWindow())
            built->setWindowFlag(Qt::Window);
        return built;
    }

private:
    std::unique_ptr<QWidget> m_widget;
};
