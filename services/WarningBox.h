#pragma once

class QMessageBox;
class QString;
class QWidget;

// The warning boxes of the shell's flows: a modal warning with one OK button,
// as QMessageBox::warning shows it. The observer of the parent's window
// (WindowContext), if it has one, sees each box before it runs.
void showWarning(QWidget *parent, const QString &title, const QString &text);

// The same box shown without waiting for it: the caller goes on, and the box
// deletes itself when closed. Returns the box.
QMessageBox *openWarning(QWidget *parent, const QString &title, const QString &text);
