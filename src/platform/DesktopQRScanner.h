#pragma once

#include "platform/QRFramePipeline.h"
#include "platform/QRScannerService.h"

#include <QCamera>
#include <QMediaCaptureSession>

#include <memory>
#include <optional>

// The desktop's scanner: the rear (else the default) camera through QtMultimedia, its frames
// decoded by the pipeline. A desktop asks no permission: a machine with a camera is authorised,
// one without is unsupported. A camera that fails while scanning ends the scan as cancelled.
class DesktopQRScanner : public QRScannerService
{
    Q_OBJECT

public:
    explicit DesktopQRScanner(QObject *parent = nullptr);
    ~DesktopQRScanner() override;

    bool isSupported() const override;
    CameraAuthorisation authorisationStatus() const override;
    void requestAccess() override;
    bool isScanning() const override { return m_scanning; }
    bool startScan(const ScannerOptions &scanner, const CameraOptions &camera, const QRect &viewport,
                   QVideoSink *preview) override;
    void stopScan() override;
    // The picture is drawn by the view inside its square, wherever the square is.
    void moveViewport(const QRect &) override {}

    QRFramePipeline *pipeline() { return &m_pipeline; }

private:
    void onCameraError(QCamera::Error error, const QString &text);

    QRFramePipeline m_pipeline;
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    mutable std::optional<bool> m_supported;
    bool m_scanning = false;
};
