#include "TabScroll.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

void scrollTabContents(QTabWidget *tabs, QSize contentSize)
{
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        auto *content = new QWidget;
        content->setObjectName(page->objectName() + QLatin1String("_contents"));
        content->setFixedSize(contentSize);
        for (QObject *child : page->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (!w || w->isWindow())
                continue;
            // Reparenting hides a widget: only those the form hid stay hidden.
            const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
            w->setParent(content);
            w->setVisible(!hidden);
        }
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(content);
        // The tab's own skin shows through.
        area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#%1 { background: transparent; }")
                                .arg(content->objectName()));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(area);
    }
}
