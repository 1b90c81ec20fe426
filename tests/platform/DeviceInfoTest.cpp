/*
 * Checks the desktop's device information against scratch directories, each standing for one
 * installation. The vendor id is kept in a JSON file there, so a second object on the same
 * directory plays a restart and must read back what the first one stored. The window-related
 * values are checked as fixed answers.
 */
#include "platform/DesktopDeviceInfo.h"

#include "TestSupport.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

TEST(DesktopDeviceInfo, TheVendorIdStaysTheSameForTheInstallation)
{
    testsupport::ScratchDir dir;
    QString first;
    {
        // The inner scope destroys this object before the next is built, so a matching id can only
        // have come from the directory.
        DesktopDeviceInfo info(dir.path());
        EXPECT_TRUE(info.isSupported());
        first = info.uniqueId(DeviceInfoService::ID_VENDOR);
        EXPECT_FALSE(QUuid::fromString(first).isNull()) << first.toStdString();
        EXPECT_EQ(info.uniqueId(DeviceInfoService::ID_VENDOR), first);
    }
    DesktopDeviceInfo restarted(dir.path());
    EXPECT_EQ(restarted.uniqueId(DeviceInfoService::ID_VENDOR), first);

    testsupport::ScratchDir otherInstallation;
    DesktopDeviceInfo other(otherInstallation.path());
    EXPECT_NE(other.uniqueId(DeviceInfoService::ID_VENDOR), first);
}

TEST(DesktopDeviceInfo, OtherIdTypesAreNotGiven)
{
    testsupport::ScratchDir dir;
    DesktopDeviceInfo info(dir.path());
    EXPECT_TRUE(info.uniqueId("advertising").isEmpty());
    // Asking for an unsupported type must not create the id file as a side effect.
    EXPECT_FALSE(QFile::exists(info.filePath()));
}

TEST(DesktopDeviceInfo, AnUnreadableIdFileIsReplacedByAWholeOne)
{
    testsupport::ScratchDir dir;
    QFile file(dir.file("DeviceInfo.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is well-formed JSON whose value is no UUID, so parsing alone is not enough to accept
    // it. The second object below proves that the replacement was stored and not just returned.
    file.write("{\"vendor_id\": \"not an id\"}");
    file.close();

    const QString id = DesktopDeviceInfo(dir.path()).uniqueId(DeviceInfoService::ID_VENDOR);
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_EQ(DesktopDeviceInfo(dir.path()).uniqueId(DeviceInfoService::ID_VENDOR), id);
}

TEST(DesktopDeviceInfo, APhoneSizedWindowHasNoStatusBarOrCutout)
{
    testsupport::ScratchDir dir;
    DesktopDeviceInfo info(dir.path());
    EXPECT_EQ(info.statusBarHeight(), 0);
    EXPECT_FALSE(info.displayCutout().affectsView);
}

} // namespace
