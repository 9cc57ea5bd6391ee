#pragma once

#include <QObject>
#include <QPointer>

#include <array>

class QCoreApplication;

// The program's application-wide event filters, all in one place. Some take
// the event they see, so they run in this order, each seeing only what the
// ones before it let through:
//  1. the focus walk: moves a focus that lands on what cannot be seen;
//  2. the main window's: takes the mouse while a long flow runs;
//  3. the device panel's keys: takes them;
//  4. the typed entries' click watch: a click away commits a typed number;
//  5. the tick's input watch: raises the tick on input that got through.
// One filter on the application runs them all, so the order holds whatever
// order the window, its panel and a test's hosts are built in.
class ApplicationFilters : public QObject
{
    Q_OBJECT
public:
    // Installs the application's filter once, with the click watch and the
    // tick's input watch: what every page needs. A test that builds pages
    // without the main window has its hosts call it.
    static void install();
    // As install(), with the device panel's and the main window's filters at
    // their places while they live (null leaves a place empty). A window
    // brings the focus walk, kept from then on: its pages lie over one
    // another and over the graph, its dialogs keep controls beyond their
    // edges.
    static void install(QObject *panel, QObject *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Place { FocusWalkPlace, WindowPlace, PanelPlace, TypedClicksPlace, TickInputPlace, Places };

    explicit ApplicationFilters(QCoreApplication *app);
    static ApplicationFilters *installed();

    std::array<QPointer<QObject>, Places> m_filters;
};
