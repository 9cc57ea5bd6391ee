#pragma once

#include "FileDialogs.h"

#include <QObject>

#include <functional>

// Answers in place of the file dialog, for the widgets of the window (or
// widget) that owns it, or for every dialog when the application owns it.
// The program owns none: its widgets get the dialog.
class FileAnswerer : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<FileDialogs::Answer(QWidget *parent, FileDialogs::Mode mode, const QString &filters)>;

    explicit FileAnswerer(Function answer, QObject *owner = nullptr);

    FileDialogs::Answer answer(QWidget *parent, FileDialogs::Mode mode, const QString &filters) const;

    // The answerer of a dialog over `widget`: one owned by the widget or a
    // widget it lies in, else one the application owns; null when none is.
    static const FileAnswerer *of(const QWidget *widget);

private:
    Function m_answer;
};
