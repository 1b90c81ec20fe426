#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QVideoSink;

// What the camera may do, as the platform reports it.
enum class CameraAuthorisation { Authorised, NotDetermined, ShouldExplain, Denied, Restricted, Unknown };

struct ScannerOptions
{
    bool qrCodesOnly = true;
};

struct CameraOptions
{
    bool rearCamera = true;
    bool torchAuto = true;
};

// The platform's QR scanner: the rear camera's picture in a frame on the stage, and the text of
// every QR code it reads. Notices arrive on the user-interface thread. After stopScan() returns
// no code arrives any more; requestAccess() always ends in an authorisationChanged(); the same
// code read again is reported again.
class QRScannerService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    virtual CameraAuthorisation authorisationStatus() const = 0;
    virtual void requestAccess() = 0;
    virtual bool isScanning() const = 0;
    // viewport is in stage pixels; frames for the picture go to preview when one is given.
    virtual bool startScan(const ScannerOptions &scanner, const CameraOptions &camera, const QRect &viewport,
                           QVideoSink *preview) = 0;
    virtual void stopScan() = 0;
    // The frame moved on the stage while scanning (the dialog was laid out again).
    virtual void moveViewport(const QRect &viewport) = 0;

signals:
    void codeFound(const QString &text);
    void authorisationChanged(CameraAuthorisation status);
    void scanCancelled();
};
