#pragma once

#include "network/AnswerValue.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class TeskWorker;

// The catalogue files waiting to be written: one "saveFile" message to the background writer per
// tick of a slow timer, so that a burst of answers is written a file at a time.
class CatalogueWriteQueue
{
public:
    // storageDir: the folder the file names are relative to.
    CatalogueWriteQueue(const QString &storageDir, int intervalMsecs);

    // Queues a value (turned into Qt values only when written) for the file; the timer starts.
    void queue(const QString &fileName, const AnswerValue &data);
    // Drops every queued file and stops the timer.
    void clear();

    void setInterval(int msecs) { m_timer.setInterval(msecs); }
    bool isWriting() const { return m_timer.isActive(); }
    // Memory held but not in use divided by memory in use; writes wait while it is 0.5 or more.
    void setMemoryProbe(std::function<double()> probe) { m_memoryProbe = std::move(probe); }
    // Where "saveFile" messages go; false when not taken.
    void setFileWriter(std::function<bool(const QVariantMap &)> writer) { m_fileWriter = std::move(writer); }
    // The messages go to this writer.
    void setWriter(TeskWorker *worker);

private:
    struct Entry
    {
        QString fileName;
        AnswerValue data;
    };

    void onTick();

    const QString m_storageDir;
    QList<Entry> m_queue;
    QTimer m_timer;
    std::function<double()> m_memoryProbe;
    std::function<bool(const QVariantMap &)> m_fileWriter;
};
