#pragma once

#include <functional>

class QMessageBox;
class QString;
class QWidget;

// The warning boxes of the shell's flows: a modal warning with one OK button,
// as QMessageBox::warning shows it.
void showWarning(QWidget *parent, const QString &title, const QString &text);

// The same box shown without waiting for it: the caller goes on, and the box
// deletes itself when closed. Returns the box.
QMessageBox *openWarning(QWidget *parent, const QString &title, const QString &text);

// Called with every box just before it runs modally, so that a test can read
// it and close it. Empty by default.
using WarningObserver = std::function<void(QMessageBox *box)>;
void setWarningObserver(WarningObserver observer);
