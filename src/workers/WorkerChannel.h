#pragma once

#include <QMetaType>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <deque>
#include <memory>

class TeskWorkerMain;

// The one-way message channel from the user-interface thread to the background writer.
// Messages are copied in (Qt's implicit sharing detaches the sender's later changes) and
// taken out one at a time, in posting order. It also carries the storage directory the
// writer may write in.
class WorkerChannel
{
public:
    explicit WorkerChannel(const QString &storageDir);

    QString storageDir() const { return m_storageDir; }

    // Opened by the worker once it runs; every message posted wakes its receiver.
    void open(TeskWorkerMain *receiver);
    // For good: waiting messages are dropped and every later post fails.
    void close();
    bool isOpen() const;

    bool post(const QVariantMap &message);
    // The oldest waiting message; false when none is waiting.
    bool take(QVariantMap *message);
    // Told by the receiver once it has acted on a message it took.
    void markHandled();
    // Every message posted so far has been acted on, or dropped by a close.
    bool isIdle() const;

private:
    const QString m_storageDir;
    mutable QMutex m_mutex;
    TeskWorkerMain *m_receiver = nullptr;
    bool m_closed = false;
    std::deque<QVariantMap> m_messages;
    quint64 m_posted = 0;
    quint64 m_handled = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<WorkerChannel>)
