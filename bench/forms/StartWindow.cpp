#include "StartWindow.h"

#include "CWidgetOutChannel.h"

#include <QApplication>
#include <QFile>
#include <QRegion>
#include <QScreen>
#include <QStackedWidget>

#include <iterator>

namespace {

// What the editor hides before its first paint, by object name path from
// the device panel: the pages of other channels and of the tool bar, then
// the parts the shown pages hide in themselves.
const char *const hiddenPages[] = {
    "formmainparams", "formcenterparams", "formsubparams", "formsurroundparams", "formcinemavol",
    "formmikeeffect", "formmainvol", "formmikevol", "formcentervol", "formsubvol", "formsurroundvol",
    "formchtool_2", "Formdevicesetup", "formprog", "formsystemsetup", "formsystemlocka",
    "widgetInGain1", "widgetInGain2", "widget_backbmp1", "widget_logo", "widgetButtons/QFormDeviceSetup",
};
const char *const hiddenParts[] = {
    "formmikeparams/groupBox_2", "formmikeparams/groupBox_3", "formmikeparams/THR_mike",
    "widget_2/THR_music", "widget_2/THR_effect", "widget_2/THR_FBX", "widget_2/THR_mike",
    "formchtool/btndvd", "widget_curve/THR_cur",
};
// The output panels the device panel builds in code and puts first in its
// stack of pages: the form holds only the stack's later pages.
const char *const stackedOutputPanels[] = {"widgetOut1", "widgetOut2"};
// The output channel panel's copies, and what each hides of itself.
const char *const outputPanels[] = {"stackedWidget/widgetOut1", "widget_curve/widget_3", "widget_3"};
const char *const hiddenInOutputPanel[] = {
    "spbxOutHPFFreq", "spbxOutLPFFreq", "cbxHPFSlope", "cbxLPFSlope", "geqwidget", "label_7", "label_8", "THR_param",
};
// The band columns grow to the panel's height.
const QSize bandColumns(610, 368);
// The shown channel page spans the panel, wears its own panel where it
// lies, and is masked to what it shows.
const char *const shownPage = "formmikeparams";
const QRect wholePanel(0, 0, 1014, 700);
// The quick volume strip wears its captioned picture.
const char *const styledStrip = "widget_2";
// The frame stays above the pages; two corner panels lie under the graph.
const char *const raised[] = {"formtoolbutton", "widget_2", "formchtool", "widget_online", "widget_online_2", "formchtool_2"};
const char *const underGraph[] = {"widget", "widgetButtons"};

} // namespace

StartWindow::StartWindow()
{
    // The sheet is the application's, as the editor's is, and there before
    // the forms are built: each widget is styled once, when it is first
    // shown, and the hidden pages not at all. Applied to the built tree, it
    // would restyle every widget, shown or not. On the window instead, every
    // widget would carry the sheet's style of its own, and a form that gives
    // one of its parts a sheet (even an empty one) after building it would
    // hand the style down anew to every box inside, each of which then builds
    // its popup list.
    QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    m_form.setupUi(this);
    addStackedOutputPanels();
    showAsAtStart();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize desktop = screen->virtualSize();
        move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    }
}

QWidget *StartWindow::byPath(const QString &path) const
{
    QWidget *from = m_form.widget;
    for (const QString &name : path.split(QLatin1Char('/')))
        from = from ? from->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly) : nullptr;
    return from;
}

void StartWindow::addStackedOutputPanels()
{
    auto *stack = qobject_cast<QStackedWidget *>(byPath(QStringLiteral("stackedWidget")));
    if (!stack)
        return;
    for (int i = 0; i < int(std::size(stackedOutputPanels)); ++i) {
        auto *panel = new CWidgetOutChannel(m_form.widget);
        panel->setObjectName(QLatin1String(stackedOutputPanels[i]));
        stack->insertWidget(i, panel);
    }
    stack->setCurrentIndex(0);
}

void StartWindow::showAsAtStart()
{
    auto hide = [this](const QString &path) {
        if (QWidget *w = byPath(path))
            w->hide();
    };
    for (const char *path : hiddenPages)
        hide(QLatin1String(path));
    for (const char *path : hiddenParts)
        hide(QLatin1String(path));
    for (const char *outputs : outputPanels) {
        for (const char *part : hiddenInOutputPanel)
            hide(QLatin1String(outputs) + QLatin1Char('/') + QLatin1String(part));
        if (QWidget *columns = byPath(QLatin1String(outputs) + QLatin1String("/peqwidget")))
            columns->resize(bandColumns);
    }
    if (QWidget *page = byPath(QLatin1String(shownPage))) {
        page->setGeometry(wholePanel);
        page->setAttribute(Qt::WA_StyledBackground);
        QRegion shown;
        for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                shown += child->geometry();
        page->setMask(shown);
    }
    if (QWidget *strip = byPath(QLatin1String(styledStrip)))
        strip->setAttribute(Qt::WA_StyledBackground);
    for (const char *name : raised)
        if (QWidget *w = byPath(QLatin1String(name)))
            w->raise();
    QWidget *graph = byPath(QStringLiteral("widget_curve"));
    for (const char *name : underGraph)
        if (QWidget *w = byPath(QLatin1String(name)))
            w->stackUnder(graph);
}
