/*
 * Returns preset values and logs each query before answering it.
 */
#include "platform/FakeDeviceInfo.h"

void FakeDeviceInfo::record(const QString &call) const
{
    calls.append(call);
    // The prefix tells doubles apart in a shared log: calls gets "uniqueId(vendor)", the recorder
    // "deviceInfo.uniqueId(vendor)".
    if (recorder)
        recorder(QStringLiteral("deviceInfo.") + call);
}

bool FakeDeviceInfo::isSupported() const
{
    record(QStringLiteral("isSupported"));
    return supported;
}

QString FakeDeviceInfo::uniqueId(const QString &idType)
{
    record(QStringLiteral("uniqueId(%1)").arg(idType));
    // Other types get an empty id, as from a device that lacks them.
    return idType == ID_VENDOR ? vendorId : QString();
}

qreal FakeDeviceInfo::statusBarHeight() const
{
    record(QStringLiteral("statusBarHeight"));
    return statusBar;
}

DisplayCutout FakeDeviceInfo::displayCutout() const
{
    record(QStringLiteral("displayCutout"));
    return cutout;
}
