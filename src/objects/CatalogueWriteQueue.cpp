/*
 * Holds values until a timer tick takes the oldest, turns it into JSON text and passes it on as a
 * message. queue() starts the timer, and the tick that finds the queue empty stops it.
 */
#include "objects/CatalogueWriteQueue.h"

#include "core/JsonText.h"
#include "workers/TeskWorker.h"

#include <QDir>
#include <QPointer>

CatalogueWriteQueue::CatalogueWriteQueue(const QString &storageDir, int intervalMsecs)
    : m_storageDir(storageDir)
{
    m_timer.setInterval(intervalMsecs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { onTick(); });
}

void CatalogueWriteQueue::setWriter(TeskWorker *worker)
{
    // The QPointer turns null when the worker is destroyed, so later messages are reported as not
    // taken.
    m_fileWriter = [worker = QPointer<TeskWorker>(worker)](const QVariantMap &message) {
        return worker && worker->send(message);
    };
}

void CatalogueWriteQueue::queue(const QString &fileName, const AnswerValue &data)
{
    m_queue.append({fileName, data});
    // Starting a running timer would restart its interval, and a steady burst could then hold back
    // the writes.
    if (!m_timer.isActive())
        m_timer.start();
}

void CatalogueWriteQueue::clear()
{
    m_queue.clear();
    m_timer.stop();
}

void CatalogueWriteQueue::onTick()
{
    if (m_queue.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The entry stays queued and the timer keeps running, so the next tick tries again.
    if (m_memoryProbe && m_memoryProbe() >= 0.5)
        return;
    const Entry entry = m_queue.takeFirst();
    if (!entry.data.isValid() || entry.fileName.isEmpty())
        return;
    const QVariantMap message{
        {QStringLiteral("action"), QStringLiteral("saveFile")},
        {QStringLiteral("filename"), QDir::toNativeSeparators(QDir(m_storageDir).filePath(entry.fileName))},
        {QStringLiteral("filedata"), QString::fromUtf8(JsonText::serialize(entry.data.toVariant()))},
    };
    // A message the writer can't take is lost; the set is fetched again when next read.
    if (m_fileWriter)
        m_fileWriter(message);
}
