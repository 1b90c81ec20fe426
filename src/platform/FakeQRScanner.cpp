#include "platform/FakeQRScanner.h"

#include <QTimer>

bool FakeQRScanner::isSupported() const
{
    const_cast<FakeQRScanner *>(this)->calls << QStringLiteral("isSupported");
    return supported;
}

CameraAuthorisation FakeQRScanner::authorisationStatus() const
{
    const_cast<FakeQRScanner *>(this)->calls << QStringLiteral("authorisationStatus");
    return status;
}

void FakeQRScanner::requestAccess()
{
    calls << QStringLiteral("requestAccess");
    if (!accessAnswer)
        return;
    // Copied now, so changing accessAnswer later does not alter a pending answer.
    const CameraAuthorisation answer = *accessAnswer;
    QTimer::singleShot(0, this, [this, answer] { changeAuthorisation(answer); });
}

bool FakeQRScanner::startScan(const ScannerOptions &, const CameraOptions &, const QRect &viewport, QVideoSink *preview)
{
    calls << QStringLiteral("startScan");
    lastViewport = viewport;
    lastPreview = preview;
    m_scanning = true;
    return true;
}

void FakeQRScanner::stopScan()
{
    calls << QStringLiteral("stopScan");
    m_scanning = false;
}

void FakeQRScanner::moveViewport(const QRect &viewport)
{
    calls << QStringLiteral("moveViewport");
    lastViewport = viewport;
}

bool FakeQRScanner::read(const QString &text)
{
    if (!m_scanning)
        return false;
    // Cleared before the signal, so a listener sees the scan as ended and a restart from its slot
    // is kept. No stopScan entry is logged.
    if (stopAfterCode)
        m_scanning = false;
    emit codeFound(text);
    return true;
}

void FakeQRScanner::cancel()
{
    // Unlike read, this signals even when no scan is running.
    m_scanning = false;
    emit scanCancelled();
}

void FakeQRScanner::changeAuthorisation(CameraAuthorisation to)
{
    status = to;
    emit authorisationChanged(to);
}
