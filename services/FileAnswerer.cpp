/*
 * Registers a function with its window's context to answer file questions.
 */
#include "FileAnswerer.h"

#include "WindowContext.h"

#include <QWidget>

FileAnswerer::FileAnswerer(Function answer, QWidget *window) : QObject(window), m_answer(std::move(answer))
{
    WindowContext::of(window).standIn(this);
}

FileDialogs::Answer FileAnswerer::answer(QWidget *parent, FileDialogs::Mode mode, const QString &filters) const
{
    // Calling an empty std::function would throw, so an empty answer is returned instead.
    return m_answer ? m_answer(parent, mode, filters) : FileDialogs::Answer{};
}
