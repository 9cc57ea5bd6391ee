/*
 * Builds a widget tree from a .ui resource at run time. Failure to open or parse it logs a warning
 * and returns null, which callers must test.
 */
#include "RuntimeForm.h"

#include <QFile>
#include <QUiLoader>
#include <QWidget>

QWidget *loadRuntimeForm(const QString &resource, QWidget *parent)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Cannot open the form %s", qPrintable(resource));
        return nullptr;
    }
    QUiLoader loader;
    QWidget *form = loader.load(&file, parent);
    file.close();
    if (!form)
        qWarning("Cannot load the form %s: %s", qPrintable(resource), qPrintable(loader.errorString()));
    return form;
}
