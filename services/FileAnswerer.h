#pragma once

#include "FileDialogs.h"

#include <QObject>

#include <functional>

// Answers in place of the file dialog, for the widgets of one window: a
// test's stand-in (WindowContext). The program has none: its widgets get the
// dialog.
class FileAnswerer : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<FileDialogs::Answer(QWidget *parent, FileDialogs::Mode mode, const QString &filters)>;

    // Answers for the window `window` lies in (its WindowContext) while it
    // lives, owned by `window`.
    FileAnswerer(Function answer, QWidget *window);

    FileDialogs::Answer answer(QWidget *parent, FileDialogs::Mode mode, const QString &filters) const;

private:
    Function m_answer;
};
