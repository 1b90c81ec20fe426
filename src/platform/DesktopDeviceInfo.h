#pragma once

#include "platform/DeviceInfoService.h"

// Desktop: a random id made on first use and kept in the app's storage ("DeviceInfo.json"),
// so it stays the same for the installation; a phone-sized window has no status bar or cut-out.
class DesktopDeviceInfo : public DeviceInfoService
{
public:
    explicit DesktopDeviceInfo(const QString &storageDir);

    bool isSupported() const override { return true; }
    QString uniqueId(const QString &idType) override;
    qreal statusBarHeight() const override { return 0; }
    DisplayCutout displayCutout() const override { return {}; }

    QString filePath() const { return m_path; }

private:
    QString readStoredId() const;

    QString m_path;
    QString m_vendorId;
};
