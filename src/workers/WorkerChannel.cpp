/*
 * Guards one queue and two counters with a mutex, between the posting thread and the receiver's
 * thread. A post is accepted only between open and close; it queues the message and schedules one
 * processCommand call, which runs later in the receiver's thread.
 */
#include "workers/WorkerChannel.h"

#include "workers/TeskWorkerMain.h"

WorkerChannel::WorkerChannel(const QString &storageDir)
    : m_storageDir(storageDir)
{
}

void WorkerChannel::open(TeskWorkerMain *receiver)
{
    QMutexLocker lock(&m_mutex);
    // A close that came first wins: opening afterwards leaves the receiver null.
    if (!m_closed)
        m_receiver = receiver;
}

void WorkerChannel::close()
{
    QMutexLocker lock(&m_mutex);
    m_closed = true;
    m_receiver = nullptr;
    m_messages.clear();
}

bool WorkerChannel::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_receiver && !m_closed;
}

bool WorkerChannel::post(const QVariantMap &message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_receiver || m_closed)
        return false;
    m_messages.push_back(message);
    ++m_posted;
    // Posted under the lock: the receiver closes the channel before it is destroyed.
    QMetaObject::invokeMethod(m_receiver, &TeskWorkerMain::processCommand, Qt::QueuedConnection);
    return true;
}

bool WorkerChannel::take(QVariantMap *message)
{
    QMutexLocker lock(&m_mutex);
    if (m_messages.empty())
        return false;
    *message = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

void WorkerChannel::markHandled()
{
    QMutexLocker lock(&m_mutex);
    ++m_handled;
}

bool WorkerChannel::isIdle() const
{
    QMutexLocker lock(&m_mutex);
    // Taking is not enough: with 3 posted, 3 taken and 2 handled, the channel is still busy.
    return m_closed || m_handled == m_posted;
}
