/*
 * Builds one warning box in a blocking and a non-blocking form; both hand it to the observer of
 * the parent's context before showing it.
 */
#include "WarningBox.h"

#include "WarningObserver.h"
#include "WindowContext.h"

#include <QMessageBox>

namespace {
// A box over a widget in no window context has no observer.
const WarningObserver *observerOf(const QWidget *parent)
{
    const WindowContext *context = WindowContext::find(parent);
    return context ? context->warningObserver() : nullptr;
}
}

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // Has to precede exec(), which returns only once the box is closed.
    if (const auto *observer = observerOf(parent))
        observer->observe(&box);
    box.exec();
}

QMessageBox *openWarning(QWidget *parent, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // Closing frees the box, so the returned pointer is good only until then.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (const auto *observer = observerOf(parent))
        observer->observe(box);
    box->open();
    return box;
}
