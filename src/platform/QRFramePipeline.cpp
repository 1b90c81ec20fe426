/*
 * Takes a frame from onFrame through a decode on the worker to deliver, which runs on the
 * pipeline's own thread. m_busy is held from the claim in onFrame until deliver, so at most one
 * decode is under way.
 */
#include "platform/QRFramePipeline.h"

#include "platform/QRFrameDecoder.h"

#include <QVideoFrame>

QRFramePipeline::QRFramePipeline(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &QRFramePipeline::onFrame, Qt::DirectConnection);
}

QRFramePipeline::~QRFramePipeline()
{
    m_active = false;
    ++m_generation;
    // The worker's task uses this object, so it must end before the members go.
    m_pool.waitForDone();
}

void QRFramePipeline::setPreview(QVideoSink *preview)
{
    QMutexLocker lock(&m_previewMutex);
    m_preview = preview;
}

void QRFramePipeline::setActive(bool active)
{
    m_active = active;
    ++m_generation;
}

void QRFramePipeline::onFrame(const QVideoFrame &frame)
{
    {
        QMutexLocker lock(&m_previewMutex);
        if (m_preview)
            m_preview->setVideoFrame(frame);
    }
    if (!m_active || !frame.isValid())
        return;
    bool idle = false;
    if (!m_busy.compare_exchange_strong(idle, true)) {
        ++m_dropped;
        return;
    }
    ++m_started;
    const unsigned generation = m_generation;
    m_pool.start([this, frame, generation] {
        const std::optional<QString> text = QRFrameDecoder::decode(frame);
        QMetaObject::invokeMethod(
            this, [this, generation, text] { deliver(generation, text.value_or(QString()), text.has_value()); },
            Qt::QueuedConnection);
    });
}

void QRFramePipeline::deliver(unsigned generation, const QString &text, bool found)
{
    m_busy = false;
    // Being active is not enough: switched off and on during a decode, the generation goes from 1
    // to 3, and the old text is discarded.
    if (found && m_active && generation == m_generation)
        emit codeFound(text);
    emit decodeFinished();
}
