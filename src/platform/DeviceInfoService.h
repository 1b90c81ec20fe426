#pragma once

#include <QString>

// The display cut-out (notch) as it affects the application's view, in stage units.
struct DisplayCutout
{
    bool affectsView = false;
    qreal safeTopInset = 0;
    qreal safeBottomInset = 0;
};

// Device and display information: the vendor-scoped device id and the insets the layout
// keeps clear of. Lengths are stage units (device-independent pixels).
class DeviceInfoService
{
public:
    // The id type the app asks for: stable per installation, scoped to the vendor.
    static inline const QString ID_VENDOR = QStringLiteral("vendor");

    virtual ~DeviceInfoService() = default;

    virtual bool isSupported() const = 0;
    // The device's unique id of that type; empty for a type the device does not give.
    virtual QString uniqueId(const QString &idType) = 0;
    virtual qreal statusBarHeight() const = 0;
    virtual DisplayCutout displayCutout() const = 0;
};
