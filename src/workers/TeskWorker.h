#pragma once

#include <QObject>
#include <QVariantMap>

#include <memory>

class QThread;
class WorkerChannel;

// The user-interface side of the background file writer. It starts the writer's thread on a
// later turn of the event loop and posts messages ("saveFile", "saveImage") to it; nothing
// comes back. Until the writer runs, and after it has ended, every send fails.
class TeskWorker : public QObject
{
    Q_OBJECT

public:
    explicit TeskWorker(QObject *parent = nullptr);
    ~TeskWorker() override;

    bool ready() const;
    // Posts a copy of the message; false, and the message dropped, when not ready.
    bool send(const QVariantMap &message);
    // Every message sent so far has been acted on (or dropped because the writer ended), so a
    // file it was to write is there now and a file it was not to write will not come later.
    bool idle() const;

private:
    void launch();

    std::shared_ptr<WorkerChannel> m_channel;
    std::unique_ptr<QThread> m_thread;
};
