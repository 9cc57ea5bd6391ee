/*
 * Finds texts by their distance from the first index: in a table starting at 1, index 3 reads list
 * position 2 and index 0 gives the empty text.
 */
#include "LabelTable.h"

#include <utility>

LabelTable::LabelTable(int firstIndex, QStringList texts)
    : m_first(firstIndex), m_texts(std::move(texts))
{
}

QString LabelTable::at(int index) const
{
    return contains(index) ? m_texts.at(index - m_first) : QString();
}

QStringList LabelTable::texts(const QString& suffix) const
{
    if (suffix.isEmpty())
        return m_texts;
    QStringList out;
    out.reserve(m_texts.size());
    for (const QString& t : m_texts)
        out.append(t + suffix);
    return out;
}
