#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

// Runs `action`, which opens modal dialogs, and closes each one as it comes
// up after handing it to `check`. Returns the class names of the dialogs in
// the order they opened.
inline QStringList closeModalsDuring(const std::function<void()> &action,
                                     const std::function<void(QDialog *)> &check = {})
{
    QStringList seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        seen << QString::fromLatin1(dialog->metaObject()->className());
        if (check)
            check(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer.start();
    action();
    return seen;
}
