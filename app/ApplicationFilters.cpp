/*
 * Runs several event filters in a fixed order through one filter on the application. Both
 * install() forms find or create that object, and eventFilter() walks its places until one takes
 * the event. The places hold weak pointers, so a destroyed filter is skipped.
 */
#include "ApplicationFilters.h"

#include "FocusWalk.h"
#include "TickInputWatch.h"
#include "TypedEntry.h"

#include <QCoreApplication>

ApplicationFilters::ApplicationFilters(QCoreApplication *app) : QObject(app)
{
    m_filters[TypedClicksPlace] = TypedEntry::clickWatch(this);
    m_filters[TickInputPlace] = new TickInputWatch(this);
    app->installEventFilter(this);
}

ApplicationFilters *ApplicationFilters::installed()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Being the application's direct child is the only record of the instance; without this lookup
    // a repeated install() would add a second filter.
    if (auto *filters = app->findChild<ApplicationFilters *>(QString(), Qt::FindDirectChildrenOnly))
        return filters;
    return new ApplicationFilters(app);
}

void ApplicationFilters::install()
{
    installed();
}

void ApplicationFilters::install(QObject *panel, QObject *window)
{
    ApplicationFilters *filters = installed();
    if (!filters)
        return;
    filters->m_filters[PanelPlace] = panel;
    filters->m_filters[WindowPlace] = window;
    // install(nullptr, nullptr) leaves this place filled, so a later window reuses the walk.
    if (window && !filters->m_filters[FocusWalkPlace])
        filters->m_filters[FocusWalkPlace] = FocusWalk::watch(filters);
}

bool ApplicationFilters::eventFilter(QObject *watched, QEvent *event)
{
    // A filter may run events of its own (a dialog it opens) and go meanwhile.
    for (const QPointer<QObject> &filter : m_filters)
        if (filter && filter->eventFilter(watched, event))
            return true;
    return false;
}
