/*
 * Replaces texts on a page's widgets at run time, finding each widget by its object name and
 * setting the text in the way its type needs.
 */
#include "PageTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

// A widget of any other type is left unchanged.
void setPageText(QWidget *widget, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
}

void applyPageTexts(QWidget *page, const PageText *texts, int count, int language)
{
    for (int i = 0; i < count; ++i) {
        const PageText &t = texts[i];
        QWidget *widget = page->findChild<QWidget *>(QLatin1String(t.object));
        // A name with no widget on the page is skipped, so the rest are still relabelled.
        if (widget)
            setPageText(widget, QString::fromUtf8(language ? t.chinese : t.english));
    }
}
