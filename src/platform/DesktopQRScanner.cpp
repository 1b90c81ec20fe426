/*
 * Feeds camera frames to the pipeline's video sink and passes on the codes it finds while a scan
 * runs. startScan picks and starts a camera, stopScan takes it apart again, and a camera error
 * goes through stopScan before the cancellation is announced. m_scanning ties these together: it
 * gates the code signal and turns a repeated start or stop into a no-op.
 */
#include "platform/DesktopQRScanner.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QTimer>

DesktopQRScanner::DesktopQRScanner(QObject *parent)
    : QRScannerService(parent)
{
    m_session.setVideoSink(m_pipeline.sink());
    // A code the pipeline reports once the scan has ended is dropped here.
    connect(&m_pipeline, &QRFramePipeline::codeFound, this, [this](const QString &text) {
        if (m_scanning)
            emit codeFound(text);
    });
}

DesktopQRScanner::~DesktopQRScanner()
{
    stopScan();
}

bool DesktopQRScanner::isSupported() const
{
    // This tests whether the optional is still unset, not its value. The camera list is read once,
    // so a camera plugged in later does not change the answer for this object.
    if (!m_supported)
        m_supported = !QMediaDevices::videoInputs().isEmpty();
    return *m_supported;
}

CameraAuthorisation DesktopQRScanner::authorisationStatus() const
{
    return isSupported() ? CameraAuthorisation::Authorised : CameraAuthorisation::Unknown;
}

void DesktopQRScanner::requestAccess()
{
    // The answer is posted, so it arrives after requestAccess() has returned. With this as context
    // it is dropped if the scanner is destroyed first.
    QTimer::singleShot(0, this, [this] { emit authorisationChanged(authorisationStatus()); });
}

bool DesktopQRScanner::startScan(const ScannerOptions &, const CameraOptions &options, const QRect &, QVideoSink *preview)
{
    if (m_scanning)
        return true;
    if (!isSupported())
        return false;
    // The default camera stays chosen when no candidate reports BackFace.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (options.rearCamera) {
        for (const QCameraDevice &candidate : QMediaDevices::videoInputs()) {
            if (candidate.position() == QCameraDevice::BackFace) {
                device = candidate;
                break;
            }
        }
    }
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::errorOccurred, this, &DesktopQRScanner::onCameraError);
    if (options.torchAuto && m_camera->isTorchModeSupported(QCamera::TorchAuto))
        m_camera->setTorchMode(QCamera::TorchAuto);
    if (m_camera->isFocusModeSupported(QCamera::FocusModeAuto))
        m_camera->setFocusMode(QCamera::FocusModeAuto);
    m_session.setCamera(m_camera.get());
    m_pipeline.setPreview(preview);
    m_pipeline.setActive(true);
    m_scanning = true;
    m_camera->start();
    return true;
}

void DesktopQRScanner::stopScan()
{
    if (!m_scanning)
        return;
    // Cleared first, so an error raised while the camera is stopping finds onCameraError returning
    // early instead of cancelling a scan that was ended on purpose.
    m_scanning = false;
    m_pipeline.setActive(false);
    m_pipeline.setPreview(nullptr);
    if (m_camera)
        m_camera->stop();
    // The session lets go of the camera before reset() deletes it.
    m_session.setCamera(nullptr);
    m_camera.reset();
}

void DesktopQRScanner::onCameraError(QCamera::Error error, const QString &text)
{
    if (error == QCamera::NoError || !m_scanning)
        return;
    qWarning("DesktopQRScanner: camera failed: %s", qPrintable(text));
    stopScan();
    emit scanCancelled();
}
