#pragma once

#include "platform/DeviceInfoService.h"

#include <QStringList>

#include <functional>

// Test double: answers what the test sets and records every call ("uniqueId(vendor)" ...).
class FakeDeviceInfo : public DeviceInfoService
{
public:
    bool supported = true;
    QString vendorId = QStringLiteral("FAKE-DEVICE-ID");
    qreal statusBar = 20;
    DisplayCutout cutout;
    mutable QStringList calls;
    // Also told of every call, for one log across several doubles.
    std::function<void(const QString &)> recorder;

    bool isSupported() const override;
    QString uniqueId(const QString &idType) override;
    qreal statusBarHeight() const override;
    DisplayCutout displayCutout() const override;

private:
    void record(const QString &call) const;
};
