/*
 * Keeps port numbers in the order they were added. Each call takes the lock by itself, so the list
 * may change between two steps of a walk by first and next.
 */
#include "FoundPortList.h"

#include <QMutexLocker>

void FoundPortList::addIfAbsent(int n)
{
    QMutexLocker lock(&m_lock);
    if (!m_ports.contains(n))
        m_ports.append(n);
}

void FoundPortList::remove(int n)
{
    QMutexLocker lock(&m_lock);
    m_ports.removeAll(n);
}

int FoundPortList::first() const
{
    QMutexLocker lock(&m_lock);
    return m_ports.isEmpty() ? 0 : m_ports.first();
}

int FoundPortList::next(int n) const
{
    QMutexLocker lock(&m_lock);
    const qsizetype i = m_ports.indexOf(n);
    // With 3 and 7 listed, next(3) is 7, while next(7) and next(5) are 0.
    return i < 0 || i + 1 >= m_ports.size() ? 0 : m_ports.at(i + 1);
}

QVector<int> FoundPortList::ports() const
{
    QMutexLocker lock(&m_lock);
    return m_ports;
}
