#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QVideoSink>

#include <atomic>

class QVideoFrame;

// Camera frames to QR texts: the sink the camera feeds passes every frame on to the preview and
// decodes one at a time on a worker; frames that come while a decode runs are dropped, never
// queued. Texts arrive on the thread the pipeline lives on, only while it is active.
class QRFramePipeline : public QObject
{
    Q_OBJECT

public:
    explicit QRFramePipeline(QObject *parent = nullptr);
    ~QRFramePipeline() override;

    QVideoSink *sink() { return &m_sink; }
    void setPreview(QVideoSink *preview);
    // Inactive, nothing is decoded; a decode still running when it goes inactive is discarded.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    int decodesStarted() const { return m_started; }
    int framesDropped() const { return m_dropped; }
    bool isBusy() const { return m_busy; }

signals:
    void codeFound(const QString &text);
    void decodeFinished();

private:
    // Any thread: the camera's sink may call it from its own.
    void onFrame(const QVideoFrame &frame);
    void deliver(unsigned generation, const QString &text, bool found);

    QVideoSink m_sink;
    QThreadPool m_pool;
    QMutex m_previewMutex;
    QPointer<QVideoSink> m_preview;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_busy{false};
    std::atomic<unsigned> m_generation{0};
    std::atomic<int> m_started{0};
    std::atomic<int> m_dropped{0};
};
