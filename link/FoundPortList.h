#pragma once

#include <QMutex>
#include <QVector>

// The COM port numbers that opened at the last enumeration, each at most
// once; used from the GUI thread and from the searcher's thread.
class FoundPortList
{
public:
    void addIfAbsent(int n);
    void remove(int n);
    // 0 when the list is empty.
    int first() const;
    // The number after n; 0 when n is the last one or not listed.
    int next(int n) const;
    QVector<int> ports() const;

private:
    // Protects m_ports.
    mutable QMutex m_lock;
    QVector<int> m_ports;
};
