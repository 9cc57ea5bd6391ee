/*
 * Logs refreshes under a mutex and counts time-outs in an atomic, so that a test can read both
 * while other threads still deliver.
 */
#pragma once

#include "IDISPWIDGET.h"

#include <QMetaType>
#include <QMutex>
#include <QVector>

#include <atomic>

// Keeps every refresh it receives, from any thread.
class RecordingListener : public IDISPWIDGET
{
public:
    struct Call
    {
        int cmd, arg1, arg2;
        bool operator==(const Call &o) const { return cmd == o.cmd && arg1 == o.arg1 && arg2 == o.arg2; }
    };

    void dispRefresh(int cmd, int arg1, int arg2) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({cmd, arg1, arg2});
    }
    void dispTimeOut() override { ++ticks; }

    QVector<Call> calls() const
    {
        // The copy is made under the lock, so the caller's list stays as it is when more calls
        // arrive.
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

    std::atomic<int> ticks{0};

private:
    // Protects m_calls.
    mutable QMutex m_mutex;
    QVector<Call> m_calls;
};

Q_DECLARE_METATYPE(RecordingListener::Call)
