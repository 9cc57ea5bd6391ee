#include "FileAnswerer.h"

#include "NearestOrAppOwned.h"

FileAnswerer::FileAnswerer(Function answer, QObject *owner) : QObject(owner), m_answer(std::move(answer)) {}

FileDialogs::Answer FileAnswerer::answer(QWidget *parent, FileDialogs::Mode mode, const QString &filters) const
{
    return m_answer ? m_answer(parent, mode, filters) : FileDialogs::Answer{};
}

const FileAnswerer *FileAnswerer::of(const QWidget *widget)
{
    return nearestOrAppOwned<FileAnswerer>(widget);
}
