#pragma once

#include <QString>
#include <QStringList>

// A fixed list of texts indexed by the value it names. Some lists start at
// index 1 (value 0 is "off" and its readers supply their own text).
class LabelTable
{
public:
    LabelTable() = default;
    LabelTable(int firstIndex, QStringList texts);

    int firstIndex() const { return m_first; }
    int lastIndex() const { return m_first + int(m_texts.size()) - 1; }
    int size() const { return int(m_texts.size()); }
    bool contains(int index) const { return index >= m_first && index <= lastIndex(); }

    // The text at an index; the empty text where the table has no entry.
    QString at(int index) const;
    // Every entry in index order, each followed by suffix.
    QStringList texts(const QString& suffix = QString()) const;

private:
    int m_first = 0;
    QStringList m_texts;
};
