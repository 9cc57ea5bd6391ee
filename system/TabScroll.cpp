#include "TabScroll.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

void scrollTabContents(QTabWidget *tabs, QSize contentSize)
{
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        // The area and its empty panel go into the page first, and the
        // children then move once, within the window: built the other way
        // round, every subtree is re-styled as the loose window it sits in
        // joins the page.
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *area = new QScrollArea(page);
        area->setFrameShape(QFrame::NoFrame);
        layout->addWidget(area);
        auto *content = new QWidget;
        content->setObjectName(page->objectName() + QLatin1String("_contents"));
        content->setFixedSize(contentSize);
        // The tab's own skin shows through.
        area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#%1 { background: transparent; }")
                                .arg(content->objectName()));
        area->setWidget(content);
        for (QObject *child : page->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (!w || w->isWindow() || w == area)
                continue;
            // Reparenting hides a widget: only those the form hid stay hidden.
            const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
            w->setParent(content);
            w->setVisible(!hidden);
        }
    }
}
