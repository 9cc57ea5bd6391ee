#pragma once

#include <QObject>
#include <QStringList>

class QProcess;
class QWidget;

// Opens help files that lie beside the program with an opener command (the
// desktop's, xdg-open, unless given another) and warns, naming the file,
// when the file is missing or the command fails. The command runs without
// holding the window up; its exit status decides, since the desktop's
// opener can fail after it has started (seconds later, having tried every
// browser it knows). Meanwhile the program shows the busy cursor; what the
// command prints is dropped, and one still running when the program ends is
// ended with it, quietly. One file opens at a time: a click while an open
// runs is ignored. A widget's help opens with its window's opener
// (WindowContext); an opener ends with its owner, a viewer it started lives
// on.
class HelpOpener : public QObject
{
    Q_OBJECT
public:
    // The command's words; the file's path is added as its last argument.
    explicit HelpOpener(QStringList command = {QStringLiteral("xdg-open")}, QObject *parent = nullptr);
    ~HelpOpener() override;

    void open(QWidget *parent, const char *fileName, bool chinese);

private:
    void warn(QWidget *parent, const QString &path, bool chinese) const;
    // The command has ended one way or the other: its busy cursor goes.
    static void ended(QProcess *process);

    QStringList m_command;
    // From the click until the opener has ended and its warning is answered.
    bool m_busy = false;
};
