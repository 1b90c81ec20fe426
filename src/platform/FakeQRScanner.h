#pragma once

#include "platform/QRScannerService.h"

#include <QStringList>

#include <optional>

// Test double: says what it is told, records every call, and lets a test read codes, change
// the authorisation or cancel. It reads no code while it is not scanning, as the real one.
class FakeQRScanner : public QRScannerService
{
    Q_OBJECT

public:
    using QRScannerService::QRScannerService;

    bool supported = true;
    CameraAuthorisation status = CameraAuthorisation::Authorised;
    // What requestAccess() answers on the next turn of the event loop; none answers nothing.
    std::optional<CameraAuthorisation> accessAnswer = CameraAuthorisation::Authorised;
    // Stops by itself after each code, as some platforms' scanners do.
    bool stopAfterCode = false;
    QStringList calls;
    // The frame of the last start or move.
    QRect lastViewport;
    QVideoSink *lastPreview = nullptr;

    bool isSupported() const override;
    CameraAuthorisation authorisationStatus() const override;
    void requestAccess() override;
    bool isScanning() const override { return m_scanning; }
    bool startScan(const ScannerOptions &scanner, const CameraOptions &camera, const QRect &viewport,
                   QVideoSink *preview) override;
    void stopScan() override;
    void moveViewport(const QRect &viewport) override;

    // False (and nothing read) while not scanning.
    bool read(const QString &text);
    void cancel();
    void changeAuthorisation(CameraAuthorisation to);

private:
    bool m_scanning = false;
};
