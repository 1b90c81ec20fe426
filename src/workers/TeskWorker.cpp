#include "workers/TeskWorker.h"

#include "core/AppConfig.h"
#include "workers/TeskWorkerMain.h"
#include "workers/WorkerChannel.h"

#include <QThread>

TeskWorker::TeskWorker(QObject *parent)
    : QObject(parent)
    , m_channel(std::make_shared<WorkerChannel>(AppConfig::instance().storageDir()))
    , m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("TeskWorker"));
    m_thread->setProperty("workerChannel", QVariant::fromValue(m_channel));
    // Started later, like a worker module that loads asynchronously: a send made right
    // after construction always fails.
    QMetaObject::invokeMethod(this, &TeskWorker::launch, Qt::QueuedConnection);
}

TeskWorker::~TeskWorker()
{
    m_channel->close();
    m_thread->quit();
    m_thread->wait();
}

void TeskWorker::launch()
{
    QThread *thread = m_thread.get();
    connect(thread, &QThread::started, thread, [thread] {
        // Made inside the worker thread, where it takes the channel and opens it.
        auto *main = new TeskWorkerMain();
        connect(thread, &QThread::finished, main, &QObject::deleteLater);
    }, Qt::DirectConnection);
    thread->start();
}

bool TeskWorker::ready() const
{
    return m_thread->isRunning() && m_channel->isOpen();
}

bool TeskWorker::idle() const
{
    return m_channel->isIdle();
}

bool TeskWorker::send(const QVariantMap &message)
{
    if (!m_thread->isRunning())
        return false;
    return m_channel->post(message);
}
